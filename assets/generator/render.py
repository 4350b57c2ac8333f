"""SVG to PNG through rsvg-convert, with a content-addressed cache.

A picture is rendered once per distinct SVG text: the PNG is stored under the
SHA-256 of the text, so an unchanged picture costs nothing on the next build
and the output does not depend on the order of the work.
"""

import concurrent.futures
import hashlib
import os
import shutil
import struct
import subprocess

RSVG = shutil.which("rsvg-convert") or "rsvg-convert"


def key_of(text):
    return hashlib.sha256(text.encode("utf-8")).hexdigest()[:24]


def _render_one(svg_text, cache_dir):
    key = key_of(svg_text)
    png = os.path.join(cache_dir, key + ".png")
    if os.path.exists(png):
        return png
    src = os.path.join(cache_dir, key + ".svg")
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg_text)
    tmp = png + ".tmp"
    subprocess.run([RSVG, "--format=png", "-o", tmp, src], check=True, cwd=cache_dir)
    os.replace(tmp, png)
    return png


def render_all(svg_texts, cache_dir, jobs=None):
    """Renders every distinct text; returns the PNG path of each, in order."""
    os.makedirs(cache_dir, exist_ok=True)
    unique = list(dict.fromkeys(svg_texts))
    jobs = jobs or max(1, min(8, os.cpu_count() or 1))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        paths = dict(zip(unique, pool.map(lambda t: _render_one(t, cache_dir), unique)))
    return [paths[t] for t in svg_texts]


def render_file(svg_path, png_path, cwd):
    tmp = png_path + ".tmp"
    subprocess.run([RSVG, "--format=png", "-o", tmp, svg_path], check=True, cwd=cwd)
    os.replace(tmp, png_path)


def png_size(path):
    """Width and height from a PNG file's header."""
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError(f"{path}: not a PNG file")
    return struct.unpack(">II", head[16:24])
