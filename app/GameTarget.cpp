/*
 * Carries script commands into the running game and the game's trace lines back to the script. A
 * touch is turned into a window point and handed to the window as a mouse event, while the back
 * key goes straight to the view. With a script running, a listener collects trace lines under a
 * lock until takeTraceLines empties the list.
 */
#include "app/GameTarget.h"

#include <utility>

#include "engine2d/scene/Director.h"
#include "engine2d/scene/GLView.h"
#include "shell/AppManager.h"
#include "shell/Trace.h"

namespace janggi::desktop {
namespace {

e2d::GLView& view() { return *e2d::Director::getInstance().getOpenGLView(); }

// Script points have y down from the top of the design area.
e2d::Vec2 design(float x, float y) { return {x, 1280.0f - y}; }

// Logs the point as the script gave it, with y down, and not the window point it was turned into.
void traceInput(const char* phase, float x, float y) {
    Json::Value fields(Json::objectValue);
    fields["touch"] = phase;
    fields["x"] = x;
    fields["y"] = y;
    janggi::shell::trace("input", fields);
}

}  // namespace

GameTarget::GameTarget(std::string shots, e2d::sdl::SdlGLView& window, bool scripted)
    : m_shots(std::move(shots)), m_window(window) {
    if (!scripted) return;
    janggi::shell::setTraceListener([this](const Json::Value& line) {
        std::lock_guard<std::mutex> guard(m_linesLock);
        m_lines.push_back(line);
    });
}

// The listener captures this, so it has to be gone before the members it writes to are destroyed.
GameTarget::~GameTarget() { janggi::shell::setTraceListener({}); }

void GameTarget::touchDown(float x, float y) {
    mouse(e2d::sdl::SdlGLView::MousePhase::Down, x, y);
    traceInput("down", x, y);
}

void GameTarget::touchMove(float x, float y) { mouse(e2d::sdl::SdlGLView::MousePhase::Move, x, y); }

void GameTarget::touchUp(float x, float y) {
    mouse(e2d::sdl::SdlGLView::MousePhase::Up, x, y);
    traceInput("up", x, y);
}

void GameTarget::backKey(bool pressed) {
    view().handleKey(e2d::KeyCode::Back, pressed);
    if (pressed) {
        Json::Value fields(Json::objectValue);
        fields["key"] = "back";
        janggi::shell::trace("input", fields);
    }
}

bool GameTarget::screenshot(const std::string& name) {
    // An empty folder name means there is nowhere to write; ScriptRunner turns the false into a
    // Failed status.
    if (m_shots.empty()) return false;
    const std::string path = m_shots + "/" + name + ".png";
    if (!e2d::sdl::saveScreenshot(path)) return false;
    Json::Value fields(Json::objectValue);
    fields["file"] = name + ".png";
    janggi::shell::trace("shot", fields);
    return true;
}

std::string GameTarget::runningScene() { return AppManager::runningSceneName(); }

std::vector<Json::Value> GameTarget::takeTraceLines() {
    std::lock_guard<std::mutex> guard(m_linesLock);
    std::vector<Json::Value> lines;
    // The swap empties the list under the lock, so each line is handed out once.
    lines.swap(m_lines);
    return lines;
}

void GameTarget::mouse(e2d::sdl::SdlGLView::MousePhase phase, float x, float y) {
    // The flip comes first: a script y of 100 becomes 1180, and only then is the point mapped to
    // the window.
    const e2d::Vec2 point = m_window.windowPointOf(design(x, y));
    m_window.mouseAt(phase, point.x, point.y);
}

}  // namespace janggi::desktop
