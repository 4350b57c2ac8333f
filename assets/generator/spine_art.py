"""Pictures of the skeletal animations: the check call-outs, the result
banners and the grade-change effects. Every function returns SVG text; the
words come from the language tables (labels "spine/...").

Pictures are drawn at the size they are shown (one design unit, one pixel).
Effects that the animations tint (bursts, rings, sparkles) are drawn pale so
the slot colour decides their hue.
"""

import math

from . import pieces, svg, ui


def _star_points(cx, cy, outer, inner, n):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(-90 + 180 / n * i)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# [SECTION] effects shared by the animations


def burst(size=360, rays=18, colour="#fff4c8"):
    """A sunburst: rays from the centre, fading outwards."""
    c = size / 2
    defs = svg.radial("fade", [(0, "#ffffff", 1), (0.45, "#ffffff", 0.7), (1, "#ffffff", 0)])
    defs += '<mask id="m"><rect width="100%" height="100%" fill="url(#fade)"/></mask>'
    body = ""
    for i in range(rays):
        a0 = math.radians(360 / rays * i - 360 / rays * 0.22)
        a1 = math.radians(360 / rays * i + 360 / rays * 0.22)
        body += svg.polygon([(c, c), (c + c * math.cos(a0), c + c * math.sin(a0)), (c + c * math.cos(a1), c + c * math.sin(a1))],
                            fill=colour)
    glow = svg.radial("core", [(0, "#ffffff", 0.95), (0.35, colour, 0.55), (1, colour, 0)])
    body = svg.group(body, mask="url(#m)", opacity=0.85) + svg.circle(c, c, c * 0.55, fill="url(#core)")
    return svg.doc(size, size, body, defs + glow)


def ring(size=300, width=10, colour="#ffffff"):
    c = size / 2
    defs = '<filter id="b" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="3"/></filter>'
    body = svg.circle(c, c, c - width * 1.5, fill="none", stroke=colour, stroke_width=width * 1.6, opacity=0.5, filter="url(#b)")
    body += svg.circle(c, c, c - width * 1.5, fill="none", stroke=colour, stroke_width=width * 0.6)
    return svg.doc(size, size, body, defs)


def sparkle(size=64, colour="#ffffff"):
    c = size / 2
    defs = svg.radial("g", [(0, "#ffffff", 0.9), (1, "#ffffff", 0)])
    body = svg.circle(c, c, c * 0.55, fill="url(#g)")
    body += svg.polygon(_star_points(c, c, c * 0.95, c * 0.16, 4), fill=colour)
    return svg.doc(size, size, body, defs)


def glow(size=180, colour="#ffe9a0", hollow=False):
    """A soft round glow; hollow leaves the middle clear so a badge under it
    stays readable."""
    c = size / 2
    stops = [(0, colour, 0.95), (0.45, colour, 0.55), (1, colour, 0)]
    if hollow:
        stops = [(0, colour, 0.0), (0.38, colour, 0.08), (0.5, colour, 0.75), (0.62, colour, 0.45), (1, colour, 0)]
    defs = svg.radial("g", stops)
    return svg.doc(size, size, svg.circle(c, c, c, fill="url(#g)"), defs)


# [SECTION] check call-outs


def band(w=720, h=210):
    """The dark brush band behind the call-out, open at both ends."""
    defs = svg.linear("fade", [(0, "#000", 0), (0.2, "#000", 1), (0.8, "#000", 1), (1, "#000", 0)], x2=1, y2=0)
    defs += '<mask id="m"><rect width="100%" height="100%" fill="#fff"/></mask>'
    defs += svg.linear("ink", [(0, "#1a0c06", 0.0), (0.18, "#1a0c06", 0.78), (0.5, "#2a120a", 0.88),
                                (0.82, "#1a0c06", 0.78), (1, "#1a0c06", 0.0)])
    defs += svg.linear("gold", [(0, "#d9b25a", 0), (0.2, "#f3d58a", 1), (0.8, "#f3d58a", 1), (1, "#d9b25a", 0)], x2=1, y2=0)
    defs += svg.linear("ends", [(0, "#fff", 0), (0.15, "#fff", 1), (0.85, "#fff", 1), (1, "#fff", 0)], x2=1, y2=0)
    defs += '<mask id="e"><rect width="100%" height="100%" fill="url(#ends)"/></mask>'
    body = svg.rect(0, 14, w, h - 28, fill="url(#ink)")
    body += svg.rect(0, 10, w, 3, fill="url(#gold)") + svg.rect(0, h - 13, w, 3, fill="url(#gold)")
    body += svg.rect(0, 18, w, 1.2, fill="url(#gold)", opacity=0.6) + svg.rect(0, h - 19, w, 1.2, fill="url(#gold)", opacity=0.6)
    return svg.doc(w, h, svg.group(body, mask="url(#e)"), defs)


def callout(word, kind, w=560, h=220):
    """Big brush lettering: red and gold for check, jade and blue for the answer."""
    top, bottom, rim = {"jang": ("#ff6a3d", "#a30f0c", "#fff0b8"), "mung": ("#7fe6ff", "#1456b8", "#e8fbff")}[kind]
    size = ui.fit_size([word], 150, w - 70, h - 40)
    defs = svg.linear("f", [(0, top), (0.55, bottom), (1, bottom)])
    defs += '<filter id="s" x="-10%" y="-10%" width="120%" height="130%"><feGaussianBlur stdDeviation="5"/></filter>'
    x, y = w / 2, h / 2 + size * 0.36
    kw = dict(stroke_linejoin="round")
    body = svg.text(x, y + 8, word, size, fill="#000", stroke="#000", stroke_width=size * 0.2, opacity=0.55, filter="url(#s)", **kw)
    body += svg.text(x, y, word, size, fill="#2a0e06", stroke="#2a0e06", stroke_width=size * 0.2, **kw)
    body += svg.text(x, y, word, size, fill=rim, stroke=rim, stroke_width=size * 0.11, **kw)
    body += svg.text(x, y, word, size, fill="url(#f)")
    body += svg.text(x, y - size * 0.03, word, size, fill="#ffffff", opacity=0.22, clip_path="url(#hi)")
    defs += f'<clipPath id="hi"><rect x="0" y="0" width="{w}" height="{y - size * 0.45:.1f}"/></clipPath>'
    return svg.doc(w, h, body, defs)


# [SECTION] result banners


RIBBONS = {
    "win": ("#ffe58a", "#e0a82e", "#8a5a10", "#fff6d0"),
    "lose": ("#a3b1c2", "#566478", "#262e3a", "#c9d2dc"),
    "cho": ("#4fd08a", "#117a45", "#063a20", "#ffd86a"),
    "han": ("#ff5a48", "#b3161a", "#5e0a0c", "#ffd86a"),
}


def ribbon(kind, w=580, h=150):
    """A banner with folded tails; the words are a separate picture on top."""
    top, mid, dark, trim = RIBBONS[kind]
    defs = svg.linear("face", [(0, top), (0.5, mid), (1, dark)]) + svg.linear("tail", [(0, mid), (1, dark)])
    defs += svg.shadow_filter("ds", dy=5, blur=4, opacity=0.5)
    t = 70  # tail width
    y0, y1 = 22, h - 38
    tails = svg.polygon([(0, y0 + 22), (t + 10, y0 + 22), (t + 10, y1 + 26), (0, y1 + 26), (24, (y0 + y1) / 2 + 24)], fill="url(#tail)")
    tails += svg.polygon([(w, y0 + 22), (w - t - 10, y0 + 22), (w - t - 10, y1 + 26), (w, y1 + 26), (w - 24, (y0 + y1) / 2 + 24)], fill="url(#tail)")
    folds = svg.polygon([(t, y1), (t + 10, y1 + 26), (t + 10, y1)], fill=dark) + svg.polygon([(w - t, y1), (w - t - 10, y1 + 26), (w - t - 10, y1)], fill=dark)
    face = svg.path(f"M{t},{y0} Q{w / 2},{y0 - 16} {w - t},{y0} L{w - t},{y1} Q{w / 2},{y1 - 16} {t},{y1} Z", fill="url(#face)", stroke=trim, stroke_width=3)
    inner = svg.path(f"M{t + 8},{y0 + 8} Q{w / 2},{y0 - 8} {w - t - 8},{y0 + 8} L{w - t - 8},{y1 - 8} Q{w / 2},{y1 - 24} {t + 8},{y1 - 8} Z",
                     fill="none", stroke=trim, stroke_width=1.2, opacity=0.7)
    return svg.doc(w, h, svg.group(tails + folds + face + inner, filter="url(#ds)"), defs)


def banner_word(word, kind, w=400, h=110):
    fill, outline = ("#fff8e6", "#5e0a0c") if kind != "lose" else ("#eef2f6", "#262e3a")
    if kind == "cho":
        outline = "#063a20"
    elif kind == "win":
        fill, outline = "#a3140f", "#fff6d8"  # red stamp on the gold banner
    size = ui.fit_size([word], 70, w - 20, h - 20)
    return svg.doc(w, h, ui.outlined_text(w / 2, h / 2, [word], size, fill, outline, width=size * 0.16))


def medal(kind, size=130):
    """The emblem above the banner: a gold star medal for a win, a dull
    cracked one for a loss, the general of the winning side for two players."""
    c = size / 2
    if kind in ("cho", "han"):
        piece = pieces.piece_svg(0, kind, 0)
        inner = int(size * 0.92)
        import base64

        uri = "data:image/svg+xml;base64," + base64.b64encode(piece.encode("utf-8")).decode("ascii")
        defs = svg.radial("g", [(0, "#fff4c8", 0.8), (1, "#fff4c8", 0)])
        body = svg.circle(c, c, c, fill="url(#g)")
        body += f'<image x="{(size - inner) / 2}" y="{(size - inner) / 2}" width="{inner}" height="{inner}" xlink:href="{uri}"/>'
        return svg.doc(size, size, body, defs)
    if kind == "win":
        top, mid, edge, star = "#fff3b0", "#e0a82e", "#7a5510", "#fffbe8"
    else:
        top, mid, edge, star = "#c9d2dc", "#7d8899", "#353d4a", "#dfe5ec"
    defs = svg.radial("m", [(0, top), (0.7, mid), (1, edge)], cx=0.4, cy=0.3, r=0.8) + svg.shadow_filter("ds", dy=3, blur=3)
    r = c - 8
    body = svg.polygon(_star_points(c, c, r, r * 0.86, 16), fill="url(#m)", stroke=edge, stroke_width=2.5, filter="url(#ds)")
    body += svg.circle(c, c, r * 0.68, fill="none", stroke="#ffffff", stroke_width=2, opacity=0.6)
    body += svg.polygon(_star_points(c, c + 2, r * 0.55, r * 0.23, 5), fill=star, stroke=edge, stroke_width=2)
    if kind == "lose":
        body += svg.path(f"M{c + 6},{c - r * 0.8} L{c - 4},{c - 12} L{c + 8},{c + 4} L{c - 6},{c + r * 0.75}",
                         fill="none", stroke="#262e3a", stroke_width=3.2, stroke_linejoin="round")
    return svg.doc(size, size, body, defs)


# [SECTION] grade-change effects (the badge is 90 units across)


def octagon_ring(size=130, colour="#ffe27a"):
    c = size / 2
    defs = '<filter id="b" x="-30%" y="-30%" width="160%" height="160%"><feGaussianBlur stdDeviation="4"/></filter>'
    pts = svg.octagon(c, c, 46)
    body = svg.polygon(pts, fill="none", stroke=colour, stroke_width=10, opacity=0.8, filter="url(#b)")
    body += svg.polygon(pts, fill="none", stroke="#fffbe0", stroke_width=3)
    return svg.doc(size, size, body, defs)


def octagon_fill(size=100, colour="#ffffff", opacity=1.0):
    c = size / 2
    return svg.doc(size, size, svg.polygon(svg.octagon(c, c, 41), fill=colour, opacity=opacity))


def veil(size=100):
    """Darkens a badge that was lost: a dim red-black octagon with a crack."""
    c = size / 2
    defs = svg.radial("v", [(0, "#3a0606", 0.55), (1, "#140202", 0.85)])
    body = svg.polygon(svg.octagon(c, c, 40), fill="url(#v)")
    body += svg.path(f"M{c + 8},{c - 36} L{c - 3},{c - 12} L{c + 9},{c + 2} L{c - 5},{c + 34}",
                     fill="none", stroke="#ff8a7a", stroke_width=2.2, opacity=0.75, stroke_linejoin="round")
    return svg.doc(size, size, body, defs)


def arrow(up, size=56):
    fill, edge = ("#9cff6a", "#1d5c18") if up else ("#ff6a5a", "#5e0a0c")
    defs = svg.linear("a", [(0, "#ffffff"), (0.35, fill), (1, edge)]) + svg.shadow_filter("ds", dy=2, blur=2)
    c = size / 2
    k = size * 0.42
    sy = -1 if up else 1
    pts = [(c, c + sy * k), (c + k, c - sy * k * 0.1), (c + k * 0.4, c - sy * k * 0.1), (c + k * 0.4, c - sy * k),
           (c - k * 0.4, c - sy * k), (c - k * 0.4, c - sy * k * 0.1), (c - k, c - sy * k * 0.1)]
    return svg.doc(size, size, svg.polygon(pts, fill="url(#a)", stroke=edge, stroke_width=2.5, stroke_linejoin="round", filter="url(#ds)"), defs)
