/*
 * Measures the calling thread's CPU time and the wall time of drawn frames and turns them into
 * trace lines. beforeFrame stores a CPU reading that afterFrame subtracts, so the two must run as
 * a pair on the same thread. afterFrame then adds the frame to the totals of the scene it finds
 * running, menu or play screen, and report divides those totals by their frame counts.
 */
#include "app/FrameStats.h"

#include <json/json.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine2d/scene/Director.h"
#include "play/PlayScene.h"
#include "shell/AppManager.h"
#include "shell/Trace.h"

namespace janggi::desktop {
namespace {

// Counts only time this thread spends on the CPU, so sleeping or waiting for the display adds
// nothing. 2 s and 500000 ns give 2000.5 ms.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

void FrameStats::beforeFrame() { m_cpuBefore = threadCpuMs(); }

void FrameStats::afterFrame() {
    const double cpu = threadCpuMs() - m_cpuBefore;
    const double wall = sinceStart();
    if (!m_firstFrame) {
        m_firstFrame = true;
        Json::Value fields(Json::objectValue);
        fields["wall_ms"] = wall;
        janggi::shell::trace("first_frame", fields);
    }
    if (AppManager::runningSceneName() == "PlayScene") {
        const bool moving = PlayScene::moveAnimating();
        PlayFrames& f = moving ? m_moveFrames : m_playFrames;
        ++f.frames;
        f.cpuMs += cpu;
        f.draws += e2d::Director::getInstance().lastFrameDrawCalls();
        // Runs from the end of the previous frame to the end of this one, so work done between
        // frames counts too, unlike in cpu.
        const double frameMs = wall - m_lastWall;
        // The count already includes this frame. The first play frame is left out because its
        // interval began under whatever ran before.
        if (m_playFrames.frames + m_moveFrames.frames > 1) {
            m_longestPlayFrameMs = std::max(m_longestPlayFrameMs, frameMs);
            if (frameMs > kLongFrameMs) {
                Json::Value fields(Json::objectValue);
                fields["wall_ms"] = frameMs;
                fields["cpu_ms"] = cpu;
                fields["moving"] = moving;
                janggi::shell::trace("long_frame", fields);
            }
        }
    }
    // Must be set ahead of the return below, so that it advances in scenes other than the menu as
    // well.
    m_lastWall = wall;
    if (AppManager::runningSceneName() != "MenuScene") return;
    if (m_menuFrames == 0) {
        Json::Value fields(Json::objectValue);
        fields["wall_ms"] = wall;
        janggi::shell::trace("menu_ready", fields);
    }
    ++m_menuFrames;
    m_menuCpuMs += cpu;
    m_menuDraws += e2d::Director::getInstance().lastFrameDrawCalls();
}

void FrameStats::report() const {
    Json::Value fields(Json::objectValue);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    fields["peak_rss_kb"] = static_cast<Json::Int64>(usage.ru_maxrss);
    fields["menu_frames"] = static_cast<Json::UInt64>(m_menuFrames);
    if (m_menuFrames > 0) {
        const double frames = static_cast<double>(m_menuFrames);
        fields["menu_cpu_ms_per_frame"] = m_menuCpuMs / frames;
        fields["menu_draw_calls_per_frame"] = static_cast<double>(m_menuDraws) / frames;
    }
    // The play screen: CPU ms and draw calls per frame while a move
    // animates and otherwise, and the longest frame (wall ms).
    for (const auto& [name, f] : {std::pair<const char*, const PlayFrames&>{"play", m_playFrames},
                                  {"move", m_moveFrames}}) {
        // Skipping an empty group avoids dividing by zero and leaves its fields out of the line.
        if (f.frames == 0) continue;
        const double frames = static_cast<double>(f.frames);
        fields[std::string(name) + "_frames"] = static_cast<Json::UInt64>(f.frames);
        fields[std::string(name) + "_cpu_ms_per_frame"] = f.cpuMs / frames;
        fields[std::string(name) + "_draw_calls_per_frame"] = static_cast<double>(f.draws) / frames;
    }
    if (m_playFrames.frames + m_moveFrames.frames > 0) {
        fields["play_longest_frame_ms"] = m_longestPlayFrameMs;
    }
    janggi::shell::trace("stats", fields);
}

double FrameStats::sinceStart() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start)
        .count();
}

}  // namespace janggi::desktop
