"""Packs frames into one sheet texture and writes its frame file.

Packing is a deterministic skyline fit (tallest frames first, ties by name)
tried over a range of sheet widths; the sheet is cropped to what the frames
use, rounded up to whole 4 x 4 blocks (the textures are BC3), and the smallest
area wins. Sheets need not be powers of two: they are drawn without mipmaps and
with clamped edges, which GLES2 allows at any size. Frames keep a two-pixel
transparent gap so linear filtering never bleeds a neighbour in.
The texture is composed by rendering an SVG that places each frame's PNG at
its integer position, so no pixel is resampled.
"""

import os
from xml.sax.saxutils import escape

from . import render

PAD = 2
MAX_SIDE = 2048
BLOCK = 4
WIDTH_STEP = 64


def _blocks(n):
    return (n + BLOCK - 1) // BLOCK * BLOCK


def _skyline(sizes, width):
    """Places (name, w, h) boxes; returns {name: (x, y)} and the used height."""
    sky = [(0, 0, width)]  # segments (x, y, length)
    placed = {}
    for name, w, h in sizes:
        w2, h2 = w + PAD, h + PAD
        if w2 > width:
            return None, 0
        best = None
        for i in range(len(sky)):
            x = sky[i][0]
            if x + w2 > width:
                break
            # The box rests on the highest segment it spans.
            y, span, j = 0, 0, i
            while span < w2:
                y = max(y, sky[j][1])
                span += sky[j][2]
                j += 1
            if best is None or y + h2 < best[1] + best[3] or (y + h2 == best[1] + best[3] and x < best[0]):
                best = (x, y, i, h2)
        x, y, i, _ = best
        placed[name] = (x + PAD // 2, y + PAD // 2)
        # Raise the skyline under the new box.
        new = [(x, y + h2, w2)]
        end = x + w2
        rest = []
        for sx, sy, sl in sky:
            if sx + sl <= x or sx >= end:
                rest.append((sx, sy, sl))
            else:
                if sx < x:
                    rest.append((sx, sy, x - sx))
                if sx + sl > end:
                    rest.append((end, sy, sx + sl - end))
        sky = sorted(rest + new)
        merged = []
        for seg in sky:
            if merged and merged[-1][1] == seg[1] and merged[-1][0] + merged[-1][2] == seg[0]:
                merged[-1] = (merged[-1][0], seg[1], merged[-1][2] + seg[2])
            else:
                merged.append(seg)
        sky = merged
    used_w = max((x + w + PAD // 2 for (name, w, h) in sizes for (x, y) in [placed[name]]), default=0)
    used_h = max((y + h + PAD // 2 for (name, w, h) in sizes for (x, y) in [placed[name]]), default=0)
    return placed, (used_w, used_h)


def pack(frames):
    """frames: list of (name, png_path). Returns (width, height, {name: (x, y, w, h)})."""
    sizes = []
    for name, png in frames:
        w, h = render.png_size(png)
        sizes.append((name, w, h))
    sizes.sort(key=lambda s: (-s[2], -s[1], s[0]))
    best = None
    for side in range(WIDTH_STEP, MAX_SIDE + 1, WIDTH_STEP):
        placed, used = _skyline(sizes, side)
        if placed is not None:
            width, height = _blocks(used[0]), _blocks(used[1])
            if height <= MAX_SIDE:
                area = width * height
                if best is None or area < best[0] or (area == best[0] and abs(width - height) < abs(best[1] - best[2])):
                    best = (area, width, height, placed)
    if best is None:
        raise ValueError("frames do not fit in one texture")
    _, width, height, placed = best
    rects = {name: (placed[name][0], placed[name][1], w, h) for name, w, h in sizes}
    return width, height, rects


def compose(width, height, rects, pngs, cache_dir, out_png):
    """Renders the sheet texture from the frame PNGs (all inside cache_dir)."""
    parts = []
    for name in sorted(rects):
        x, y, w, h = rects[name]
        href = os.path.basename(pngs[name])
        parts.append(f'<image x="{x}" y="{y}" width="{w}" height="{h}" xlink:href="{href}"/>')
    doc = (
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{width}" height="{height}">' + "".join(parts) + "</svg>"
    )
    key = render.key_of(doc)
    cached = os.path.join(cache_dir, "sheet-" + key + ".png")
    if not os.path.exists(cached):
        src = os.path.join(cache_dir, "sheet-" + key + ".svg")
        with open(src, "w", encoding="utf-8") as f:
            f.write(doc)
        render.render_file(src, cached, cache_dir)
    return cached


def plist_text(rects, texture_name, width, height):
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
        "  <key>frames</key>",
        "  <dict>",
    ]
    for name in sorted(rects):
        x, y, w, h = rects[name]
        out += [
            f"    <key>{escape(name)}</key>",
            "    <dict>",
            f"      <key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>",
            "      <key>offset</key><string>{0,0}</string>",
            "      <key>rotated</key><false/>",
            f"      <key>sourceSize</key><string>{{{w},{h}}}</string>",
            "    </dict>",
        ]
    out += [
        "  </dict>",
        "  <key>metadata</key>",
        "  <dict>",
        "    <key>format</key><integer>2</integer>",
        f"    <key>textureFileName</key><string>{escape(texture_name)}</string>",
        f"    <key>size</key><string>{{{width},{height}}}</string>",
        "  </dict>",
        "</dict>",
        "</plist>",
        "",
    ]
    return "\n".join(out)
