"""Contact sheets: one PNG per sheet showing every frame with its name and
pixel size on a checkerboard, so the art can be reviewed at a glance."""

import os
from xml.sax.saxutils import escape

from . import render

CELL_W = 240
CELL_H = 262
THUMB = 216
COLUMNS = 6


def write(title, frames, cache_dir, out_png):
    """frames: list of (name, png_path) in display order."""
    rows = (len(frames) + COLUMNS - 1) // COLUMNS
    width = CELL_W * COLUMNS
    height = 60 + CELL_H * max(rows, 1)
    parts = [
        '<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
        '<rect width="16" height="16" fill="#d8d8d8"/><rect width="8" height="8" fill="#ffffff"/>'
        '<rect x="8" y="8" width="8" height="8" fill="#ffffff"/></pattern></defs>',
        f'<rect width="{width}" height="{height}" fill="#2b2b2b"/>',
        f'<text x="16" y="40" font-family="DejaVu Sans" font-size="26" font-weight="bold" fill="#ffffff">'
        f"{escape(title)} ({len(frames)} frames)</text>",
    ]
    for i, (name, png) in enumerate(frames):
        w, h = render.png_size(png)
        scale = min(1.0, THUMB / w, THUMB / h)
        tw, th = w * scale, h * scale
        cx = (i % COLUMNS) * CELL_W
        cy = 60 + (i // COLUMNS) * CELL_H
        parts.append(f'<rect x="{cx + 4}" y="{cy + 4}" width="{CELL_W - 8}" height="{THUMB + 8}" fill="url(#chk)"/>')
        parts.append(
            f'<image x="{cx + (CELL_W - tw) / 2:.1f}" y="{cy + 8 + (THUMB - th) / 2:.1f}" width="{tw:.1f}" '
            f'height="{th:.1f}" xlink:href="{os.path.basename(png)}"/>'
        )
        label = name if len(name) <= 38 else "…" + name[-37:]
        parts.append(
            f'<text x="{cx + CELL_W / 2}" y="{cy + THUMB + 28}" font-family="DejaVu Sans" font-size="11" '
            f'fill="#ffffff" text-anchor="middle">{escape(label)}</text>'
        )
        parts.append(
            f'<text x="{cx + CELL_W / 2}" y="{cy + THUMB + 42}" font-family="DejaVu Sans" font-size="10" '
            f'fill="#aaaaaa" text-anchor="middle">{w} x {h}{" (shown at %d%%)" % round(scale * 100) if scale < 1 else ""}</text>'
        )
    doc = (
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{width}" height="{height}">' + "".join(parts) + "</svg>"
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
