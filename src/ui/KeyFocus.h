// Keyboard reach of a layer's buttons: Tab, Right and Down move a focus to
// the next button of the active layer (top to bottom, left to right, then
// round again), Left and Up to the one before; Enter and Space press the
// focused button as a tap at its centre would, through the same click
// contract (sound, guards, handler). The focused button shows its pressed
// image and is drawn a little larger. Buttons of layers pushed onto this one are theirs, not this
// one's; buttons outside the design area (a closed slide's) are out of reach.
//
// One per VkLayer, which hands it its key releases while it is the active
// layer. Main thread only.
#pragma once

#include <vector>

#include "engine2d/scene/Event.h"

namespace e2d {
class Node;
}
class TouchSprite;

namespace ui {

class KeyFocus {
  public:
    explicit KeyFocus(e2d::Node* layer) : layer_(layer) {}
    ~KeyFocus();
    KeyFocus(const KeyFocus&) = delete;
    KeyFocus& operator=(const KeyFocus&) = delete;

    // True when the key was a focus key and was used (the caller stops it).
    bool handleKey(e2d::KeyCode key);
    // The buttons a keyboard can reach, in focus order.
    std::vector<TouchSprite*> buttons() const;
    TouchSprite* focused() const { return focused_; }
    void clear();

  private:
    void focus(TouchSprite* button);

    e2d::Node* layer_;
    TouchSprite* focused_ = nullptr;  // retained
    float scaleX_ = 1.0f;             // its own scale, given back when it loses the focus
    float scaleY_ = 1.0f;
};

}  // namespace ui
