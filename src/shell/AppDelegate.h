// The application delegate: what the program does when the engine hands it
// control (launch: screen, search paths, the manager, first-launch data, the
// first scene), when the app goes to the background and comes back, when the
// frame size changes, and at the end (teardown, in a fixed order).
//
// Owner: the program's main() (desktop) or the JNI library; one per process,
// destroyed at exit, which runs the teardown. Thread: main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace e2d {
class GLView;
}

struct LaunchOptions {
    // Makes the window when the engine has no view yet (the desktop program);
    // null: the engine's current view is used.
    std::function<e2d::GLView*()> makeView;
    // The asset root (the folder holding "gfx/", "raw/", "mfx/").
    std::string assetRoot;
    // The version server ("http://host:port"); empty: the check never answers.
    std::string versionServer;
    // Seeds the game's random generator instead of the clock.
    std::optional<std::uint32_t> seed;
};

class AppDelegate {
  public:
    explicit AppDelegate(LaunchOptions options);
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // False when the engine cannot show anything (no view).
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationScreenSizeChanged(int width, int height);

  private:
    void seedRandom() const;
    void firstLaunchData();

    LaunchOptions m_options;
    bool m_launched = false;
};
