// What the play screen's units build their nodes with: where a button's taps
// go, the touch-swallowing backdrops of the modal panels, the number labels
// and the grade images.
#pragma once

#include <cstdint>
#include <string>

#include "engine2d/base/Geometry.h"
#include "ui/TouchSprite.h"

namespace e2d {
class Label;
class Node;
}  // namespace e2d

namespace play {

// A click handler of the screen that owns a unit (a null target: the button
// takes no taps). Units never handle taps themselves: the screen guards them
// by its own input state and forwards them.
struct ClickTarget {
    e2d::Ref* target = nullptr;
    SEL_ClickHandler handler = nullptr;
};

// A frame button (ui::frameButton) added to `parent` at `at`; with
// `greyWhenDisabled`, the automatic disabled image too.
TouchSprite* addButton(e2d::Node* parent, const char* frame, const e2d::Vec2& at,
                       const ClickTarget& click, int tag = -1, bool greyWhenDisabled = false);

// A black backdrop of `opacity` over the whole design area, whatever the
// layer's shift, under everything else of `parent` (z -1); `swallow` takes
// every touch inside it so nothing below reacts.
TouchSprite* addBackdrop(e2d::Node* parent, std::uint8_t opacity, const ClickTarget& swallow);

// A label in the number font ("fonts/num1.fnt") added to `parent`; null when
// the font cannot be loaded.
e2d::Label* addNumberLabel(e2d::Node* parent, const char* text, const e2d::Vec2& at, float scale,
                           int z);

// The image of grade 0..17 (clamped): "common/grade_img_%02d.webp".
std::string gradeFrame(int grade);

// The dimmed opacity of the modal backdrops.
inline constexpr std::uint8_t kDimmed = 196;

}  // namespace play
