"""Reading the game's screenshots (8-bit RGB or RGBA, non-interlaced PNG, as
the desktop program writes them) for the few tests where the picture itself
is the point, such as a skin."""

import struct
import zlib


def read_png(path):
    """(width, height, rows) with rows[y] a list of (r, g, b) from the top."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    width = height = 0
    channels = 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "8-bit RGB or RGBA only"
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                cur[i] = (cur[i] + a) & 0xFF
            elif kind == 2:
                cur[i] = (cur[i] + b) & 0xFF
            elif kind == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append([tuple(cur[x * channels:x * channels + 3]) for x in range(width)])
        prev = cur
    return width, height, rows


def mean_colour(path, x, y, radius=6):
    """The mean colour around a point given in design pixels (720 x 1280, from the top left)."""
    width, height, rows = read_png(path)
    cx, cy = round(x * width / 720), round(y * height / 1280)
    pixels = [rows[j][i] for j in range(cy - radius, cy + radius + 1)
              for i in range(cx - radius, cx + radius + 1)
              if 0 <= i < width and 0 <= j < height]
    return tuple(sum(p[k] for p in pixels) / len(pixels) for k in range(3))
