"""Country flags, drawn simply at 84 x 56 and keyed by ISO 3166-1 alpha-2
code in lower case, plus "none" for a player whose country is unknown."""

import math

from . import svg

W, H = 84, 56


def _star(cx, cy, r, fill, rot=-90, inner=0.382):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + 36 * i)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return svg.polygon(pts, fill=fill)


def _h(*colours, weights=None):
    weights = weights or [1] * len(colours)
    total = sum(weights)
    y, out = 0.0, ""
    for c, wgt in zip(colours, weights):
        h = H * wgt / total
        out += svg.rect(0, f"{y:.2f}", W, f"{h + 0.3:.2f}", fill=c)
        y += h
    return out


def _v(*colours):
    w = W / len(colours)
    return "".join(svg.rect(f"{i * w:.2f}", 0, f"{w + 0.3:.2f}", H, fill=c) for i, c in enumerate(colours))


def _nordic(field, cross, border=None):
    out = svg.rect(0, 0, W, H, fill=field)
    if border:
        out += svg.rect(22, 0, 14, H, fill=border) + svg.rect(0, 21, W, 14, fill=border)
    out += svg.rect(25, 0, 8, H, fill=cross) + svg.rect(0, 24, W, 8, fill=cross)
    return out


def _stripes(n, a, b):
    h = H / n
    return "".join(svg.rect(0, f"{i * h:.2f}", W, f"{h + 0.3:.2f}", fill=a if i % 2 == 0 else b) for i in range(n))


def _union(w=W, h=H):
    d = f"M0,0 L{w},{h} M{w},0 L0,{h}"
    return (
        svg.rect(0, 0, w, h, fill="#012169")
        + svg.path(d, stroke="#ffffff", stroke_width=h * 0.2)
        + svg.path(d, stroke="#c8102e", stroke_width=h * 0.07)
        + svg.rect(w / 2 - h * 0.167, 0, h * 0.333, h, fill="#ffffff")
        + svg.rect(0, h / 2 - h * 0.167, w, h * 0.333, fill="#ffffff")
        + svg.rect(w / 2 - h * 0.1, 0, h * 0.2, h, fill="#c8102e")
        + svg.rect(0, h / 2 - h * 0.1, w, h * 0.2, fill="#c8102e")
    )


def _ensign(stars):
    out = svg.rect(0, 0, W, H, fill="#012169") + f'<svg x="0" y="0" width="{W / 2}" height="{H / 2}" viewBox="0 0 {W} {H}">{_union()}</svg>'
    for cx, cy, r, c in stars:
        out += _star(cx, cy, r, c, inner=0.45)
    return out


def _korea():
    cx, cy, r = W / 2, H / 2, 14
    out = svg.rect(0, 0, W, H, fill="#ffffff")
    # Taegeuk: red above, blue below, with the two inner half circles.
    out += svg.path(f"M{cx - r},{cy} A{r},{r} 0 0 1 {cx + r},{cy} Z", fill="#cd2e3a", transform=f"rotate(33.7 {cx} {cy})")
    out += svg.path(f"M{cx - r},{cy} A{r},{r} 0 0 0 {cx + r},{cy} Z", fill="#0047a0", transform=f"rotate(33.7 {cx} {cy})")
    out += svg.group(
        svg.circle(cx - r / 2, cy, r / 2, fill="#cd2e3a") + svg.circle(cx + r / 2, cy, r / 2, fill="#0047a0"),
        transform=f"rotate(33.7 {cx} {cy})",
    )
    # Four trigrams, each three bars (broken ones drawn with a gap).
    trigrams = [(-1, -1, "111"), (1, 1, "000"), (1, -1, "010"), (-1, 1, "101")]
    for sx, sy, bars in trigrams:
        tx, ty = cx + sx * 26, cy + sy * 16
        ang = math.degrees(math.atan2(sy * 16, sx * 26)) + 90
        g = ""
        for i, b in enumerate(bars):
            y = -5 + i * 4.2
            if b == "1":
                g += svg.rect(-6, y, 12, 2.8, fill="#000")
            else:
                g += svg.rect(-6, y, 5.2, 2.8, fill="#000") + svg.rect(0.8, y, 5.2, 2.8, fill="#000")
        out += svg.group(g, transform=f"translate({tx:.1f},{ty:.1f}) rotate({ang:.1f})")
    return out


def _usa():
    out = _stripes(13, "#b22234", "#ffffff") + svg.rect(0, 0, W * 0.4, H * 7 / 13, fill="#3c3b6e")
    for row in range(5):
        for col in range(6):
            out += _star(3.5 + col * 5.5, 3.2 + row * 5.6, 1.6, "#ffffff")
    return out


def _circle_flag(field, colour, cx=W / 2, r=H * 0.3):
    return svg.rect(0, 0, W, H, fill=field) + svg.circle(cx, H / 2, r, fill=colour)


def _crescent(field, colour, cx, cy, r, star=True):
    out = svg.circle(cx, cy, r, fill=colour) + svg.circle(cx + r * 0.25, cy, r * 0.8, fill=field)
    if star:
        out += _star(cx + r * 0.95, cy, r * 0.42, colour, rot=180)
    return out


def _maple(cx, cy, s, fill):
    pts = [(0, -1), (0.18, -0.62), (0.42, -0.74), (0.34, -0.22), (0.72, -0.42), (0.64, -0.2), (0.9, -0.1), (0.5, 0.28),
           (0.56, 0.44), (0.06, 0.36), (0.06, 0.8), (-0.06, 0.8), (-0.06, 0.36), (-0.56, 0.44), (-0.5, 0.28), (-0.9, -0.1),
           (-0.64, -0.2), (-0.72, -0.42), (-0.34, -0.22), (-0.42, -0.74), (-0.18, -0.62)]
    return svg.polygon([(cx + x * s, cy + y * s) for x, y in pts], fill=fill)


def _draw():
    d = {}
    d["kr"] = _korea()
    d["us"] = _usa()
    d["jp"] = _circle_flag("#ffffff", "#bc002d")
    d["bd"] = _circle_flag("#006a4e", "#f42a41", cx=W * 0.45)
    d["cn"] = svg.rect(0, 0, W, H, fill="#de2910") + _star(14, 14, 8.5, "#ffde00") + "".join(
        _star(x, y, 2.8, "#ffde00") for x, y in ((28, 5.5), (33, 11), (33, 18.5), (28, 24)))
    d["vn"] = svg.rect(0, 0, W, H, fill="#da251d") + _star(W / 2, H / 2 + 1, 16, "#ffff00")
    d["tw"] = svg.rect(0, 0, W, H, fill="#fe0000") + svg.rect(0, 0, W / 2, H / 2, fill="#000095") + _star(W / 4, H / 4, 9, "#ffffff", inner=0.6) + svg.circle(W / 4, H / 4, 4, fill="#000095") + svg.circle(W / 4, H / 4, 3.2, fill="#ffffff")
    d["hk"] = svg.rect(0, 0, W, H, fill="#de2910") + "".join(
        svg.path(f"M{W / 2},{H / 2} q-7,-8 0,-16 q4,7 0,16 Z", fill="#ffffff", transform=f"rotate({a} {W / 2} {H / 2})") for a in range(0, 360, 72))
    d["gb"] = _union()
    d["au"] = _ensign([(21, 42, 6, "#ffffff"), (63, 44, 3, "#ffffff"), (70, 26, 3, "#ffffff"), (63, 12, 3, "#ffffff"), (56, 26, 3, "#ffffff")])
    d["nz"] = _ensign([(63, 44, 3.6, "#cc142b"), (70, 26, 3.2, "#cc142b"), (63, 12, 3, "#cc142b"), (56, 24, 3, "#cc142b")])
    d["ca"] = _v("#d52b1e", "#ffffff", "#ffffff", "#d52b1e") + _maple(W / 2, H / 2, 17, "#d52b1e")
    d["de"] = _h("#000000", "#dd0000", "#ffce00")
    d["fr"] = _v("#002395", "#ffffff", "#ed2939")
    d["it"] = _v("#009246", "#ffffff", "#ce2b37")
    d["ie"] = _v("#169b62", "#ffffff", "#ff883e")
    d["be"] = _v("#000000", "#fdda24", "#ef3340")
    d["ro"] = _v("#002b7f", "#fcd116", "#ce1126")
    d["ng"] = _v("#008751", "#ffffff", "#008751")
    d["mx"] = _v("#006847", "#ffffff", "#ce1126") + svg.circle(W / 2, H / 2, 6, fill="#8c5a2a")
    d["pe"] = _v("#d91023", "#ffffff", "#d91023")
    d["ru"] = _h("#ffffff", "#0039a6", "#d52b1e")
    d["nl"] = _h("#ae1c28", "#ffffff", "#21468b")
    d["at"] = _h("#c8102e", "#ffffff", "#c8102e")
    d["hu"] = _h("#ce2939", "#ffffff", "#477050")
    d["co"] = _h("#fcd116", "#003893", "#ce1126", weights=[2, 1, 1])
    d["ar"] = _h("#74acdf", "#ffffff", "#74acdf") + svg.circle(W / 2, H / 2, 5, fill="#f6b40e")
    d["in"] = _h("#ff9933", "#ffffff", "#138808") + svg.circle(W / 2, H / 2, 7, fill="none", stroke="#000080", stroke_width=1.6)
    d["th"] = _h("#a51931", "#f4f5f8", "#2d2a4a", "#f4f5f8", "#a51931", weights=[1, 1, 2, 1, 1])
    d["id"] = _h("#ce1126", "#ffffff")
    d["pl"] = _h("#ffffff", "#dc143c")
    d["ua"] = _h("#0057b7", "#ffd700")
    d["eg"] = _h("#ce1126", "#ffffff", "#000000") + svg.circle(W / 2, H / 2, 5, fill="#c09300")
    d["es"] = _h("#aa151b", "#f1bf00", "#aa151b", weights=[1, 2, 1])
    d["pt"] = _v("#006600", "#ff0000", "#ff0000") + svg.circle(W * 0.36, H / 2, 10, fill="#ffcc00") + svg.circle(W * 0.36, H / 2, 6, fill="#ff0000")
    d["se"] = _nordic("#006aa7", "#fecc00")
    d["no"] = _nordic("#ba0c2f", "#00205b", border="#ffffff")
    d["fi"] = _nordic("#ffffff", "#002f6c")
    d["dk"] = _nordic("#c8102e", "#ffffff")
    d["is"] = _nordic("#02529c", "#dc1e35", border="#ffffff")
    d["ch"] = svg.rect(0, 0, W, H, fill="#da291c") + svg.rect(W / 2 - 5, H / 2 - 17, 10, 34, fill="#ffffff") + svg.rect(W / 2 - 17, H / 2 - 5, 34, 10, fill="#ffffff")
    d["tr"] = svg.rect(0, 0, W, H, fill="#e30a17") + _crescent("#e30a17", "#ffffff", 32, H / 2, 14)
    d["sg"] = _h("#ed2939", "#ffffff") + _crescent("#ed2939", "#ffffff", 16, 14, 8, star=False) + "".join(
        _star(x, y, 2, "#ffffff") for x, y in ((22, 8), (26, 12), (25, 18), (19, 18), (18, 12)))
    d["my"] = _stripes(14, "#cc0001", "#ffffff") + svg.rect(0, 0, W / 2, H * 8 / 14, fill="#010066") + _crescent("#010066", "#ffcc00", 16, 16, 10)
    d["ph"] = _h("#0038a8", "#ce1126") + svg.polygon([(0, 0), (W * 0.43, H / 2), (0, H)], fill="#ffffff") + svg.circle(12, H / 2, 5, fill="#fcd116")
    d["sa"] = svg.rect(0, 0, W, H, fill="#006c35") + svg.rect(20, 36, 44, 3, fill="#ffffff") + svg.rect(22, 18, 40, 10, rx=4, fill="#ffffff", opacity=0.9)
    d["ae"] = _h("#00732f", "#ffffff", "#000000") + svg.rect(0, 0, W * 0.25, H, fill="#ff0000")
    d["il"] = svg.rect(0, 0, W, H, fill="#ffffff") + svg.rect(0, 6, W, 8, fill="#0038b8") + svg.rect(0, H - 14, W, 8, fill="#0038b8") + svg.polygon(
        [(W / 2, H / 2 - 10), (W / 2 + 8.7, H / 2 + 5), (W / 2 - 8.7, H / 2 + 5)], fill="none", stroke="#0038b8", stroke_width=2) + svg.polygon(
        [(W / 2, H / 2 + 10), (W / 2 + 8.7, H / 2 - 5), (W / 2 - 8.7, H / 2 - 5)], fill="none", stroke="#0038b8", stroke_width=2)
    d["gr"] = _stripes(9, "#0d5eaf", "#ffffff") + svg.rect(0, 0, 31, 31, fill="#0d5eaf") + svg.rect(12.4, 0, 6.2, 31, fill="#ffffff") + svg.rect(0, 12.4, 31, 6.2, fill="#ffffff")
    d["cz"] = _h("#ffffff", "#d7141a") + svg.polygon([(0, 0), (W / 2, H / 2), (0, H)], fill="#11457e")
    d["br"] = svg.rect(0, 0, W, H, fill="#009c3b") + svg.polygon([(W / 2, 5), (W - 7, H / 2), (W / 2, H - 5), (7, H / 2)], fill="#ffdf00") + svg.circle(W / 2, H / 2, 12, fill="#002776")
    d["cl"] = _h("#ffffff", "#d52b1e") + svg.rect(0, 0, 28, 28, fill="#0039a6") + _star(14, 14, 7, "#ffffff")
    d["za"] = _h("#e03c31", "#001489") + svg.path(f"M0,0 L{W * 0.42},{H / 2} L0,{H} M{W * 0.42},{H / 2} H{W}", stroke="#ffffff", stroke_width=18, fill="none") + svg.path(
        f"M0,0 L{W * 0.42},{H / 2} L0,{H} M{W * 0.42},{H / 2} H{W}", stroke="#007749", stroke_width=10, fill="none") + svg.polygon(
        [(0, 8), (W * 0.3, H / 2), (0, H - 8)], fill="#000000", stroke="#ffb612", stroke_width=3)
    d["pk"] = svg.rect(0, 0, W, H, fill="#01411c") + svg.rect(0, 0, W * 0.25, H, fill="#ffffff") + _crescent("#01411c", "#ffffff", 50, H / 2, 13)
    d["ir"] = _h("#239f40", "#ffffff", "#da0000") + svg.circle(W / 2, H / 2, 5, fill="none", stroke="#da0000", stroke_width=1.6)
    d["none"] = svg.rect(0, 0, W, H, fill="#d8dde3") + svg.circle(W / 2, H / 2, 17, fill="none", stroke="#8a96a3", stroke_width=2.5) + svg.path(
        f"M{W / 2 - 17},{H / 2} H{W / 2 + 17} M{W / 2},{H / 2 - 17} Q{W / 2 - 12},{H / 2} {W / 2},{H / 2 + 17} Q{W / 2 + 12},{H / 2} {W / 2},{H / 2 - 17}",
        fill="none", stroke="#8a96a3", stroke_width=2)
    return d


def flags():
    """{code: SVG document}, each with a thin frame so white flags show on white."""
    out = {}
    for code, body in sorted(_draw().items()):
        clip = f'<clipPath id="c"><rect x="1" y="1" width="{W - 2}" height="{H - 2}" rx="4"/></clipPath>'
        frame = svg.rect(1, 1, W - 2, H - 2, rx=4, fill="none", stroke="#000", stroke_opacity=0.35, stroke_width=1.5)
        out[code] = svg.doc(W, H, svg.group(body, clip_path="url(#c)") + frame, clip)
    return out
