"""Contact sheets: one PNG per sheet showing every frame with its name and
pixel size on a checkerboard, so the art can be reviewed at a glance."""

import os
from xml.sax.saxutils import escape

from . import render

SHEET_W = 1440
MAX_W = 700
MAX_H = 420
LABEL_H = 36


def _layout(frames):
    """Flow layout: frames at full size up to MAX_W x MAX_H, left to right."""
    cells, x, y, row_h = [], 8, 60, 0
    for name, png in frames:
        w, h = render.png_size(png)
        scale = min(1.0, MAX_W / w, MAX_H / h)
        tw, th = w * scale, h * scale
        cw = max(tw, 150) + 12
        if x + cw > SHEET_W - 8 and x > 8:
            x, y, row_h = 8, y + row_h, 0
        cells.append((name, png, w, h, scale, x, y, cw, th))
        x += cw
        row_h = max(row_h, th + LABEL_H + 16)
    return cells, y + row_h + 8


def write(title, frames, cache_dir, out_png):
    """frames: list of (name, png_path) in display order."""
    cells, height = _layout(frames)
    width = SHEET_W
    parts = [
        '<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
        '<rect width="16" height="16" fill="#9a9a9a"/><rect width="8" height="8" fill="#b8b8b8"/>'
        '<rect x="8" y="8" width="8" height="8" fill="#b8b8b8"/></pattern></defs>',
        f'<rect width="{width}" height="{height}" fill="#2b2b2b"/>',
        f'<text x="16" y="40" font-family="DejaVu Sans" font-size="26" font-weight="bold" fill="#ffffff">'
        f"{escape(title)} ({len(frames)} frames)</text>",
    ]
    for name, png, w, h, scale, x, y, cw, th in cells:
        tw = w * scale
        parts.append(f'<rect x="{x + 2:.1f}" y="{y + 2:.1f}" width="{cw - 4:.1f}" height="{th + 8:.1f}" fill="url(#chk)"/>')
        parts.append(
            f'<image x="{x + (cw - tw) / 2:.1f}" y="{y + 6:.1f}" width="{tw:.1f}" '
            f'height="{th:.1f}" xlink:href="{os.path.basename(png)}"/>'
        )
        label = name if len(name) <= 44 else "…" + name[-43:]
        size = f"{w} x {h}" + (f" (shown at {round(scale * 100)}%)" if scale < 1 else "")
        parts.append(
            f'<text x="{x + cw / 2:.1f}" y="{y + th + 24:.1f}" font-family="DejaVu Sans" font-size="11" '
            f'fill="#ffffff" text-anchor="middle">{escape(label)}</text>'
        )
        parts.append(
            f'<text x="{x + cw / 2:.1f}" y="{y + th + 38:.1f}" font-family="DejaVu Sans" font-size="10" '
            f'fill="#aaaaaa" text-anchor="middle">{size}</text>'
        )
    doc = (
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{width}" height="{height:.0f}">' + "".join(parts) + "</svg>"
    )
    key = render.key_of(doc)
    cached = os.path.join(cache_dir, "contact-" + key + ".png")
    if not os.path.exists(cached):
        src = os.path.join(cache_dir, "contact-" + key + ".svg")
        with open(src, "w", encoding="utf-8") as f:
            f.write(doc)
        render.render_file(src, cached, cache_dir)
    os.makedirs(os.path.dirname(out_png), exist_ok=True)
    _copy_if_changed(cached, out_png)


def _copy_if_changed(src, dst):
    import filecmp
    import shutil

    if os.path.exists(dst) and filecmp.cmp(src, dst, shallow=False):
        return
    tmp = dst + ".tmp"
    shutil.copyfile(src, tmp)
    os.replace(tmp, dst)
