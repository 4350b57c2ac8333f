"""Small SVG vocabulary shared by every picture of the game.

Pictures are written as SVG text and rendered with librsvg, so every piece of
art can be read and changed as text. The helpers here only build strings.
"""

from xml.sax.saxutils import escape

# Font families (fontconfig names). The brush face carries the Hanja of the
# pieces; the rounded face is the game's UI lettering in Korean and Latin.
HANJA_FONT = "AR PL UKai TW"
UI_FONT = "NanumSquareRound"
UI_FONT_PLAIN = "NanumGothic"

# The lettering face of the language whose pictures are being written; the
# builder sets it around each recipe (see languages.FAMILIES).
_current_family = [UI_FONT]


def set_ui_family(family):
    _current_family[0] = family


def ui_family():
    return _current_family[0]


def doc(width, height, body, defs=""):
    """A complete SVG document of the given pixel size."""
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" '
        'xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">'
        f"<defs>{defs}</defs>{body}</svg>"
    )


def attrs(**kw):
    out = []
    for key, value in kw.items():
        if value is None:
            continue
        out.append(f'{key.rstrip("_").replace("_", "-")}="{value}"')
    return " ".join(out)


def rect(x, y, w, h, rx=0, **kw):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" {attrs(**kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" {attrs(**kw)}/>'


def line(x1, y1, x2, y2, **kw):
    return f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" {attrs(**kw)}/>'


def path(d, **kw):
    return f'<path d="{d}" {attrs(**kw)}/>'


def polygon(points, **kw):
    pts = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
    return f'<polygon points="{pts}" {attrs(**kw)}/>'


def group(body, **kw):
    return f"<g {attrs(**kw)}>{body}</g>"


def text(x, y, s, size, fill="#fff", family=None, weight="bold", anchor="middle", **kw):
    family = family or ui_family()
    return (
        f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" '
        f'font-weight="{weight}" text-anchor="{anchor}" fill="{fill}" {attrs(**kw)}>'
        f"{escape(s)}</text>"
    )


def linear(gid, stops, x1=0, y1=0, x2=0, y2=1):
    st = "".join(
        f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
        for o, c, a in (s if len(s) == 3 else (s[0], s[1], None) for s in stops)
    )
    return f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{st}</linearGradient>'


def radial(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    st = "".join(
        f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
        for o, c, a in (s if len(s) == 3 else (s[0], s[1], None) for s in stops)
    )
    extra = ""
    if fx is not None:
        extra = f' fx="{fx}" fy="{fy}"'
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{extra}>{st}</radialGradient>'


def shadow_filter(fid, dx=0, dy=3, blur=3, opacity=0.45):
    return (
        f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
        f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>'
        f'<feOffset dx="{dx}" dy="{dy}" result="o"/>'
        f'<feComponentTransfer><feFuncA type="linear" slope="{opacity}"/></feComponentTransfer>'
        '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
    )


def glow_filter(fid, color, blur=4, strength=1.6):
    return (
        f'<filter id="{fid}" x="-40%" y="-40%" width="180%" height="180%">'
        f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>'
        f'<feComponentTransfer><feFuncA type="linear" slope="{strength}"/></feComponentTransfer>'
        f'<feFlood flood-color="{color}"/><feComposite operator="in" in2="SourceGraphic"/>'
        "</filter>"
    )


def wood_filter(fid, base=(0.80, 0.60, 0.36), seed=3, freq="0.006 0.09", grain=0.22):
    """Wood grain: stretched turbulence mapped onto a warm colour ramp."""
    r, g, b = base
    return (
        f'<filter id="{fid}" x="0" y="0" width="100%" height="100%" color-interpolation-filters="sRGB">'
        f'<feTurbulence type="fractalNoise" baseFrequency="{freq}" numOctaves="4" seed="{seed}" result="n"/>'
        '<feColorMatrix in="n" type="matrix" values="'
        f"{grain} 0 0 0 {r - grain / 2:.3f} "
        f"{grain * 0.8:.3f} 0 0 0 {g - grain * 0.4:.3f} "
        f"{grain * 0.5:.3f} 0 0 0 {b - grain * 0.25:.3f} "
        '0 0 0 0 1" result="w"/>'
        '<feComposite in="w" in2="SourceGraphic" operator="in"/></filter>'
    )


def octagon(cx, cy, r, squash=1.0):
    """A regular octagon with flat top and bottom edges (the Janggi piece)."""
    import math

    pts = []
    for i in range(8):
        a = math.radians(22.5 + 45 * i)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a) * squash))
    return pts


def multiline(cx, cy, lines, size, fill, family=None, weight="bold", spacing=1.25, **kw):
    """Centred lines of text around (cx, cy)."""
    n = len(lines)
    step = size * spacing
    first = cy - step * (n - 1) / 2 + size * 0.36
    return "".join(
        text(cx, f"{first + i * step:.1f}", s, size, fill=fill, family=family, weight=weight, **kw)
        for i, s in enumerate(lines)
    )
