// A side slide of the menu (the options slide from the right, the
// game-services panel from the left) as the finger drags it: the press
// remembers where and when it began, a move places the slide a third of the
// way behind the finger once it has gone far enough toward the hidden side,
// and the release says whether a quick swipe closes it or it springs back.
// Plain value; main thread.
#pragma once

#include <cstdint>

namespace menu {

class SlideDrag {
  public:
    enum class Side { Right, Left };  // the side the slide hides to

    static constexpr float kFollow = 0.3f;
    static constexpr float kFollowAfter = 21.0f;
    static constexpr float kCloseDistance = 70.0f;
    static constexpr std::int64_t kCloseWithinMs = 499;

    // shownX is the slide's x while open.
    SlideDrag(Side side, float shownX) : m_side(side), m_shownX(shownX) {}

    void press(float x, std::int64_t nowMs);
    // The slide's new x, or false when it stays where it is.
    bool move(float x, float& slideX);
    // True when the release closes the slide; otherwise it goes back to shownX.
    bool release(float x, std::int64_t nowMs);

    bool pressed() const { return m_pressed; }
    float shownX() const { return m_shownX; }

  private:
    Side m_side;
    float m_shownX;
    bool m_pressed = false;
    float m_pressX = 0.0f;
    std::int64_t m_pressMs = 0;
};

}  // namespace menu
