/*
 * Moves the window's place between the settings store and a WindowPlace. A width and height of 0
 * stand for "no place", both for missing keys and for values out of range.
 */
#include "app/WindowSettings.h"

#include "engine2d/settings/SettingsStore.h"

namespace janggi::desktop {
namespace {

// Sizes outside this range are a damaged store, not a window.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;
constexpr int kMaxCoordinate = 65536;

}  // namespace

e2d::sdl::WindowPlace loadWindowPlace(const e2d::SettingsStore& settings) {
    e2d::sdl::WindowPlace place;
    place.x = settings.getInt("win_x", 0);
    place.y = settings.getInt("win_y", 0);
    place.width = settings.getInt("win_w", 0);
    place.height = settings.getInt("win_h", 0);
    place.fullscreen = settings.getBool("win_full", false);
    const bool sane = place.width >= kMinSide && place.width <= kMaxSide &&
                      place.height >= kMinSide && place.height <= kMaxSide &&
                      place.x > -kMaxCoordinate && place.x < kMaxCoordinate &&
                      place.y > -kMaxCoordinate && place.y < kMaxCoordinate;
    // Only the size is cleared; the position and the full-screen flag stay as read, so callers
    // must look at the width first.
    if (!sane) {
        place.width = 0;
        place.height = 0;
    }
    return place;
}

bool saveWindowPlace(e2d::SettingsStore& settings, const e2d::sdl::WindowPlace& place) {
    // A place without a size is refused before anything is set, so the one kept earlier survives.
    if (place.width <= 0 || place.height <= 0) return false;
    settings.setInt("win_x", place.x);
    settings.setInt("win_y", place.y);
    settings.setInt("win_w", place.width);
    settings.setInt("win_h", place.height);
    settings.setBool("win_full", place.fullscreen);
    return settings.flush();
}

}  // namespace janggi::desktop
