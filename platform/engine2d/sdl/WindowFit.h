// The arithmetic of a desktop window that shows a portrait design: the
// largest window of the design's aspect that fits a display, the frame of
// that aspect inside a window of any shape (the rest shows as bars), and
// whether a remembered window place is still on a display. Pure; any thread.
#pragma once

#include <vector>

namespace e2d::sdl {

struct PixelRect {
    int x = 0;  // left
    int y = 0;  // top
    int w = 0;
    int h = 0;

    bool operator==(const PixelRect&) const = default;
};

// The largest rectangle of the aspect designW : designH inside a surface of
// surfaceW x surfaceH, centred (bars left and right, or above and below).
// Empty for an empty surface or design.
PixelRect fitFrame(int surfaceW, int surfaceH, int designW, int designH);

// The first window's client size on a display whose usable area (without
// panels) is `usable`: the largest size of the design's aspect that fits once
// `decorationH` pixels of title bar are taken off the height (a design-aspect
// minimum fits whenever the area holds it, since the fit is the largest);
// minW x minH when the display reports no usable area. x and y place the
// window's frame (title bar included), centred in the area.
PixelRect firstWindow(const PixelRect& usable, int decorationH, int designW, int designH, int minW,
                      int minH);

// True when at least `grip` x `grip` pixels of the window's top edge (where
// its title bar is) lie on one of the displays, so the player can still
// reach it to move it.
bool reachable(const PixelRect& window, const std::vector<PixelRect>& displays, int grip);

}  // namespace e2d::sdl
