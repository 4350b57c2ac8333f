// The SDL2 backend: a window (or, with the offscreen video driver, a
// surface that needs no display) with an OpenGL ES 2 context and the GL render
// device, and the one place where SDL events become engine input: the mouse
// drives touch id 0, touch-screen fingers their own ids, Esc, Backspace and
// the Android back key send the back key (6), the wheel scrolls. The game's
// frame is the largest rectangle of the design's aspect inside the window,
// centred with bars around it, so a resized window keeps the picture's shape
// while the design resolution and its policy stay. F11, and the window's
// maximise button, switch between full screen and the window.
//
// Created once by the host, which gives it to the Director; it installs its
// render device there. Reference counted like every view. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine2d/scene/GLView.h"

struct SDL_Window;
union SDL_Event;

namespace e2d {

class GlDevice;

namespace sdl {

// A window's place on the desktop, in screen points: its frame's top-left
// corner (the title bar's, where a window manager draws one), its client
// area's size, and whether it is full screen.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

struct WindowOptions {
    std::string title = "Ninefold Board";
    int width = 504;
    int height = 896;
    // The shape the frame keeps inside the window.
    int designWidth = 720;
    int designHeight = 1280;
    // Instead of width x height: the largest window of the design's shape
    // that fits the display's usable area (at least width x height where
    // that fits).
    bool fitDisplay = false;
    // A remembered place (used when it is still reachable on a display);
    // width 0: none.
    WindowPlace place;
    // A PNG shown as the window's icon; empty: none.
    std::string iconPath;
    bool resizable = true;
    // Uses SDL's offscreen video driver (EGL, no display); set before the
    // first view is made.
    bool offscreen = false;
    bool vsync = true;
};

class SdlGLView : public GLView {
  public:
    // Null (and a log line) when SDL or the GL context cannot be set up.
    static SdlGLView* create(const WindowOptions& options);

    bool isOpenGLReady() const override { return context_ != nullptr; }
    void swapBuffers() override;
    void pollEvents() override;
    bool windowShouldClose() const override { return closeRequested_; }
    void end() override;

    GlDevice& device() { return *device_; }
    // Called with true when the window is minimised (the app goes to the
    // background) and with false when it is shown again.
    void setBackgroundCallback(std::function<void(bool background)> callback) {
        backgroundCallback_ = std::move(callback);
    }
    // Called with the path of each file dropped on the window.
    void setDropCallback(std::function<void(const std::string& path)> callback) {
        dropCallback_ = std::move(callback);
    }
    // Turns one SDL event into engine input; public for tests of the mapping.
    void handleEvent(const SDL_Event& event);

    // The mouse's left button pressed, moved or released at a window point
    // (screen points from the client area's top-left, as SDL reports them).
    enum class MousePhase { Down, Move, Up };
    void mouseAt(MousePhase phase, float x, float y);
    // The window point that shows a design point (origin lower-left).
    Vec2 windowPointOf(const Vec2& design) const;

    // The window's place now; while full screen, the place it returns to.
    WindowPlace place() const;
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const;

  private:
    SdlGLView() = default;
    ~SdlGLView() override;
    void updateFrameFromWindow();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlDevice> device_;
    bool offscreen_ = false;
    bool closeRequested_ = false;
    bool background_ = false;
    std::function<void(bool)> backgroundCallback_;
    std::function<void(const std::string&)> dropCallback_;
    void noteWindowedPlace();

    bool mouseDown_ = false;
    float pixelRatioX_ = 1.0f;
    float pixelRatioY_ = 1.0f;
    int designWidth_ = 720;
    int designHeight_ = 1280;
    WindowPlace windowed_;
};

// Runs frames at the director's animation interval until the window closes,
// the director ends, or maxFrames frames have run (-1: no limit). Returns the
// number of frames run.
long runMainLoop(SdlGLView& view, long maxFrames = -1);

// Draws the current frame once more and writes it as a PNG, atomically.
[[nodiscard]] bool saveScreenshot(const std::string& path);

}  // namespace sdl
}  // namespace e2d
