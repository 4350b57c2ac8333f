// The game window's place on the desktop, kept in the settings store between
// runs: "win_x", "win_y", "win_w", "win_h" (screen points of the client area)
// and "win_full" (full screen). Main thread.
#pragma once

#include "engine2d/sdl/SdlGLView.h"

namespace e2d {
class SettingsStore;
}

namespace janggi::desktop {

// The remembered place; width 0 when none was kept (or it is unusable).
e2d::sdl::WindowPlace loadWindowPlace(const e2d::SettingsStore& settings);

// Keeps the place and writes the store; false when it cannot be written.
[[nodiscard]] bool saveWindowPlace(e2d::SettingsStore& settings,
                                   const e2d::sdl::WindowPlace& place);

}  // namespace janggi::desktop
