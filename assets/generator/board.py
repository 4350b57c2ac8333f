"""The wooden Janggi board.

The board node is drawn with its lower-left corner as origin and y up; a cell
(row, col) has its centre at x = 32 + 81 col, y = 820 - 86 row in those
coordinates. The picture is 712 x 866, so in SVG pixels (y down) the centre is
at (32 + 81 col, 46 + 86 row): 32 units of wood left and right of the outer
files, 46 above and below the outer ranks.
"""

from . import svg

WIDTH = 712
HEIGHT = 866
COLS = 9
ROWS = 10


def cell_centre(row, col):
    """Centre of a cell in picture pixels (y down)."""
    return 32 + 81 * col, HEIGHT - (820 - 86 * row)


def board_svg():
    defs = (
        svg.wood_filter("wood", base=(0.86, 0.66, 0.40), seed=7, freq="0.004 0.07", grain=0.26)
        + svg.wood_filter("rim", base=(0.55, 0.33, 0.16), seed=11, freq="0.08 0.005", grain=0.22)
        + svg.radial(
            "light",
            [(0, "#fff6dc", 0.22), (0.55, "#fff0d0", 0.0), (1, "#3a1c05", 0.32)],
            cx=0.45,
            cy=0.4,
            r=0.75,
        )
    )
    body = []
    # Frame of darker wood, then the playing surface inset by 10 pixels.
    body.append(svg.rect(0, 0, WIDTH, HEIGHT, rx=14, fill="#7a4a22", filter="url(#rim)"))
    body.append(svg.rect(0.5, 0.5, WIDTH - 1, HEIGHT - 1, rx=14, fill="none", stroke="#3e220c", stroke_width=1.5))
    body.append(svg.rect(10, 10, WIDTH - 20, HEIGHT - 20, rx=6, fill="#d8a868", filter="url(#wood)"))
    body.append(svg.rect(10, 10, WIDTH - 20, HEIGHT - 20, rx=6, fill="url(#light)"))
    body.append(
        svg.rect(10, 10, WIDTH - 20, HEIGHT - 20, rx=6, fill="none", stroke="#5a3414", stroke_width=2, stroke_opacity=0.7)
    )
    body.append(svg.rect(12, 12, WIDTH - 24, HEIGHT - 24, rx=5, fill="none", stroke="#fbe3b4", stroke_width=1.2, stroke_opacity=0.5))

    ink = "#3b2210"
    x0, y0 = cell_centre(0, 0)
    x1, y1 = cell_centre(ROWS - 1, COLS - 1)
    lines = []
    for row in range(ROWS):
        _, y = cell_centre(row, 0)
        lines.append(svg.line(x0, y, x1, y, stroke=ink, stroke_width=2.2))
    for col in range(COLS):
        x, _ = cell_centre(0, col)
        lines.append(svg.line(x, y0, x, y1, stroke=ink, stroke_width=2.2))
    # Both palaces: columns 3..5 of rows 0..2 and 7..9, with their diagonals.
    for top in (0, 7):
        ax, ay = cell_centre(top, 3)
        bx, by = cell_centre(top + 2, 5)
        lines.append(svg.line(ax, ay, bx, by, stroke=ink, stroke_width=2.2))
        lines.append(svg.line(bx, ay, ax, by, stroke=ink, stroke_width=2.2))
    lines.append(svg.rect(x0, y0, x1 - x0, y1 - y0, fill="none", stroke=ink, stroke_width=4.2))
    # A faint light edge under every line reads as lines cut into the wood.
    body.append(svg.group("".join(lines), transform="translate(0.8,1.1)", opacity=0.35, stroke="#fff3d6"))
    body.append(svg.group("".join(lines)))

    # Small corner ticks at the starting cells of cannons and soldiers.
    ticks = []
    spots = [(2, 1), (2, 7), (7, 1), (7, 7)] + [(r, c) for r in (3, 6) for c in (0, 2, 4, 6, 8)]
    for row, col in spots:
        cx, cy = cell_centre(row, col)
        for sx in (-1, 1):
            if (col == 0 and sx < 0) or (col == COLS - 1 and sx > 0):
                continue
            for sy in (-1, 1):
                px, py = cx + sx * 6, cy + sy * 6
                ticks.append(svg.path(f"M{px + sx * 12},{py} H{px} V{py + sy * 12}", stroke=ink, stroke_width=1.8, fill="none"))
    body.append(svg.group("".join(ticks), opacity=0.8))
    return svg.doc(WIDTH, HEIGHT, "".join(body), defs)
