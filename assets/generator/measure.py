"""Text widths as the pictures draw them: Pango (the text engine librsvg
renders with) through its C library, so a width here is the width of the
rendered words, with the same font fallback and HarfBuzz shaping.

`width(text, family, size)` is the logical advance of one line in pixels at a
font size in pixels (bold, as the game's lettering); `ink(...)` is the
extent of the drawn glyphs, (left, right), relative to the line's start.
"""

import ctypes
import ctypes.util
import functools
import threading

PANGO_SCALE = 1024
_lock = threading.Lock()


class _Rect(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int)]


def _lib(name, soname):
    return ctypes.CDLL(ctypes.util.find_library(name) or soname)


class _Pango:
    def __init__(self):
        cairo = _lib("cairo", "libcairo.so.2")
        pango = _lib("pango-1.0", "libpango-1.0.so.0")
        pc = _lib("pangocairo-1.0", "libpangocairo-1.0.so.0")
        cairo.cairo_image_surface_create.restype = ctypes.c_void_p
        cairo.cairo_create.restype = ctypes.c_void_p
        cairo.cairo_create.argtypes = [ctypes.c_void_p]
        pc.pango_cairo_create_layout.restype = ctypes.c_void_p
        pc.pango_cairo_create_layout.argtypes = [ctypes.c_void_p]
        pango.pango_font_description_new.restype = ctypes.c_void_p
        pango.pango_font_description_set_family.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        pango.pango_font_description_set_weight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        pango.pango_font_description_set_absolute_size.argtypes = [ctypes.c_void_p, ctypes.c_double]
        pango.pango_font_description_free.argtypes = [ctypes.c_void_p]
        pango.pango_layout_set_font_description.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        pango.pango_layout_set_text.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        pango.pango_layout_get_extents.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Rect), ctypes.POINTER(_Rect)]
        surface = cairo.cairo_image_surface_create(0, 8, 8)
        self.cr = cairo.cairo_create(ctypes.c_void_p(surface))
        self.layout = pc.pango_cairo_create_layout(ctypes.c_void_p(self.cr))
        self.pango = pango

    def extents(self, text, family, size, weight):
        p = self.pango
        desc = p.pango_font_description_new()
        p.pango_font_description_set_family(desc, family.encode("utf-8"))
        p.pango_font_description_set_weight(desc, 700 if weight == "bold" else 400)
        p.pango_font_description_set_absolute_size(desc, float(size) * PANGO_SCALE)
        p.pango_layout_set_font_description(ctypes.c_void_p(self.layout), ctypes.c_void_p(desc))
        p.pango_font_description_free(desc)
        raw = text.encode("utf-8")
        p.pango_layout_set_text(ctypes.c_void_p(self.layout), raw, len(raw))
        ink, logical = _Rect(), _Rect()
        p.pango_layout_get_extents(ctypes.c_void_p(self.layout), ctypes.byref(ink), ctypes.byref(logical))
        return ink, logical


_pango = None


@functools.lru_cache(maxsize=None)
def _extents(text, family, size, weight):
    global _pango
    with _lock:
        if _pango is None:
            _pango = _Pango()
        ink, logical = _pango.extents(text, family, size, weight)
    return (ink.x / PANGO_SCALE, (ink.x + ink.width) / PANGO_SCALE, logical.width / PANGO_SCALE)


def width(text, family, size, weight="bold"):
    """Advance width of one line, in pixels."""
    return _extents(text, family, round(size, 2), weight)[2]


def ink(text, family, size, weight="bold"):
    """(left, right) of the drawn glyphs from the line's start, in pixels."""
    left, right, _w = _extents(text, family, round(size, 2), weight)
    return left, right
