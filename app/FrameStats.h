// What the trace reports about the program itself: when the first frame was
// drawn and the menu became interactive (wall-clock ms since start), the main
// thread's CPU time and draw calls per frame while the menu and the play
// screen run, the play screen's long frames, and the peak memory at the end.
// Main thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace janggi::desktop {

class FrameStats {
  public:
    // A play-screen frame longer than this is traced on its own.
    static constexpr double kLongFrameMs = 50.0;
    explicit FrameStats(std::chrono::steady_clock::time_point start) : m_start(start) {}

    // Around each frame the director draws.
    void beforeFrame();
    void afterFrame();
    // The "stats" trace line.
    void report() const;

  private:
    double sinceStart() const;
    struct PlayFrames {
        std::uint64_t frames = 0;
        double cpuMs = 0.0;
        std::uint64_t draws = 0;
    };
    std::chrono::steady_clock::time_point m_start;
    double m_cpuBefore = 0.0;
    PlayFrames m_playFrames;
    PlayFrames m_moveFrames;
    double m_lastWall = 0.0;
    double m_longestPlayFrameMs = 0.0;
    bool m_firstFrame = false;
    std::size_t m_menuFrames = 0;
    double m_menuCpuMs = 0.0;
    std::size_t m_menuDraws = 0;
};

}  // namespace janggi::desktop
