/*
 * Turns a press, its moves and its release into slide positions and a close decision; without a
 * press, move and release answer false.
 */
#include "menu/SlideDrag.h"

namespace menu {

void SlideDrag::press(float x, std::int64_t nowMs) {
    m_pressed = true;
    m_pressX = x;
    m_pressMs = nowMs;
}

bool SlideDrag::move(float x, float& slideX) {
    if (!m_pressed) return false;
    const float d = (x - m_pressX) * kFollow;
    // The threshold applies to the scaled distance, so the finger travels about 70 units (70 x 0.3
    // = 21) first.
    if (m_side == Side::Right ? d > kFollowAfter : d < -kFollowAfter) {
        slideX = m_shownX + d;
        return true;
    }
    return false;
}

bool SlideDrag::release(float x, std::int64_t nowMs) {
    if (!m_pressed) return false;
    m_pressed = false;
    const float moved = m_side == Side::Right ? x - m_pressX : m_pressX - x;
    return moved > kCloseDistance && nowMs - m_pressMs <= kCloseWithinMs;
}

}  // namespace menu
