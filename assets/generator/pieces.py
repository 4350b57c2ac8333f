"""Janggi pieces, cursors and board markers for the six skins.

Piece pictures are numbered by file index: general 0, chariot 1, cannon 2,
horse 3, elephant 4, guard 5, soldier 6. The general is the large piece,
chariot, cannon, horse and elephant are medium, guard and soldier small.
Cursor n has size class n % 3 (0 small, 1 medium, 2 large) and colour class
n // 3 (1 marks a piece of the bottom player, 0 one of the other side).
"""

from . import svg

HANJA = {
    "cho": ["楚", "車", "包", "馬", "象", "士", "卒"],
    "han": ["漢", "車", "包", "馬", "象", "仕", "兵"],
}

# Width across the flats of the octagon, by size class (small, medium, large).
FACE = {0: 52, 1: 64, 2: 76}
MARGIN = 7  # room for the drop shadow and the side of the piece
SKIN_FOLDERS = ["gameui", "gameui2", "gameui3", "gameui4", "gameui5", "gameui6"]


def size_class(file_index):
    if file_index == 0:
        return 2
    if file_index in (5, 6):
        return 0
    return 1


def piece_size(file_index):
    return FACE[size_class(file_index)] + 2 * MARGIN


# Each skin: face gradient, side (thickness) colour, rim, engraving, ink of
# both sides, lettering style and the two cursor colours (own, other).
SKINS = [
    dict(  # 0 classic maple
        name="classic",
        face=("#f8e6bd", "#dcb47a"),
        side="#8f5d2c",
        rim="#6b4320",
        inner="#7a4e24",
        ink={"cho": "#0f5c35", "han": "#c21b17"},
        style="engraved",
        cursor=("#37e05a", "#ffb21e"),
        cursor_shape="ring",
    ),
    dict(  # 1 ivory with blue cho
        name="ivory",
        face=("#fffdf6", "#e6dcc6"),
        side="#a89878",
        rim="#8d7d5c",
        inner="#b3a27f",
        ink={"cho": "#1a3d96", "han": "#c8121c"},
        style="engraved",
        cursor=("#34c6ff", "#ff6a3d"),
        cursor_shape="brackets",
    ),
    dict(  # 2 black lacquer with gold rim
        name="ebony",
        face=("#4a423c", "#1b1714"),
        side="#0b0908",
        rim="#d8b25a",
        inner="#c9a24a",
        ink={"cho": "#86d6ff", "han": "#ff7263"},
        style="glow",
        cursor=("#ffe066", "#ff5ad1"),
        cursor_shape="double",
    ),
    dict(  # 3 celadon jade
        name="jade",
        face=("#e1f1df", "#93c4a0"),
        side="#3f7052",
        rim="#2f5a41",
        inner="#4f8a66",
        ink={"cho": "#0f2f66", "han": "#b0101a"},
        style="engraved",
        cursor=("#2f7bff", "#ff3b30"),
        cursor_shape="ring",
    ),
    dict(  # 4 flat colour: blue cho, red han, white lettering
        name="flat",
        face=None,
        fill={"cho": ("#3d7be0", "#1f4fa8"), "han": ("#ea4a3f", "#b21c1c")},
        side="#1d2a44",
        rim="#ffffff",
        inner="#ffffff",
        ink={"cho": "#ffffff", "han": "#ffffff"},
        style="flat",
        cursor=("#2bff88", "#ffd400"),
        cursor_shape="brackets",
    ),
    dict(  # 5 polished brass
        name="brass",
        face=("#fbe49a", "#b98a2e"),
        side="#5e400f",
        rim="#7a5514",
        inner="#8a6219",
        ink={"cho": "#0b4a2a", "han": "#9e0d0d"},
        style="emboss",
        cursor=("#00e5ff", "#ff7b00"),
        cursor_shape="double",
    ),
]


def piece_svg(skin_index, side, file_index):
    skin = SKINS[skin_index]
    face_w = FACE[size_class(file_index)]
    size = face_w + 2 * MARGIN
    c = size / 2
    r = face_w / 2 / 0.9239  # circumradius of an octagon with this width across flats
    ch = HANJA[side][file_index]
    ink = skin["ink"][side]
    if skin["style"] == "flat":
        top, bottom = skin["fill"][side]
    else:
        top, bottom = skin["face"]
    defs = (
        svg.linear("face", [(0, top), (1, bottom)], x1=0.2, y1=0, x2=0.8, y2=1)
        + svg.radial("sheen", [(0, "#ffffff", 0.45), (0.6, "#ffffff", 0.0)], cx=0.35, cy=0.25, r=0.7)
        + '<filter id="sh" x="-30%" y="-30%" width="160%" height="160%">'
        '<feGaussianBlur stdDeviation="1.6"/></filter>'
        + '<filter id="gl" x="-40%" y="-40%" width="180%" height="180%">'
        f'<feGaussianBlur in="SourceGraphic" stdDeviation="{face_w / 30:.2f}" result="b"/>'
        '<feMerge><feMergeNode in="b"/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
    )
    cy = c - 1.5  # the face sits a little above the centre; the side shows below
    body = [
        svg.polygon(svg.octagon(c + 0.5, cy + 4.5, r + 0.5), fill="#000", opacity=0.35, filter="url(#sh)"),
        svg.polygon(svg.octagon(c, cy + 3, r), fill=skin["side"]),
        svg.polygon(svg.octagon(c, cy, r), fill="url(#face)", stroke=skin["rim"], stroke_width=1.4),
        svg.polygon(svg.octagon(c, cy, r), fill="url(#sheen)"),
        svg.polygon(
            svg.octagon(c, cy, r * 0.82), fill="none", stroke=skin["inner"], stroke_width=1.3 if face_w > 60 else 1.1, opacity=0.8
        ),
    ]
    fs = face_w * (0.66 if file_index else 0.7)
    base = cy + fs * 0.36
    kw = dict(family=svg.HANJA_FONT, weight="normal")
    style = skin["style"]
    if style == "engraved":
        body.append(svg.text(c + 0.7, base + 0.9, ch, fs, fill="#ffffff", opacity=0.55, **kw))
        body.append(svg.text(c, base, ch, fs, fill=ink, stroke=ink, stroke_width=0.9, **kw))
    elif style == "emboss":
        body.append(svg.text(c - 0.6, base - 0.7, ch, fs, fill="#fff7d0", opacity=0.8, **kw))
        body.append(svg.text(c + 0.6, base + 0.7, ch, fs, fill="#3a2606", opacity=0.5, **kw))
        body.append(svg.text(c, base, ch, fs, fill=ink, stroke=ink, stroke_width=0.6, **kw))
    elif style == "glow":
        body.append(svg.text(c, base, ch, fs, fill=ink, stroke=ink, stroke_width=0.8, filter="url(#gl)", **kw))
    else:  # flat
        body.append(svg.text(c, base + 1, ch, fs, fill="#000", opacity=0.25, **kw))
        body.append(svg.text(c, base, ch, fs, fill=ink, stroke=ink, stroke_width=0.8, **kw))
    return svg.doc(size, size, "".join(body), defs)


def cursor_size(n):
    return FACE[n % 3] + 2 * MARGIN + 10


def cursor_svg(skin_index, n):
    skin = SKINS[skin_index]
    cls = n // 3
    colour = skin["cursor"][0] if cls == 1 else skin["cursor"][1]
    face_w = FACE[n % 3]
    size = cursor_size(n)
    c = size / 2
    r = (face_w / 2 + 5) / 0.9239
    defs = svg.glow_filter("glow", colour, blur=3, strength=1.4)
    shape = skin["cursor_shape"]
    parts = []
    if shape == "ring":
        ring = svg.polygon(svg.octagon(c, c - 1, r), fill="none", stroke=colour, stroke_width=4)
        parts.append(svg.group(ring, filter="url(#glow)"))
        parts.append(ring)
        parts.append(svg.polygon(svg.octagon(c, c - 1, r - 2.6), fill="none", stroke="#ffffff", stroke_width=1, opacity=0.8))
    elif shape == "brackets":
        k = r * 0.92
        arm = k * 0.45
        d = ""
        for sx in (-1, 1):
            for sy in (-1, 1):
                x, y = c + sx * k, c - 1 + sy * k
                d += f"M{x - sx * arm:.1f},{y:.1f} L{x:.1f},{y:.1f} L{x:.1f},{y - sy * arm:.1f} "
        br = svg.path(d, fill="none", stroke=colour, stroke_width=5, stroke_linecap="round", stroke_linejoin="round")
        parts.append(svg.group(br, filter="url(#glow)"))
        parts.append(br)
        parts.append(svg.polygon(svg.octagon(c, c - 1, r - 1), fill=colour, opacity=0.18))
    else:  # double ring, dashed outside
        outer = svg.polygon(svg.octagon(c, c - 1, r + 1), fill="none", stroke=colour, stroke_width=2.6, stroke_dasharray="6 3")
        inner = svg.polygon(svg.octagon(c, c - 1, r - 3), fill="none", stroke=colour, stroke_width=2.6)
        parts.append(svg.group(outer + inner, filter="url(#glow)"))
        parts.append(outer + inner)
    return svg.doc(size, size, "".join(parts), defs)


def move_marker_svg():
    """Destination marker: a soft green dot on an empty cell."""
    s = 36
    defs = svg.radial("g", [(0, "#b8ffb0"), (0.7, "#2fbf3a"), (1, "#147a1f")])
    body = svg.circle(18, 19, 12, fill="#000", opacity=0.3) + svg.circle(18, 18, 12, fill="url(#g)", stroke="#ffffff", stroke_width=2.5)
    return svg.doc(s, s, body, defs)


def capture_marker_svg():
    """Capture marker: a red target drawn over an enemy piece."""
    s = 96
    c = s / 2
    r = (FACE[1] / 2 + 8) / 0.9239
    defs = svg.glow_filter("glow", "#ff2a2a", blur=3, strength=1.5)
    ring = svg.polygon(svg.octagon(c, c, r), fill="none", stroke="#ff3030", stroke_width=4, stroke_dasharray="10 5")
    ticks = ""
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        ticks += svg.line(c + dx * (r - 9), c + dy * (r - 9), c + dx * (r + 6), c + dy * (r + 6), stroke="#ff3030", stroke_width=4, stroke_linecap="round")
    body = svg.group(ring + ticks, filter="url(#glow)") + ring + ticks
    return svg.doc(s, s, body, defs)


def forbidden_marker_svg():
    s = 48
    body = (
        svg.circle(24, 24, 17, fill="#ffffff", opacity=0.75)
        + svg.circle(24, 24, 17, fill="none", stroke="#d81010", stroke_width=5)
        + svg.line(12, 36, 36, 12, stroke="#d81010", stroke_width=5, stroke_linecap="round")
    )
    return svg.doc(s, s, body)


def removal_mark_svg():
    s = 60
    cross = svg.path("M14,14 L46,46 M46,14 L14,46", stroke="#e01515", stroke_width=9, stroke_linecap="round", fill="none")
    outline = svg.path("M14,14 L46,46 M46,14 L14,46", stroke="#ffffff", stroke_width=14, stroke_linecap="round", fill="none")
    return svg.doc(s, s, svg.group(outline, opacity=0.85) + cross)
