"""Help pages 0-8: a title, a small diagram of the rule and a few lines of
text, per language. The diagrams are listed in text/help_diagrams.json, the
words in each language's table (languages.py)."""

import json
import os

from . import board, catalog, languages, pieces, svg, ui

HERE = os.path.dirname(os.path.abspath(__file__))
HELP_FILE = os.path.join(HERE, "..", "text", "help_diagrams.json")
W, H = 640, 900
STEP = 72  # spacing of the diagram grid


def pages():
    with open(HELP_FILE, encoding="utf-8") as f:
        return json.load(f)


def _grid(cols, rows, ox, oy, palace=None):
    out = ""
    for r in range(rows):
        out += svg.line(ox, oy + r * STEP, ox + (cols - 1) * STEP, oy + r * STEP, stroke="#5a3414", stroke_width=2)
    for c in range(cols):
        out += svg.line(ox + c * STEP, oy, ox + c * STEP, oy + (rows - 1) * STEP, stroke="#5a3414", stroke_width=2)
    if palace:
        c0, r0 = palace
        ax, ay = ox + c0 * STEP, oy + r0 * STEP
        out += svg.line(ax, ay, ax + 2 * STEP, ay + 2 * STEP, stroke="#5a3414", stroke_width=2)
        out += svg.line(ax + 2 * STEP, ay, ax, ay + 2 * STEP, stroke="#5a3414", stroke_width=2)
    return out


def _piece(side, f, x, y):
    s = pieces.piece_size(f)
    return catalog._embed(pieces.piece_svg(0, side, f), x - s / 2, y - s / 2, s, s)


def _dot(x, y, colour="#2fbf3a"):
    return svg.circle(x, y, 11, fill=colour, stroke="#ffffff", stroke_width=3)


def _diagram(kind):
    ox, oy = W / 2 - 2 * STEP, 150
    at = lambda c, r: (ox + c * STEP, oy + r * STEP)  # noqa: E731
    out = ""
    if kind == "board":
        bw, bh = board.WIDTH * 0.42, board.HEIGHT * 0.42
        out += catalog._embed(board.board_svg(), W / 2 - bw / 2, 130, bw, bh)
        for side, r, c in (("han", 1, 4), ("cho", 8, 4)):
            x = W / 2 - bw / 2 + (32 + 81 * c) * 0.42
            y = 130 + (46 + 86 * r) * 0.42
            out += _piece(side, 0, x, y)
        return out
    out += svg.rect(ox - 36, oy - 36, 4 * STEP + 72, 4 * STEP + 72, rx=14, fill="#e9c88c", stroke="#8a5a2a", stroke_width=3)
    if kind in ("general", "check"):
        out += _grid(5, 5, ox, oy, palace=(1, 1))
    else:
        out += _grid(5, 5, ox, oy)
    if kind == "general":
        out += _piece("cho", 0, *at(2, 2))
        for c, r in ((1, 1), (2, 1), (3, 1), (1, 2), (3, 2), (1, 3), (2, 3), (3, 3)):
            out += _dot(*at(c, r))
    elif kind == "chariot":
        out += _piece("cho", 1, *at(2, 2))
        for i in range(5):
            if i != 2:
                out += _dot(*at(i, 2)) + _dot(*at(2, i))
    elif kind == "cannon":
        out += _piece("cho", 2, *at(2, 4))
        out += _piece("han", 6, *at(2, 2))
        out += _dot(*at(2, 1)) + _dot(*at(2, 0))
    elif kind == "horse":
        out += _piece("cho", 3, *at(2, 2))
        for c, r in ((1, 0), (3, 0), (0, 1), (4, 1), (0, 3), (4, 3), (1, 4), (3, 4)):
            out += _dot(*at(c, r))
    elif kind == "elephant":
        out += _piece("cho", 4, *at(2, 4))
        out += _dot(*at(0, 1)) + _dot(*at(4, 1))
        out += svg.path(f"M{at(2, 4)[0]},{at(2, 4)[1]} L{at(2, 3)[0]},{at(2, 3)[1]} L{at(0, 1)[0]},{at(0, 1)[1]}", stroke="#2f8f2a",
                        stroke_width=4, fill="none", stroke_dasharray="8 6")
    elif kind == "soldier":
        out += _piece("cho", 6, *at(2, 3))
        out += _dot(*at(2, 2)) + _dot(*at(1, 3)) + _dot(*at(3, 3))
    elif kind == "check":
        out += _piece("han", 0, *at(2, 1))
        out += _piece("cho", 1, *at(2, 4))
        out += svg.line(*at(2, 3.4), *at(2, 1.6), stroke="#e0341f", stroke_width=5, stroke_dasharray="10 6")
        out += ui.outlined_text(at(4, 0)[0], at(4, 0)[1] + 10, ["將"], 44, "#e0341f", "#ffffff", family=svg.HANJA_FONT)
    elif kind == "score":
        for i, (f, pts) in enumerate(((1, 13), (2, 7), (3, 5), (4, 3), (5, 3), (6, 2))):
            x, y = at(i % 3 * 2, i // 3 * 2 + 0.4)
            out += _piece("cho", f, x, y) + ui.outlined_text(x, y + 52, [str(pts)], 30, "#ffe9a0", "#5a3414")
    return out


def page_svg(index, lang):
    page = languages.table(lang)["help"][index]
    diagram = pages()[index]
    base = ui.panel(W, H, "parchment", radius=28)
    body = catalog._embed(base, 0, 0, W, H)
    title = page["title"]
    body += ui.outlined_text(W / 2, 70, [title], ui.fit_size([title], 46, W - 80), "#ffe9a0", "#5a3414")
    body += svg.text(W - 40, H - 34, f"{index + 1} / 9", 22, fill="#8a5a2a", anchor="end")
    body += _diagram(diagram)
    lines = page["lines"]
    size = ui.fit_size(lines, 30, W - 90, 250, spacing=1.45)
    body += svg.multiline(W / 2, 700, lines, size, "#3a2210", spacing=1.45)
    return svg.doc(W, H, body)
