"""Every sprite-sheet frame of the game: its sheet and how it is drawn.

Frames whose picture holds words go to the "lang" sheet, which exists once
per language folder; all others go to the sheet their folder prefix names
(the play board and every skin's pieces and cursors share the "game" sheet).
A recipe takes the language folder name ("kor", "en", "ja", ...) and returns
SVG text.
"""

import base64
import json
import os

from . import board, flags, languages, pieces, svg, ui

HERE = os.path.dirname(os.path.abspath(__file__))


class Frame:
    def __init__(self, name, sheet, recipe, localized=False):
        self.name = name
        self.sheet = sheet
        self.recipe = recipe
        self.localized = localized


def _labels():
    return languages.labels()


def _data_uri(svg_text):
    return "data:image/svg+xml;base64," + base64.b64encode(svg_text.encode("utf-8")).decode("ascii")


def _embed(svg_text, x, y, w, h):
    return f'<image x="{x}" y="{y}" width="{w}" height="{h}" xlink:href="{_data_uri(svg_text)}"/>'


# [SECTION] grade emblems


GRADE_TIERS = [
    (range(0, 6), ("#e6b48a", "#9a5a2c", "#5a3010")),  # bronze
    (range(6, 12), ("#f4f6f8", "#a9b2bc", "#56606b")),  # silver
    (range(12, 17), ("#ffe9a0", "#d9a331", "#7a5510")),  # gold
    (range(17, 18), ("#d8f7ff", "#4fc3e8", "#155e80")),  # jade crown
]


def grade_svg(g):
    size = 120
    for span, cols in GRADE_TIERS:
        if g in span:
            top, mid, edge = cols
    defs = svg.radial("m", [(0, top), (0.75, mid), (1, edge)], cx=0.4, cy=0.3, r=0.75) + svg.shadow_filter("ds", dy=3, blur=2.5)
    c = size / 2
    body = svg.polygon(svg.octagon(c, c, 52), fill="url(#m)", stroke=edge, stroke_width=3, filter="url(#ds)")
    body += svg.polygon(svg.octagon(c, c, 43), fill="none", stroke="#ffffff", stroke_width=1.6, opacity=0.6)
    stars = g % 6 if g < 17 else 5
    import math

    for i in range(stars if g < 17 else 0):
        a = math.radians(-90 + (i - (stars - 1) / 2) * 22)
        body += ui.icon_star(c + 41 * math.cos(a), c + 41 * math.sin(a) + 2, 14, "#fff6c8")
    if g == 17:
        body += svg.path(f"M{c - 22},{c - 24} L{c - 16},{c - 40} L{c - 7},{c - 30} L{c},{c - 44} L{c + 7},{c - 30} L{c + 16},{c - 40} L{c + 22},{c - 24} Z",
                         fill="#ffd84a", stroke="#7a5510", stroke_width=2)
    body += ui.outlined_text(c, c + (14 if g == 17 else 8), [str(g + 1)], 40 if g == 17 else 46, "#ffffff", edge)
    return svg.doc(size, size, body, defs)


# [SECTION] play-screen pieces of art


def spinner_svg(size=96, colour="#ffffff"):
    import math

    c = size / 2
    body = ""
    for i in range(12):
        a = math.radians(i * 30)
        op = 0.15 + 0.85 * i / 11
        body += svg.line(c + c * 0.42 * math.cos(a), c + c * 0.42 * math.sin(a), c + c * 0.85 * math.cos(a), c + c * 0.85 * math.sin(a),
                         stroke=colour, stroke_width=size * 0.08, stroke_linecap="round", opacity=f"{op:.2f}")
    return svg.doc(size, size, body)


def gauge_frame_svg():
    # The fill (700 x 12) is placed with its left edge at x 0 and its centre at
    # y 8, so the track is 700 x 16 with the fill exactly inside it.
    w, h = 700, 16
    defs = svg.linear("bg", [(0, "#1a0e06"), (1, "#3a2412")])
    return svg.doc(w, h, svg.rect(0.5, 0.5, w - 1, h - 1, rx=3, fill="url(#bg)", stroke="#d9b25a", stroke_width=1), defs)


def gauge_fill_svg(w=700, h=12, colours=("#b6ff7a", "#3fbf2f", "#1f7a17")):
    # Full rectangle on purpose: the HUD cuts its width by changing the texture rectangle.
    defs = svg.linear("bg", [(0, colours[0]), (0.5, colours[1]), (1, colours[2])])
    return svg.doc(w, h, svg.rect(0, 0, w, h, fill="url(#bg)") + svg.rect(0, 1, w, h * 0.35, fill="#ffffff", opacity=0.35), defs)


def player_panel_svg():
    w, h = 720, 130
    defs = svg.linear("bg", [(0, "#4a2616"), (1, "#24110a")]) + svg.linear("edge", [(0, "#f0d07a"), (1, "#9a7024")])
    body = svg.rect(0, 8, w, h - 16, fill="url(#bg)") + svg.rect(0, 8, w, 3, fill="url(#edge)") + svg.rect(0, h - 11, w, 3, fill="url(#edge)")
    for x in range(24, w, 48):
        body += svg.circle(x, h / 2, 1.6, fill="#d9b25a", opacity=0.25)
    return svg.doc(w, h, body, defs)


def panel_frame_svg(w, h, colour="#d9b25a"):
    defs = svg.linear("bg", [(0, "#000", 0.45), (1, "#000", 0.2)])
    return svg.doc(w, h, svg.rect(2, 2, w - 4, h - 4, rx=16, fill="url(#bg)", stroke=colour, stroke_width=2.5)
                   + svg.rect(7, 7, w - 14, h - 14, rx=12, fill="none", stroke=colour, stroke_width=1, opacity=0.5), defs)


def textbox_svg():
    w, h = 720, 136
    defs = svg.linear("bg", [(0, "#2a140a", 0.92), (1, "#120804", 0.92)])
    body = svg.rect(0, 4, w, h - 8, fill="url(#bg)") + svg.rect(0, 4, w, 3, fill="#d9b25a") + svg.rect(0, h - 7, w, 3, fill="#d9b25a")
    return svg.doc(w, h, body, defs)


def popup_panel_svg():
    # Nine-slice: the stretchable centre is the 2 x 2 pixels at (291, 205), so
    # the panel carries no pattern that stretching would smear.
    return ui.panel(584, 413, "lacquer", radius=28, lattice=False)


def capture_title_svg(side):
    """The side's general as an emblem: an octagon in the side's colour."""
    colour = "#c21b17" if side == "han" else "#0f5c35"
    ch = pieces.HANJA[side][0]
    body = svg.polygon(svg.octagon(50, 46, 40), fill=colour, stroke="#f0d07a", stroke_width=3)
    body += svg.text(50, 62, ch, 44, fill="#ffffff", family=svg.HANJA_FONT, weight="normal")
    return body


def capture_title_frame(name, side):
    def build(lang):
        word = _labels()[name][lang]
        w, h = 110, 116
        body = capture_title_svg(side)
        body += ui.outlined_text(50, 104, [word], ui.fit_size([word], 22, 100), "#fff8e6", "#3a2210")
        return svg.doc(w, h, body)

    return build


def arrangement_button(side, code):
    # Kinds on columns 1, 2, 6, 7 for each arrangement code: E elephant, H horse.
    order = {0: "EHEH", 1: "EHHE", 2: "HEHE", 3: "HEEH"}[code]

    def build(_lang):
        w, h = 300, 120
        body = [ui.panel(w, h, "wood", radius=18)]
        out = "".join(body)
        inner = ""
        for i, k in enumerate(order):
            f = 4 if k == "E" else 3
            ps = pieces.piece_size(f)
            x = (44, 113, 187, 256)[i] - ps / 2
            inner += _embed(pieces.piece_svg(0, side, f), x, h / 2 - ps / 2 - 4, ps, ps)
        # Reuse the panel as a backdrop picture.
        return svg.doc(w, h, _embed(out, 0, 0, w, h) + inner)

    return build


def skin_button(k):
    def build(_lang):
        w, h = 200, 120
        plate = ui.panel(w, h, "parchment", radius=16)
        out = _embed(plate, 0, 0, w, h)
        ps = pieces.piece_size(0)
        out += _embed(pieces.piece_svg(k, "cho", 0), 100 - ps - 2, h / 2 - ps / 2 - 3, ps, ps)
        out += _embed(pieces.piece_svg(k, "han", 0), 102, h / 2 - ps / 2 - 3, ps, ps)
        return svg.doc(w, h, out)

    return build


def side_button(side):
    def build(_lang):
        w, h = 300, 120
        colour = "green" if side == "cho" else "red"
        base = ui.button(w, h, colour)
        ps = pieces.piece_size(0)
        return svg.doc(w, h, _embed(base, 0, 0, w, h) + _embed(pieces.piece_svg(0, side, 0), w / 2 - ps / 2, h / 2 - ps / 2 - 4, ps, ps))

    return build


def ai_level_button(k):
    def build(_lang):
        w, h = 100, 100
        colours = ["#6fbf4a", "#9ccc3a", "#e0b52a", "#e88a2a", "#e0522a", "#b81e3a"]
        base = ui.round_button(w, "wood")
        body = _embed(base, 0, 0, w, h)
        body += ui.outlined_text(50, 44, [str(k + 1)], 40, "#ffffff", "#5a3414")
        for i in range(6):
            x = 50 - 27 + i * 11
            bh = 4 + i * 2
            body += svg.rect(x - 3.5, 80 - bh, 7, bh, rx=1.5, fill=colours[i] if i <= k else "#5a3414", opacity=1 if i <= k else 0.4)
        return svg.doc(w, h, body)

    return build


def arrow_mark(up):
    def build(_lang):
        colour = "#3fd13a" if up else "#e0341f"
        body = svg.circle(14, 14, 12, fill=colour, stroke="#ffffff", stroke_width=2) + ui.icon_arrow(14, 14, 16, "#ffffff", up=up)
        return svg.doc(28, 28, body)

    return build


def empty_slot(_lang):
    return svg.doc(28, 28, svg.circle(14, 14, 11, fill="#000", opacity=0.35, stroke="#d9b25a", stroke_width=1.5))


def grade_side_panel(kind):
    def build(_lang):
        w, h = 140, 120
        colour = {"down": "#7d1a0f", "up": "#1d5c18", "normal": "#5a3a10"}[kind]
        defs = svg.linear("bg", [(0, colour), (1, "#1a0c06")])
        body = svg.rect(2, 2, w - 4, h - 4, rx=18, fill="url(#bg)", stroke="#d9b25a", stroke_width=2.5)
        if kind != "normal":
            body += ui.icon_arrow(w - 16 if kind == "up" else 16, 20, 20, "#d9b25a", up=(kind == "up"))
        return svg.doc(w, h, body, defs)

    return build


def grade_current_panel(_lang):
    w, h = 170, 150
    defs = svg.radial("bg", [(0, "#6a4420"), (1, "#24110a")])
    body = svg.rect(2, 2, w - 4, h - 4, rx=22, fill="url(#bg)", stroke="#f0d07a", stroke_width=3.5)
    return svg.doc(w, h, body, defs)


def grade_max_panel(_lang):
    w, h = 170, 150
    defs = svg.radial("bg", [(0, "#1e6f8a"), (1, "#0a2230")])
    body = svg.rect(2, 2, w - 4, h - 4, rx=22, fill="url(#bg)", stroke="#9fe8ff", stroke_width=3.5)
    for x, y in ((18, 18), (w - 18, 18), (18, h - 18), (w - 18, h - 18)):
        body += ui.icon_star(x, y, 14, "#9fe8ff")
    return svg.doc(w, h, body, defs)


def grade_gauge_panel(_lang):
    return svg.doc(160, 30, svg.rect(1, 1, 158, 28, rx=14, fill="#120804", stroke="#9fe8ff", stroke_width=2))


def grade_gauge(_lang):
    # Width 57 + 19 x counter up to 152 is shown; the picture is a full bar.
    return gauge_fill_svg(152, 16, ("#d8f7ff", "#4fc3e8", "#155e80"))


def record_item(used):
    def build(_lang):
        w, h = 630, 94
        if used:
            defs = svg.linear("bg", [(0, "#fbf1d8"), (1, "#e3c98f")])
            body = svg.rect(2, 2, w - 4, h - 6, rx=16, fill="url(#bg)", stroke="#8a5a2a", stroke_width=2.5)
            body += svg.circle(56, 45, 30, fill="#8a5a2a", opacity=0.9)
            body += svg.polygon(svg.octagon(590, 45, 16), fill="#c21b17", opacity=0.8)
        else:
            defs = svg.linear("bg", [(0, "#6a5444"), (1, "#3a2a20")])
            body = svg.rect(2, 2, w - 4, h - 6, rx=16, fill="url(#bg)", stroke="#8a7a6a", stroke_width=2, opacity=0.85)
            body += svg.circle(56, 45, 30, fill="#2a1e16", opacity=0.8)
        return svg.doc(w, h, body, defs)

    return build


def cursor_frame(w, h, colour="#ffd84a", radius=18):
    def build(_lang):
        defs = svg.glow_filter("g", colour, blur=3)
        r = svg.rect(4, 4, w - 8, h - 8, rx=radius, fill="none", stroke=colour, stroke_width=5)
        return svg.doc(w, h, svg.group(r, filter="url(#g)") + r, defs)

    return build


def new_mark(_lang):
    body = svg.rect(2, 2, 68, 32, rx=16, fill="#e0341f", stroke="#ffffff", stroke_width=2.5)
    body += svg.text(36, 26, "NEW", 20, fill="#ffffff")
    return svg.doc(72, 36, body)


def logo_svg(_lang):
    w, h = 520, 420
    defs = svg.linear("ink", [(0, "#5a3414"), (1, "#2a1406")]) + svg.linear("red", [(0, "#e0341f"), (1, "#9a1010")])
    body = _embed(pieces.piece_svg(0, "cho", 0), 130, 26, 90, 90)
    body += _embed(pieces.piece_svg(0, "han", 0), 300, 26, 90, 90)
    body += svg.line(226, 71, 294, 71, stroke="#b9813f", stroke_width=3, stroke_linecap="round")
    for word, y, fill in (("Ninefold", 222, "url(#ink)"), ("Board", 318, "url(#red)")):
        body += svg.text(w / 2, y + 4, word, 92, fill="#000", opacity=0.18)
        body += svg.text(w / 2, y, word, 92, fill=fill, stroke="#f6e2b8", stroke_width=1.5)
    # A red seal with the word for the game.
    body += svg.rect(196, 346, 128, 52, rx=8, fill="url(#red)")
    body += svg.rect(201, 351, 118, 42, rx=5, fill="none", stroke="#ffe9d0", stroke_width=1.5)
    body += svg.text(w / 2, 383, "將 棋", 32, fill="#fff6ea", family=svg.HANJA_FONT, weight="normal")
    return svg.doc(w, h, body, defs)


def background_svg(_lang):
    w, h = 720, 1280
    defs = (
        svg.wood_filter("wood", base=(0.36, 0.2, 0.11), seed=21, freq="0.003 0.05", grain=0.2)
        + svg.radial("v", [(0, "#000", 0.0), (0.7, "#000", 0.15), (1, "#000", 0.6)], cx=0.5, cy=0.45, r=0.75)
    )
    defs += (
        '<pattern id="lat" width="60" height="60" patternUnits="userSpaceOnUse">'
        '<path d="M0,30 L30,0 L60,30 L30,60 Z M30,12 L48,30 L30,48 L12,30 Z" fill="none" stroke="#f0d07a" stroke-width="1.2"/>'
        "</pattern>"
        + svg.radial("top", [(0, "#ffdca0", 0.22), (1, "#ffdca0", 0.0)], cx=0.5, cy=0.0, r=0.8)
    )
    body = svg.rect(0, 0, w, h, fill="#4a2814", filter="url(#wood)")
    body += svg.rect(0, 0, w, h, fill="url(#lat)", opacity=0.05)
    body += svg.rect(0, 0, w, h, fill="url(#top)") + svg.rect(0, 0, w, h, fill="url(#v)")
    return svg.doc(w, h, body, defs)


def help_arrow(_lang):
    return ui.round_button(84, "gold", icon=lambda cx, cy, s, c: svg.polygon([(cx - s * 0.3, cy), (cx + s * 0.2, cy - s * 0.35), (cx + s * 0.2, cy + s * 0.35)], fill=c))


def blank_plate(_lang):
    return ui.strip(360, 64, "#3a2a20", "#1a120c", "#d9b25a", radius=20)


def labelled(name, w, h, colour, icon=None, size=None):
    def build(lang):
        return ui.button(w, h, colour, label=_labels()[name][lang], icon=icon, size=size)

    return build


def undo_button(name, colour, icon, badge):
    """Undo buttons keep their right side free: the count label sits at (150, 49)."""

    def build(lang):
        w, h = 200, 96
        base = ui.button(w, h, colour)
        word = _labels()[name][lang]
        body = _embed(base, 0, 0, w, h)
        body += icon(30, 44, 32, ui.TEXT_LIGHT)
        fs = ui.fit_size([word], 28, 76, 40)
        body += ui.outlined_text(88, 44, [word], fs, ui.TEXT_LIGHT, ui.BUTTON_COLOURS[colour][2])
        if badge:
            body += svg.circle(150, h - 49, 24, fill="#000", opacity=0.35) + svg.circle(150, h - 49, 24, fill="none", stroke="#ffe9a0", stroke_width=2)
        else:
            body += ui.outlined_text(150, h - 49, ["+1"], 30, "#ffe27a", "#173f7f")
        return svg.doc(w, h, body)

    return build


def language_button(folder):
    def build(_lang):
        name = languages.NATIVE_NAMES[folder]
        svg.set_ui_family(languages.family(folder))
        try:
            return ui.button(300, 88, "wood", label=name, size=36, family=languages.family(folder))
        finally:
            svg.set_ui_family(languages.family("en"))

    return build


def words(name, w, h, size=40, fill=ui.TEXT_LIGHT, outline="#4a2a10"):
    def build(lang):
        return ui.text_image(_labels()[name][lang].split("|"), w, h, size=size, fill=fill, outline=outline)

    return build


def fixed(fn, *args, **kw):
    return lambda _lang: fn(*args, **kw)


def icon_button(d, colour, icon):
    return fixed(ui.round_button, d, colour, icon)


# [SECTION] the catalogue


def frames():
    out = []

    def add(name, sheet, recipe):
        out.append(Frame(name, sheet, recipe))

    def text_frame(name, recipe):
        out.append(Frame(name, "lang", recipe, localized=True))

    # --- play board, pieces of all six skins, markers ("game" sheet)
    add("gameui/board.webp", "game", fixed(board.board_svg))
    for k, folder in enumerate(pieces.SKIN_FOLDERS):
        for side in ("cho", "han"):
            for f in range(7):
                add(f"{folder}/ingame_{side}_{f}.webp", "game", fixed(pieces.piece_svg, k, side, f))
        for n in range(6):
            add(f"{folder}/ingame_cursor{n}.webp", "game", fixed(pieces.cursor_svg, k, n))
    add("gameui/ingame_movecursor0.webp", "game", fixed(pieces.move_marker_svg))
    add("gameui/ingame_movecursor1.webp", "game", fixed(pieces.capture_marker_svg))
    add("gameui/ingame_movecursor2.webp", "game", fixed(pieces.forbidden_marker_svg))
    add("gameui/setting_img_xcursor.webp", "game", fixed(pieces.removal_mark_svg))

    # --- common sheet
    add("common/blank.webp", "common", blank_plate)
    add("common/btn_close.webp", "common", icon_button(76, "red", ui.icon_close))
    add("common/btn_pause.webp", "common", icon_button(84, "wood", ui.icon_pause))
    for g in range(18):
        add(f"common/grade_img_{g:02d}.webp", "common", fixed(grade_svg, g))
    add("common/loading.webp", "common", fixed(spinner_svg))
    add("common/main_img_gradegauge_panel.webp", "common", grade_gauge_panel)
    add("common/main_img_gradepanel_max.webp", "common", grade_max_panel)
    add("gdpr/board.webp", "common", fixed(ui.panel, 640, 700, "parchment"))
    add("gdpr/bt_close.webp", "common", icon_button(76, "grey", ui.icon_close))
    # Flags are files too; as frames they can also be drawn from the launch sheet.
    for code, flag_svg in flags.flags().items():
        add(f"country/{code}.webp", "common", fixed(lambda s: s, flag_svg))

    # --- nopolygon sheet: pictures drawn with a changed texture rectangle or nine-sliced
    add("nopolygon/ingame_time_gauge1.webp", "nopolygon", fixed(gauge_fill_svg))
    add("nopolygon/main_img_gradegauge.webp", "nopolygon", grade_gauge)
    add("nopolygon/popup_panel.webp", "nopolygon", fixed(popup_panel_svg))

    # --- logo
    add("logo/logo_m.webp", "logo", logo_svg)

    # --- bg sheet
    add("bg/bg.webp", "bg", background_svg)
    add("bg/pause_panel0.webp", "bg", fixed(ui.panel, 524, 600, "lacquer"))
    add("bg/pause_panel1.webp", "bg", fixed(ui.panel, 524, 470, "lacquer"))
    add("bg/setting_board.webp", "bg", fixed(ui.panel, 706, 1070, "lacquer", radius=30))
    add("bg/setting_panel_gibo.webp", "bg", fixed(ui.panel, 664, 770, "wood", inset=(17, 20, 630, 730)))

    # --- menu sheet: big panels
    add("common/setting_board_mat.webp", "menu", fixed(ui.panel, 706, 1276, "lacquer", radius=30))
    add("menu/gradepanel.webp", "menu", gradepanel_svg)
    add("menu/select_img_panel.webp", "menu", fixed(ui.panel, 690, 330, "lacquer"))
    add("menu/setting_panel_ai.webp", "menu", fixed(ui.panel, 680, 130, "wood"))
    add("menu/setting_panel_chohan.webp", "menu", fixed(ui.panel, 680, 160, "wood"))
    add("menu/setting_panel_mat.webp", "menu", fixed(ui.panel, 680, 160, "wood"))
    add("menu/setting_panel_sangcharim.webp", "menu", fixed(ui.panel, 680, 300, "wood"))
    add("menu/skinselect_panel.webp", "menu", fixed(ui.panel, 690, 560, "lacquer"))
    add("menuui/multi_img_matchingpanel.webp", "menu", matching_panel)

    # --- menuui sheet: pictures without words
    add("menuui/gibo_btn_before.webp", "menuui", icon_button(110, "wood", ui.icon_step(-1, False)))
    add("menuui/gibo_btn_first.webp", "menuui", icon_button(110, "wood", ui.icon_step(-1, True)))
    add("menuui/gibo_btn_last.webp", "menuui", icon_button(110, "wood", ui.icon_step(1, True)))
    add("menuui/gibo_btn_next.webp", "menuui", icon_button(110, "wood", ui.icon_step(1, False)))
    add("menuui/gibo_btn_pause.webp", "menuui", icon_button(120, "red", ui.icon_pause))
    add("menuui/gibo_btn_play.webp", "menuui", icon_button(120, "green", ui.icon_play))
    add("menuui/gradepanel_img_cursor.webp", "menuui", cursor_frame(116, 116, radius=24))
    add("menuui/help_btn_pagearrow.webp", "menuui", help_arrow)
    add("menuui/ingame_panel_giboframe.webp", "menuui", fixed(panel_frame_svg, 520, 90))
    add("menuui/main_btn_exit.webp", "menuui", icon_button(84, "red", ui.icon_power))
    add("menuui/main_btn_info.webp", "menuui", icon_button(84, "blue", ui.icon_info))
    add("menuui/main_btn_skinselect.webp", "menuui", icon_button(84, "gold", ui.icon_palette))
    add("menuui/main_img_downarrow.webp", "menuui", arrow_mark(False))
    add("menuui/main_img_empty.webp", "menuui", empty_slot)
    add("menuui/main_img_gradepanel_down.webp", "menuui", grade_side_panel("down"))
    add("menuui/main_img_gradepanel_normal.webp", "menuui", grade_current_panel)
    add("menuui/main_img_gradepanel_up.webp", "menuui", grade_side_panel("up"))
    add("menuui/main_img_uparrow.webp", "menuui", arrow_mark(True))
    for side in ("cho", "han"):
        for code in range(4):
            add(f"menuui/select_btn_{side}{code}.webp", "menuui", arrangement_button(side, code))
    add("menuui/select_btn_cursor.webp", "menuui", cursor_frame(316, 136))
    for k in range(6):
        add(f"menuui/setting_btn_ai_{k}.webp", "menuui", ai_level_button(k))
    add("menuui/setting_btn_cho.webp", "menuui", side_button("cho"))
    add("menuui/setting_btn_han.webp", "menuui", side_button("han"))
    add("menuui/setting_btn_gibo0.webp", "menuui", record_item(True))
    add("menuui/setting_btn_gibo1.webp", "menuui", record_item(False))
    add("menuui/setting_img_ai_cursor.webp", "menuui", cursor_frame(112, 112, radius=56))
    add("menuui/setting_img_gibo_cursor.webp", "menuui", cursor_frame(640, 100))
    add("menuui/setting_img_new.webp", "menuui", new_mark)
    for k in range(6):
        add(f"menuui/skinselect_btn_{k}.webp", "menuui", skin_button(k))
    add("menuui/skinselect_btn_cursor.webp", "menuui", cursor_frame(216, 136))
    # The language choice: every language's own name in its own face, the
    # same picture in every folder.
    for folder in languages.LANGS:
        add(f"menuui/lang_btn_{folder}.webp", "menuui", language_button(folder))
    add("menuui/lang_btn_cursor.webp", "menuui", cursor_frame(316, 104))
    add("menuui/slide_btn_language.webp", "menuui", icon_button(76, "blue", ui.icon_globe))
    add("menuui/top_btn_achieve.webp", "menuui", icon_button(80, "wood", ui.icon_trophy))
    add("menuui/top_btn_google.webp", "menuui", icon_button(80, "green", ui.icon_pad))
    add("menuui/top_btn_leader.webp", "menuui", icon_button(80, "wood", ui.icon_bars))
    add("menuui/top_btn_more.webp", "menuui", icon_button(80, "wood", ui.icon_grid))
    add("menuui/top_btn_option.webp", "menuui", icon_button(80, "wood", ui.icon_gear))
    add("menuui/top_btn_review.webp", "menuui", icon_button(80, "gold", ui.icon_star))
    add("menuui/top_btn_share.webp", "menuui", icon_button(80, "wood", ui.icon_share))

    # --- gameui sheet: HUD and result pictures without words
    add("gameui/img_lording.webp", "gameui", fixed(spinner_svg, 80, "#ffe9a0"))
    add("gameui/ingame_img_timepanel.webp", "gameui", fixed(ui.strip, 180, 54, "#1a0e06", "#3a2412", "#d9b25a"))
    add("gameui/ingame_img_withdrawpanel.webp", "gameui", fixed(panel_frame_svg, 300, 96))
    add("gameui/ingame_panel.webp", "gameui", fixed(player_panel_svg))
    add("gameui/ingame_panel_frame.webp", "gameui", fixed(panel_frame_svg, 400, 104))
    add("gameui/ingame_panel_frame_ai.webp", "gameui", fixed(panel_frame_svg, 150, 104, "#9fe8ff"))
    add("gameui/ingame_panel_frame_player.webp", "gameui", fixed(panel_frame_svg, 230, 120))
    add("gameui/ingame_textbox.webp", "gameui", fixed(textbox_svg))
    add("gameui/ingame_time_gauge0.webp", "gameui", fixed(gauge_frame_svg))
    add("gameui/result_btn_share.webp", "gameui", icon_button(84, "blue", ui.icon_share))
    add("gameui/result_img_onlinebattle_panel.webp", "gameui", fixed(ui.panel, 700, 640, "lacquer"))
    add("gameui/result_img_panel1.webp", "gameui", fixed(ui.panel, 700, 380, "lacquer"))
    add("gameui/result_img_scorepanel.webp", "gameui", scorepanel_svg)

    # --- words: the "lang" sheet of each language folder
    for name in ("common/btn_yes.webp", "common/btn_done.webp"):
        text_frame(name, labelled(name, 220, 92, "green"))
    text_frame("common/btn_no.webp", labelled("common/btn_no.webp", 220, 92, "red"))
    text_frame("common/popup_btn_moregame.webp", labelled("common/popup_btn_moregame.webp", 240, 80, "blue"))
    for name, w, h in (
        ("common/ingame_txt_mat.webp", 420, 96),
        ("common/ingame_txt_me.webp", 120, 36),
        ("common/ingame_txt_opponent.webp", 120, 36),
        ("common/ingame_txt_repeat.webp", 620, 70),
        ("common/result_txt_opponentexit.webp", 620, 70),
        ("common/result_txt_rematch.webp", 620, 70),
        ("common/select_txt_select.webp", 620, 64),
        ("common/select_txt_start.webp", 620, 64),
        ("gameui/ingame_txt_nextturn.webp", 620, 70),
        ("gameui/ingame_txt_timelast.webp", 620, 70),
        ("gameui/ingame_txt_timelimit.webp", 620, 70),
        ("gameui/ingame_txt_timeover.webp", 620, 70),
        ("gameui/select_txt_ready.webp", 560, 64),
        ("gameui/result_txt_drawinfo.webp", 600, 64),
        ("gdpr/content_gdpr.webp", 560, 240),
        ("menuui/setting_txt_ai.webp", 480, 76),
        ("menuui/setting_txt_gibolist.webp", 480, 76),
        ("menuui/setting_txt_twoplay.webp", 480, 76),
    ):
        text_frame(name, words(name, w, h))
    for name in (
        "common/popup_txt_delete.webp",
        "common/popup_txt_exit.webp",
        "common/popup_txt_reset.webp",
        "common/popup_txt_review.webp",
        "common/popup_txt_startgrade.webp",
        "common/popup_txt_wait.webp",
        "common/popup_txt_waitlose.webp",
        "common/poup_txt_nextturn.webp",
        "common/poup_txt_tomain.webp",
        "common/poup_txt_withdraw.webp",
    ):
        text_frame(name, words(name, 500, 150, size=38))
    for name, fill, outline in (
        ("gameui/result_txt_win.webp", "#ffe27a", "#7a3a00"),
        ("gameui/result_txt_lose.webp", "#c9d4e0", "#1e2a3a"),
        ("gameui/result_txt_draw.webp", "#ffffff", "#4a3a2a"),
        ("gameui/draw_txt_draw.webp", "#ffffff", "#4a3a2a"),
    ):
        text_frame(name, words(name, 440, 130, size=100, fill=fill, outline=outline))
    text_frame("gdpr/title_gdpr.webp", words("gdpr/title_gdpr.webp", 480, 76))
    text_frame("menuui/lang_txt_title.webp", words("menuui/slide_language.webp", 480, 76))
    text_frame("gdpr/bt_agree_b.webp", labelled("gdpr/bt_agree_b.webp", 260, 88, "green"))
    text_frame("gdpr/bt_disagree.webp", labelled("gdpr/bt_disagree.webp", 260, 88, "grey"))
    text_frame("gdpr/learnmore.webp", labelled("gdpr/learnmore.webp", 220, 64, "blue"))
    text_frame("gdpr/bt_option_gdpr.webp", labelled("gdpr/bt_option_gdpr.webp", 440, 110, "wood", icon=ui.icon_info))
    text_frame("gameui/btn_undo.webp", undo_button("gameui/btn_undo.webp", "wood", ui.icon_undo, True))
    text_frame("gameui/btn_undo_reward.webp", undo_button("gameui/btn_undo_reward.webp", "blue", ui.icon_video, False))
    text_frame("gameui/ingame_btn_turn.webp", labelled("gameui/ingame_btn_turn.webp", 190, 92, "blue"))
    text_frame("gameui/ingame_btn_withdraw.webp", labelled("gameui/ingame_btn_withdraw.webp", 190, 92, "red"))
    text_frame("gameui/ingame_panel_score_cho.webp", capture_title_frame("gameui/ingame_panel_score_cho.webp", "cho"))
    text_frame("gameui/ingame_panel_score_han.webp", capture_title_frame("gameui/ingame_panel_score_han.webp", "han"))
    text_frame("menuui/ingame_panel_title_cho.webp", capture_title_frame("menuui/ingame_panel_title_cho.webp", "cho"))
    text_frame("menuui/ingame_panel_title_han.webp", capture_title_frame("menuui/ingame_panel_title_han.webp", "han"))
    text_frame("menuui/ingame_panel_title_gibo.webp", labelled("menuui/ingame_panel_title_gibo.webp", 100, 90, "gold"))
    text_frame("gameui/result_btn_gibo.webp", labelled("gameui/result_btn_gibo.webp", 230, 96, "blue"))
    text_frame("gameui/result_btn_retry.webp", labelled("gameui/result_btn_retry.webp", 230, 96, "green"))
    text_frame("gameui/select_btn_ready.webp", labelled("gameui/select_btn_ready.webp", 300, 100, "green"))
    for name, colour in (
        ("menuui/main_btn_online.webp", "red"),
        ("menuui/main_btn_ai.webp", "green"),
    ):
        text_frame(name, labelled(name, 560, 150, colour, size=58))
    text_frame("menuui/main_btn_2p.webp", labelled("menuui/main_btn_2p.webp", 300, 130, "blue", size=44))
    text_frame("menuui/main_btn_gibo.webp", labelled("menuui/main_btn_gibo.webp", 300, 130, "wood", size=44))
    text_frame("menuui/multi_img_cancle.webp", labelled("menuui/multi_img_cancle.webp", 260, 92, "red"))
    for name in ("menuui/pause_btn_exit.webp",):
        text_frame(name, labelled(name, 400, 104, "red"))
    text_frame("menuui/pause_btn_gibolist.webp", labelled("menuui/pause_btn_gibolist.webp", 400, 104, "wood"))
    text_frame("menuui/pause_btn_resume.webp", labelled("menuui/pause_btn_resume.webp", 400, 104, "green"))
    text_frame("menuui/popup_btn_review0.webp", labelled("menuui/popup_btn_review0.webp", 240, 92, "green", icon=ui.icon_star))
    text_frame("menuui/popup_btn_review1.webp", labelled("menuui/popup_btn_review1.webp", 240, 92, "grey"))
    text_frame("menuui/setting_btn_giboremove.webp", labelled("menuui/setting_btn_giboremove.webp", 280, 100, "red", icon=ui.icon_trash))
    text_frame("menuui/setting_btn_giboview.webp", labelled("menuui/setting_btn_giboview.webp", 280, 100, "green", icon=ui.icon_eye))
    text_frame("menuui/setting_btn_jub.webp", labelled("menuui/setting_btn_jub.webp", 300, 110, "wood"))
    text_frame("menuui/setting_btn_mat.webp", labelled("menuui/setting_btn_mat.webp", 300, 110, "wood"))
    text_frame("menuui/setting_btn_start.webp", labelled("menuui/setting_btn_start.webp", 340, 110, "green", size=48))
    slide_icons = {
        "achieve": (ui.icon_trophy, "wood"),
        "bgmoff": (ui.icon_off(ui.icon_music), "grey"),
        "bgmon": (ui.icon_music, "green"),
        "effectoff": (ui.icon_off(ui.icon_speaker), "grey"),
        "effecton": (ui.icon_speaker, "green"),
        "facebook": (ui.icon_letter("f"), "blue"),
        "guide": (ui.icon_book, "wood"),
        "help": (ui.icon_question, "wood"),
        "leader": (ui.icon_bars, "wood"),
        "reset": (ui.icon_reset, "red"),
        "review": (ui.icon_star, "gold"),
        "share": (ui.icon_share, "wood"),
        "signin": (ui.icon_login, "green"),
        "signout": (ui.icon_login, "grey"),
        "youtube": (ui.icon_play, "red"),
    }
    for key, (icon, colour) in slide_icons.items():
        name = f"menuui/slide_{key}.webp"
        w = 220 if key in ("bgmoff", "bgmon", "effectoff", "effecton") else 440
        text_frame(name, labelled(name, w, 110, colour, icon=icon))
    return out


def gradepanel_svg(_lang):
    """Record information: the 18 grades along a winding path, lowest at the bottom left."""
    w, h = 704, 640
    cells = []
    rows = [((102, 230, 353, 478, 602), 133), ((542, 417, 293, 167), 259), ((102, 230, 353, 478, 602), 386), ((542, 417, 293, 167), 508)]
    for xs, y in rows:
        for x in xs:
            cells.append((x, y))
    base = ui.panel(w, h, "parchment")
    body = _embed(base, 0, 0, w, h)
    # Positions are given with y up from the panel's bottom edge.
    pts = " ".join(f"{x},{h - y}" for x, y in cells)
    body += f'<polyline points="{pts}" fill="none" stroke="#8a5a2a" stroke-width="8" stroke-linejoin="round" opacity="0.5"/>'
    for g, (x, y) in enumerate(cells):
        body += _embed(grade_svg(g), x - 45, h - y - 45, 90, 90)
    return svg.doc(w, h, body)


def matching_panel(_lang):
    """The online search panel: two flag wells (at 138 and 487, 145 from the
    bottom) with a "VS" between them; the cancel button sits below."""
    w, h = 640, 560
    base = ui.panel(w, h, "lacquer")
    body = _embed(base, 0, 0, w, h)
    for x in (138, 487):
        body += svg.rect(x - 80, h - 145 - 60, 160, 120, rx=14, fill="#000", opacity=0.35, stroke="#d9b25a", stroke_width=2)
    body += ui.outlined_text(312, h - 145, ["VS"], 64, "#ffe27a", "#7a3a00")
    for i, x in enumerate((180, 312, 444)):
        body += svg.circle(x, 120, 10, fill="#d9b25a", opacity=0.35 + 0.2 * i)
    return svg.doc(w, h, body)


def scorepanel_svg(_lang):
    w, h = 640, 90
    body = svg.rect(2, 2, w - 4, h - 4, rx=20, fill="#120804", stroke="#d9b25a", stroke_width=2.5, opacity=0.92)
    body += svg.polygon(svg.octagon(120, 45, 26), fill="#c21b17") + svg.text(120, 60, "漢", 32, fill="#fff", family=svg.HANJA_FONT, weight="normal")
    body += svg.polygon(svg.octagon(530, 45, 26), fill="#0f5c35") + svg.text(530, 60, "楚", 32, fill="#fff", family=svg.HANJA_FONT, weight="normal")
    body += svg.text(322, 58, ":", 40, fill="#ffe9a0")
    return svg.doc(w, h, body)
