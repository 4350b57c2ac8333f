"""Building blocks of the game's interface pictures: panels, buttons, icons
and lettering. Every function returns a complete SVG document.

Colours follow one palette: lacquered dark wood with gold trim for panels,
green for confirming buttons, red for refusing or leaving, warm wood for
neutral ones, blue for information.
"""

import math

from . import measure, svg

BUTTON_COLOURS = {
    "green": ("#7fd45a", "#2f8f2a", "#1d5c18"),
    "red": ("#ff7a5c", "#c8321f", "#7d1a0f"),
    "wood": ("#f2cf8e", "#b9813f", "#6d4419"),
    "blue": ("#74b8ff", "#2f6fd0", "#173f7f"),
    "gold": ("#ffe79a", "#d9a331", "#7a5510"),
    "grey": ("#d9d9d9", "#8f8f8f", "#4d4d4d"),
    "dark": ("#6a5444", "#3a2a20", "#1a120c"),
}

TEXT_LIGHT = "#fff8e6"
TEXT_DARK = "#3a2210"


# Every fitted box of the picture being written: the builder collects them
# per frame and language (work/text_boxes.json) for the asset check, which
# measures each line against its box.
FIT_LOG = []

# The smallest size a fitted text may take: MIN_SHARE of the size it was
# meant to have, and never below MIN_SIZE pixels. A text that would need less
# is kept at that size and the asset check reports the overflow, so the words
# must be shortened or wrapped instead of shrinking into illegibility.
MIN_SHARE = 0.45
MIN_SIZE = 15.0


def min_size(wanted):
    return round(max(MIN_SIZE, wanted * MIN_SHARE), 1)


def text_width(s, size, family=None):
    """Advance width of one line as drawn, in pixels."""
    return measure.width(s, family or svg.ui_family(), size)


def fit_size(lines, size, max_w, max_h=None, spacing=1.25, family=None):
    """Largest font size not above `size` whose lines fit the box (measured
    with the face that will draw them), but not below MIN_SHARE of it."""
    family = family or svg.ui_family()
    widest = max((measure.width(s, family, 100.0) / 100.0 for s in lines), default=1.0) or 1.0
    fitted = min(size, max_w / widest)
    if max_h is not None:
        fitted = min(fitted, max_h / (1 + spacing * (len(lines) - 1)))
    fitted = math.floor(fitted * 10) / 10
    # Hinting makes small sizes a little wider than the scaled measure: step
    # down until every line, measured at its own size, fits.
    for _ in range(40):
        if all(measure.width(s, family, fitted) <= max_w and measure.ink(s, family, fitted)[1] <= max_w + 1 for s in lines):
            break
        fitted = round(fitted - 0.5, 1)
    fitted = max(fitted, min_size(size))
    FIT_LOG.append({"lines": list(lines), "size": fitted, "wanted": size, "max_w": max_w, "max_h": max_h,
                    "spacing": spacing, "family": family})
    return fitted


def wrapped(lines, size, max_w, max_h, spacing=1.25, family=None):
    """The lines as given, or with one line broken in two at a space when
    that lets the text be drawn clearly larger (short buttons, long words)."""
    family = family or svg.ui_family()

    def best(ls):
        widest = max(measure.width(s, family, 100.0) / 100.0 for s in ls) or 1.0
        out = min(size, max_w / widest)
        if max_h is not None:
            out = min(out, max_h / (1 + spacing * (len(ls) - 1)))
        return out

    current = best(lines)
    if current >= size * 0.8 or len(lines) > 1:
        return lines
    words = lines[0].split(" ")
    choice = lines
    for k in range(1, len(words)):
        trial = [" ".join(words[:k]), " ".join(words[k:])]
        if best(trial) > current * 1.15:
            current, choice = best(trial), trial
    return choice


def outlined_text(cx, cy, lines, size, fill, outline, width=None, family=None, spacing=1.25):
    """Lettering with an outline and a soft drop shadow, centred on (cx, cy)."""
    width = width if width is not None else max(2.0, size * 0.12)
    shadow = svg.multiline(cx, cy + size * 0.07, lines, size, "#000", family=family, spacing=spacing,
                           stroke="#000", stroke_width=width, stroke_linejoin="round", opacity=0.35)
    stroke = svg.multiline(cx, cy, lines, size, outline, family=family, spacing=spacing,
                           stroke=outline, stroke_width=width, stroke_linejoin="round")
    top = svg.multiline(cx, cy, lines, size, fill, family=family, spacing=spacing)
    return shadow + stroke + top


def text_image(lines, w, h, size=40, fill=TEXT_LIGHT, outline="#4a2a10"):
    """A picture that holds only words (titles, messages)."""
    lines = wrapped(lines, size, w - 16, h - 10)
    size = fit_size(lines, size, w - 16, h - 10)
    return svg.doc(w, h, outlined_text(w / 2, h / 2, lines, size, fill, outline))


def button(w, h, colour="green", label=None, icon=None, size=None, radius=None, label_fill=TEXT_LIGHT, family=None):
    """A glossy rounded button with a label, an icon, or both."""
    top, mid, edge = BUTTON_COLOURS[colour]
    radius = radius if radius is not None else min(h * 0.32, 26)
    defs = (
        svg.linear("bg", [(0, top), (0.55, mid), (1, edge)])
        + svg.linear("gloss", [(0, "#ffffff", 0.55), (1, "#ffffff", 0.0)])
        + svg.shadow_filter("ds", dy=3, blur=2.5, opacity=0.5)
    )
    body = [
        svg.rect(3, 5, w - 6, h - 8, rx=radius, fill=edge, filter="url(#ds)"),
        svg.rect(3, 2, w - 6, h - 9, rx=radius, fill="url(#bg)", stroke=edge, stroke_width=2),
        svg.rect(9, 6, w - 18, (h - 9) * 0.42, rx=max(radius - 6, 4), fill="url(#gloss)"),
    ]
    cx, cy = w / 2, (h - 7) / 2 + 2
    if icon is not None and label is not None:
        ic = min(h * 0.55, 56)
        lines = wrapped([label], size or h * 0.42, w - ic - 44, h * 0.7, family=family)
        fs = fit_size(lines, size or h * 0.42, w - ic - 44, h * 0.7, family=family)
        tw = max(text_width(s, fs, family) for s in lines)
        total = ic + 10 + tw
        ix = cx - total / 2 + ic / 2
        body.append(icon(ix, cy, ic, label_fill))
        body.append(outlined_text(ix + ic / 2 + 10 + tw / 2, cy, lines, fs, label_fill, edge, family=family))
    elif icon is not None:
        body.append(icon(cx, cy, min(w, h) * 0.56, label_fill))
    elif label is not None:
        lines = wrapped(label.split("|"), size or h * 0.44, w - 30, h * 0.72, family=family)
        fs = fit_size(lines, size or h * 0.44, w - 30, h * 0.72, family=family)
        body.append(outlined_text(cx, cy, lines, fs, label_fill, edge, family=family))
    return svg.doc(w, h, "".join(body), defs)


def round_button(d, colour="wood", icon=None):
    top, mid, edge = BUTTON_COLOURS[colour]
    defs = (
        svg.radial("bg", [(0, top), (0.7, mid), (1, edge)], cx=0.45, cy=0.35, r=0.7)
        + svg.shadow_filter("ds", dy=3, blur=2, opacity=0.5)
    )
    c = d / 2
    body = svg.circle(c, c, c - 4, fill="url(#bg)", stroke=edge, stroke_width=2.5, filter="url(#ds)")
    body += svg.circle(c, c - 2, c - 9, fill="none", stroke="#ffffff", stroke_width=1.5, opacity=0.35)
    if icon is not None:
        body += icon(c, c - 1, d * 0.5, TEXT_LIGHT)
    return svg.doc(d, d, body, defs)


def panel(w, h, style="lacquer", title=None, radius=22, inset=None, lattice=True):
    """A framed panel. Styles: lacquer (dark red-brown with gold trim),
    parchment (light paper in a wooden frame), wood (plain wooden board)."""
    if style == "lacquer":
        fills = ("#5a2e1c", "#2e150c")
        trim = "#d9b25a"
    elif style == "parchment":
        fills = ("#fbf1d8", "#ead6a8")
        trim = "#8a5a2a"
    elif style == "navy":
        fills = ("#27385c", "#111a2e")
        trim = "#c9a24a"
    else:
        fills = ("#c8904e", "#8a5a2a")
        trim = "#5a3414"
    defs = (
        svg.linear("bg", [(0, fills[0]), (1, fills[1])])
        + svg.shadow_filter("ds", dy=4, blur=4, opacity=0.55)
        + svg.wood_filter("wood", base=(0.62, 0.40, 0.2), seed=5, freq="0.004 0.06", grain=0.2)
    )
    defs += (
        '<pattern id="lattice" width="28" height="28" patternUnits="userSpaceOnUse">'
        f'<path d="M0,14 L14,0 L28,14 L14,28 Z M14,7 L21,14 L14,21 L7,14 Z" fill="none" stroke="{trim}" stroke-width="1"/>'
        "</pattern>"
        + svg.linear("hi", [(0, "#ffffff", 0.16), (0.25, "#ffffff", 0.0)])
    )
    body = [svg.rect(4, 4, w - 8, h - 10, rx=radius, fill="url(#bg)", filter="url(#ds)")]
    if style in ("lacquer", "navy") and lattice:
        body.append(svg.rect(14, 14, w - 28, h - 30, rx=max(radius - 10, 3), fill="url(#lattice)", opacity=0.09))
        body.append(svg.rect(4, 4, w - 8, h - 10, rx=radius, fill="url(#hi)"))
    if style in ("wood", "parchment"):
        body.append(svg.rect(4, 4, w - 8, h - 10, rx=radius, fill="#a06a34", filter="url(#wood)"))
    if style == "parchment":
        body.append(svg.rect(16, 16, w - 32, h - 34, rx=max(radius - 10, 4), fill="url(#bg)"))
    body.append(svg.rect(4, 4, w - 8, h - 10, rx=radius, fill="none", stroke=trim, stroke_width=3))
    body.append(svg.rect(11, 11, w - 22, h - 24, rx=max(radius - 7, 3), fill="none", stroke=trim, stroke_width=1.2, opacity=0.6))
    if inset is not None:
        x, y, iw, ih = inset
        body.append(svg.rect(x, y, iw, ih, rx=12, fill="#000", opacity=0.28))
        body.append(svg.rect(x, y, iw, ih, rx=12, fill="none", stroke=trim, stroke_width=1.2, opacity=0.5))
    if title is not None:
        body.append(title)
    # Corner ornaments in the trim colour: a small bracket and a stud.
    for x, y, sx, sy in ((20, 20, 1, 1), (w - 20, 20, -1, 1), (20, h - 26, 1, -1), (w - 20, h - 26, -1, -1)):
        body.append(svg.path(f"M{x},{y + sy * 18} Q{x},{y} {x + sx * 18},{y}", fill="none", stroke=trim, stroke_width=2.2, opacity=0.85))
        body.append(svg.circle(x + sx * 3, y + sy * 3, 3, fill=trim))
    return svg.doc(w, h, "".join(body), defs)


def strip(w, h, fill_top, fill_bottom, stroke, radius=None):
    radius = h / 2 if radius is None else radius
    defs = svg.linear("bg", [(0, fill_top), (1, fill_bottom)])
    return svg.doc(w, h, svg.rect(1, 1, w - 2, h - 2, rx=radius, fill="url(#bg)", stroke=stroke, stroke_width=2), defs)


# ---- icons: each takes (cx, cy, size, colour) and returns SVG elements ----


def icon_close(cx, cy, s, c):
    k = s * 0.32
    return svg.path(f"M{cx - k},{cy - k} L{cx + k},{cy + k} M{cx + k},{cy - k} L{cx - k},{cy + k}",
                    stroke=c, stroke_width=s * 0.16, stroke_linecap="round", fill="none")


def icon_pause(cx, cy, s, c):
    w = s * 0.18
    return svg.rect(cx - s * 0.28, cy - s * 0.34, w, s * 0.68, rx=w * 0.3, fill=c) + svg.rect(
        cx + s * 0.1, cy - s * 0.34, w, s * 0.68, rx=w * 0.3, fill=c)


def icon_play(cx, cy, s, c):
    k = s * 0.36
    return svg.polygon([(cx - k * 0.7, cy - k), (cx + k, cy), (cx - k * 0.7, cy + k)], fill=c, stroke=c,
                       stroke_width=s * 0.06, stroke_linejoin="round")


def icon_step(direction, bar):
    """Replay controls: a triangle pointing left or right, with or without a bar."""

    def draw(cx, cy, s, c):
        k = s * 0.3
        sx = 1 if direction > 0 else -1
        out = svg.polygon([(cx - sx * k * 0.8, cy - k), (cx + sx * k * 0.8, cy), (cx - sx * k * 0.8, cy + k)], fill=c,
                          stroke=c, stroke_width=s * 0.06, stroke_linejoin="round")
        if bar:
            bx = cx + sx * k * 0.95
            out += svg.rect(bx - s * 0.05 if sx > 0 else bx - s * 0.05, cy - k, s * 0.1, 2 * k, rx=s * 0.03, fill=c)
        return out

    return draw


def icon_arrow(cx, cy, s, c, up=True):
    k = s * 0.35
    sy = -1 if up else 1
    return svg.polygon([(cx, cy + sy * k), (cx + k, cy - sy * k * 0.4), (cx + k * 0.38, cy - sy * k * 0.4),
                        (cx + k * 0.38, cy - sy * k), (cx - k * 0.38, cy - sy * k), (cx - k * 0.38, cy - sy * k * 0.4),
                        (cx - k, cy - sy * k * 0.4)], fill=c)


def icon_gear(cx, cy, s, c):
    import math

    r1, r2 = s * 0.42, s * 0.31
    pts = []
    for i in range(32):
        a = math.radians(i * 360 / 32)
        r = r1 if (i // 2) % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return svg.polygon(pts, fill=c) + svg.circle(cx, cy, s * 0.14, fill="#6d4419")


def icon_trophy(cx, cy, s, c):
    k = s * 0.5
    d = (f"M{cx - k * 0.6},{cy - k * 0.8} H{cx + k * 0.6} V{cy - k * 0.2} "
         f"Q{cx + k * 0.6},{cy + k * 0.3} {cx},{cy + k * 0.35} Q{cx - k * 0.6},{cy + k * 0.3} {cx - k * 0.6},{cy - k * 0.2} Z")
    handles = svg.path(f"M{cx - k * 0.6},{cy - k * 0.6} H{cx - k * 0.9} Q{cx - k * 0.95},{cy} {cx - k * 0.45},{cy + k * 0.05} "
                       f"M{cx + k * 0.6},{cy - k * 0.6} H{cx + k * 0.9} Q{cx + k * 0.95},{cy} {cx + k * 0.45},{cy + k * 0.05}",
                       fill="none", stroke=c, stroke_width=s * 0.07)
    base = svg.rect(cx - k * 0.12, cy + k * 0.3, k * 0.24, k * 0.35, fill=c) + svg.rect(cx - k * 0.45, cy + k * 0.62, k * 0.9,
                                                                                       k * 0.2, rx=2, fill=c)
    return svg.path(d, fill=c) + handles + base


def icon_bars(cx, cy, s, c):
    w = s * 0.2
    out = ""
    for i, hgt in enumerate((0.4, 0.75, 0.55)):
        x = cx - s * 0.36 + i * s * 0.26
        out += svg.rect(x, cy + s * 0.36 - s * hgt, w, s * hgt, rx=2, fill=c)
    return out


def icon_share(cx, cy, s, c):
    k = s * 0.32
    pts = [(cx + k, cy - k), (cx - k, cy), (cx + k, cy + k)]
    out = svg.path(f"M{pts[0][0]},{pts[0][1]} L{pts[1][0]},{pts[1][1]} L{pts[2][0]},{pts[2][1]}", stroke=c,
                   stroke_width=s * 0.08, fill="none")
    for x, y in pts:
        out += svg.circle(x, y, s * 0.13, fill=c)
    return out


def icon_star(cx, cy, s, c):
    import math

    pts = []
    for i in range(10):
        r = s * 0.45 if i % 2 == 0 else s * 0.19
        a = math.radians(-90 + 36 * i)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return svg.polygon(pts, fill=c)


def icon_grid(cx, cy, s, c):
    out = ""
    k = s * 0.18
    for dx in (-1, 1):
        for dy in (-1, 1):
            out += svg.rect(cx + dx * k * 1.2 - k, cy + dy * k * 1.2 - k, 2 * k, 2 * k, rx=k * 0.4, fill=c)
    return out


def icon_pad(cx, cy, s, c):
    k = s * 0.5
    body = svg.rect(cx - k * 0.85, cy - k * 0.42, k * 1.7, k * 0.84, rx=k * 0.4, fill=c)
    dots = svg.rect(cx - k * 0.58, cy - k * 0.08, k * 0.4, k * 0.14, fill="#6d4419") + svg.rect(
        cx - k * 0.45, cy - k * 0.22, k * 0.14, k * 0.42, fill="#6d4419")
    dots += svg.circle(cx + k * 0.4, cy - k * 0.1, k * 0.09, fill="#6d4419") + svg.circle(cx + k * 0.55, cy + k * 0.07, k * 0.09,
                                                                                           fill="#6d4419")
    return body + dots


def icon_info(cx, cy, s, c):
    return svg.circle(cx, cy - s * 0.27, s * 0.08, fill=c) + svg.rect(cx - s * 0.07, cy - s * 0.12, s * 0.14, s * 0.45,
                                                                       rx=s * 0.04, fill=c)


def icon_power(cx, cy, s, c):
    r = s * 0.32
    arc = svg.path(f"M{cx - r * 0.62},{cy - r * 0.78} A{r},{r} 0 1 0 {cx + r * 0.62},{cy - r * 0.78}", fill="none",
                   stroke=c, stroke_width=s * 0.1, stroke_linecap="round")
    return arc + svg.line(cx, cy - r * 1.15, cx, cy - r * 0.1, stroke=c, stroke_width=s * 0.1, stroke_linecap="round")


def icon_palette(cx, cy, s, c):
    out = svg.circle(cx, cy, s * 0.42, fill=c)
    for i, col in enumerate(("#c21b17", "#0f5c35", "#1a3d96", "#d9a331")):
        import math

        a = math.radians(-150 + i * 60)
        out += svg.circle(cx + s * 0.24 * math.cos(a), cy + s * 0.24 * math.sin(a), s * 0.08, fill=col)
    return out + svg.circle(cx + s * 0.12, cy + s * 0.2, s * 0.07, fill="#6d4419")


def icon_trash(cx, cy, s, c):
    k = s * 0.5
    return (svg.rect(cx - k * 0.55, cy - k * 0.45, k * 1.1, k * 1.2, rx=k * 0.12, fill=c)
            + svg.rect(cx - k * 0.75, cy - k * 0.72, k * 1.5, k * 0.18, rx=k * 0.06, fill=c)
            + svg.rect(cx - k * 0.2, cy - k * 0.9, k * 0.4, k * 0.2, rx=k * 0.05, fill=c))


def icon_eye(cx, cy, s, c):
    k = s * 0.48
    return (svg.path(f"M{cx - k},{cy} Q{cx},{cy - k * 0.9} {cx + k},{cy} Q{cx},{cy + k * 0.9} {cx - k},{cy} Z", fill=c)
            + svg.circle(cx, cy, k * 0.32, fill="#1d5c18"))


def icon_video(cx, cy, s, c):
    k = s * 0.5
    return svg.rect(cx - k * 0.8, cy - k * 0.45, k * 1.1, k * 0.9, rx=k * 0.15, fill=c) + svg.polygon(
        [(cx + k * 0.35, cy - k * 0.1), (cx + k * 0.85, cy - k * 0.42), (cx + k * 0.85, cy + k * 0.42),
         (cx + k * 0.35, cy + k * 0.1)], fill=c)


def icon_undo(cx, cy, s, c):
    k = s * 0.4
    arc = svg.path(f"M{cx - k * 0.6},{cy - k * 0.3} H{cx + k * 0.2} A{k * 0.6},{k * 0.6} 0 0 1 {cx + k * 0.2},{cy + k * 0.9} H{cx - k * 0.3}",
                   fill="none", stroke=c, stroke_width=s * 0.12, stroke_linecap="round")
    head = svg.polygon([(cx - k * 1.05, cy - k * 0.3), (cx - k * 0.45, cy - k * 0.75), (cx - k * 0.45, cy + k * 0.15)], fill=c)
    return arc + head


def icon_music(cx, cy, s, c):
    k = s * 0.45
    return (svg.circle(cx - k * 0.45, cy + k * 0.5, k * 0.25, fill=c) + svg.circle(cx + k * 0.55, cy + k * 0.35, k * 0.25, fill=c)
            + svg.path(f"M{cx - k * 0.22},{cy + k * 0.5} V{cy - k * 0.7} L{cx + k * 0.78},{cy - k * 0.85} V{cy + k * 0.35}",
                       fill="none", stroke=c, stroke_width=s * 0.08)
            + svg.path(f"M{cx - k * 0.22},{cy - k * 0.45} L{cx + k * 0.78},{cy - k * 0.6}", stroke=c, stroke_width=s * 0.14))


def icon_speaker(cx, cy, s, c):
    k = s * 0.45
    return svg.polygon([(cx - k * 0.9, cy - k * 0.3), (cx - k * 0.45, cy - k * 0.3), (cx, cy - k * 0.75), (cx, cy + k * 0.75),
                        (cx - k * 0.45, cy + k * 0.3), (cx - k * 0.9, cy + k * 0.3)], fill=c) + svg.path(
        f"M{cx + k * 0.3},{cy - k * 0.4} Q{cx + k * 0.6},{cy} {cx + k * 0.3},{cy + k * 0.4} "
        f"M{cx + k * 0.55},{cy - k * 0.7} Q{cx + k * 1.0},{cy} {cx + k * 0.55},{cy + k * 0.7}", fill="none", stroke=c,
        stroke_width=s * 0.07, stroke_linecap="round")


def icon_off(inner):
    def draw(cx, cy, s, c):
        return inner(cx, cy, s, c) + svg.line(cx - s * 0.45, cy + s * 0.45, cx + s * 0.45, cy - s * 0.45, stroke="#e0341f",
                                              stroke_width=s * 0.12, stroke_linecap="round")

    return draw


def icon_letter(letter, family=None):
    def draw(cx, cy, s, c):
        return svg.text(cx, cy + s * 0.34, letter, s * 0.95, fill=c, family=family)

    return draw


def icon_globe(cx, cy, s, c):
    r = s * 0.4
    w = s * 0.07
    out = svg.circle(cx, cy, r, fill="none", stroke=c, stroke_width=w)
    out += svg.path(f"M{cx},{cy - r} Q{cx - r * 0.9},{cy} {cx},{cy + r} Q{cx + r * 0.9},{cy} {cx},{cy - r}", fill="none", stroke=c,
                    stroke_width=w)
    out += svg.line(cx - r, cy, cx + r, cy, stroke=c, stroke_width=w)
    out += svg.path(f"M{cx - r * 0.85},{cy - r * 0.5} Q{cx},{cy - r * 0.3} {cx + r * 0.85},{cy - r * 0.5} "
                    f"M{cx - r * 0.85},{cy + r * 0.5} Q{cx},{cy + r * 0.3} {cx + r * 0.85},{cy + r * 0.5}", fill="none", stroke=c,
                    stroke_width=w * 0.8)
    return out


def icon_question(cx, cy, s, c):
    return svg.text(cx, cy + s * 0.34, "?", s * 0.95, fill=c)


def icon_book(cx, cy, s, c):
    k = s * 0.48
    return (svg.path(f"M{cx},{cy - k * 0.6} Q{cx - k * 0.5},{cy - k * 0.85} {cx - k},{cy - k * 0.65} V{cy + k * 0.7} "
                     f"Q{cx - k * 0.5},{cy + k * 0.5} {cx},{cy + k * 0.75} Z", fill=c)
            + svg.path(f"M{cx},{cy - k * 0.6} Q{cx + k * 0.5},{cy - k * 0.85} {cx + k},{cy - k * 0.65} V{cy + k * 0.7} "
                       f"Q{cx + k * 0.5},{cy + k * 0.5} {cx},{cy + k * 0.75} Z", fill=c, opacity=0.8))


def icon_reset(cx, cy, s, c):
    r = s * 0.32
    arc = svg.path(f"M{cx + r},{cy} A{r},{r} 0 1 1 {cx + r * 0.3},{cy - r * 0.95}", fill="none", stroke=c,
                   stroke_width=s * 0.1, stroke_linecap="round")
    return arc + svg.polygon([(cx + r * 0.05, cy - r * 1.45), (cx + r * 0.85, cy - r * 0.95), (cx + r * 0.05, cy - r * 0.45)], fill=c)


def icon_login(cx, cy, s, c):
    k = s * 0.45
    return svg.circle(cx, cy - k * 0.35, k * 0.35, fill=c) + svg.path(
        f"M{cx - k * 0.75},{cy + k * 0.8} Q{cx},{cy - k * 0.2} {cx + k * 0.75},{cy + k * 0.8} Z", fill=c)
