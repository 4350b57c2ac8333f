// Sprites and buttons from sheet frames, the one way every screen makes them.
// A frame missing from the loaded sheets gives an empty sprite or an empty
// button (and a log line) instead of null, so a screen is always complete and
// a broken asset shows as a gap; nothing that takes a frame name returns null.
//
// Free functions; the nodes they make belong to the engine (reference
// counted) once added to a parent. Main thread only.
#pragma once

#include <string>

#include "engine2d/base/Geometry.h"
#include "engine2d/scene/Node.h"
#include "ui/TouchSprite.h"

namespace e2d {
class Sprite;
}  // namespace e2d

namespace ui {

e2d::Sprite* frameSprite(const std::string& frame);
// The same, added to `parent` at (x, y) and z-order `z`.
e2d::Sprite* addFrameSprite(e2d::Node* parent, const std::string& frame, float x, float y,
                            int z = 0);
inline e2d::Sprite* addFrameSprite(e2d::Node* parent, const std::string& frame, const e2d::Vec2& at,
                                   int z = 0) {
    return addFrameSprite(parent, frame, at.x, at.y, z);
}

// A button showing `frame`, with the automatic pressed image, added to
// `parent` at `at` and z-order `z`; taps go to `handler` of `target` (a null
// target: no handler). `tag` is given to the button when it is not the
// engine's invalid tag.
TouchSprite* frameButton(e2d::Node* parent, const char* frame, const e2d::Vec2& at,
                         e2d::Ref* target, SEL_ClickHandler handler,
                         int tag = e2d::Node::kInvalidTag, int z = 0);

}  // namespace ui
