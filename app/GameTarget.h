// The input script's view of the running game (a ScriptTarget): its taps go
// in as the mouse would send them, at the window point that shows the design
// point, so they pass through the window's bars and scale like a player's
// clicks; its screenshots are the window's last frame, written to the shots
// folder; it hears the game's trace lines while a script runs. Every input
// and shot is traced. Main thread, except the trace listener.
#pragma once

#include <json/json.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine2d/sdl/SdlGLView.h"

namespace janggi::desktop {

class GameTarget final : public ScriptTarget {
  public:
    // `scripted`: a script runs, so the trace lines are kept for it.
    GameTarget(std::string shots, e2d::sdl::SdlGLView& window, bool scripted);
    ~GameTarget() override;
    GameTarget(const GameTarget&) = delete;
    GameTarget& operator=(const GameTarget&) = delete;

    void touchDown(float x, float y) override;
    void touchMove(float x, float y) override;
    void touchUp(float x, float y) override;
    void backKey(bool pressed) override;
    bool screenshot(const std::string& name) override;
    std::string runningScene() override;
    std::vector<Json::Value> takeTraceLines() override;

  private:
    void mouse(e2d::sdl::SdlGLView::MousePhase phase, float x, float y);

    std::string m_shots;
    // Lines come from any thread that traces; the script takes them each frame.
    std::mutex m_linesLock;
    std::vector<Json::Value> m_lines;
    e2d::sdl::SdlGLView& m_window;
};

}  // namespace janggi::desktop
