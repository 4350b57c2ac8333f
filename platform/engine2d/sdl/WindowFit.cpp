#include "engine2d/sdl/WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace e2d::sdl {

PixelRect fitFrame(int surfaceW, int surfaceH, int designW, int designH) {
    if (surfaceW <= 0 || surfaceH <= 0 || designW <= 0 || designH <= 0) return {};
    // Integer arithmetic, so the same window always gives the same frame.
    const std::int64_t widthByHeight = static_cast<std::int64_t>(surfaceH) * designW / designH;
    PixelRect frame;
    if (widthByHeight <= surfaceW) {
        frame.w = static_cast<int>(std::max<std::int64_t>(1, widthByHeight));
        frame.h = surfaceH;
    } else {
        frame.w = surfaceW;
        frame.h = static_cast<int>(
            std::max<std::int64_t>(1, static_cast<std::int64_t>(surfaceW) * designH / designW));
    }
    frame.x = (surfaceW - frame.w) / 2;
    frame.y = (surfaceH - frame.h) / 2;
    return frame;
}

PixelRect firstWindow(const PixelRect& usable, int decorationH, int designW, int designH, int minW,
                      int minH) {
    PixelRect window = fitFrame(usable.w, std::max(1, usable.h - decorationH), designW, designH);
    if (window.w <= 0 || usable.h <= decorationH) {
        window.w = minW;
        window.h = minH;
    }
    // The place of the window's frame: window managers put the title bar at
    // the requested place and the client area under it.
    window.x = usable.x + (usable.w - window.w) / 2;
    window.y = usable.y + (usable.h - decorationH - window.h) / 2;
    return window;
}

bool reachable(const PixelRect& window, const std::vector<PixelRect>& displays, int grip) {
    if (window.w <= 0 || window.h <= 0) return false;
    for (const PixelRect& d : displays) {
        const int left = std::max(window.x, d.x);
        const int right = std::min(window.x + window.w, d.x + d.w);
        const bool topOnDisplay = window.y >= d.y && window.y + grip <= d.y + d.h;
        if (right - left >= grip && topOnDisplay) return true;
    }
    return false;
}

}  // namespace e2d::sdl
