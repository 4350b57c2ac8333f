// Shared pieces of the UI toolkit's tests: sheet frames made in memory under
// the names the toolkit asks for, a click handler that records what it was
// told, and the design-space taps.
#pragma once

#include <string>
#include <vector>

#include "engine2d/scene/Director.h"
#include "engine2d/scene/EngineTestSupport.h"
#include "engine2d/scene/SpriteFrameCache.h"
#include "ui/TouchSprite.h"
#include "ui/VkLayer.h"

namespace uitest {

// Registers a frame of a solid w x h texture under name.
inline e2d::SpriteFrame* addFrame(const std::string& name, int w, int h, std::uint8_t shade = 255) {
    e2d::Texture2D* texture = e2d::testing::solidTexture(w, h, shade, shade, shade);
    auto* frame = e2d::SpriteFrame::createWithTexture(
        texture, e2d::Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)));
    e2d::SpriteFrameCache::getInstance().addSpriteFrame(frame, name);
    return frame;
}

struct Click {
    int eventId;
    int tag;
    bool inside;
    bool operator==(const Click&) const = default;
};

// A screen layer whose buttons follow the guarded click contract, or, with
// `raw`, a handler that answers `answer` to everything.
class ClickLayer : public VkLayer {
  public:
    static ClickLayer* create() {
        auto* layer = new ClickLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool onClick_Guarded(TouchSprite* sender, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                         bool inside) {
        lastSender = sender;
        clicks.push_back({id, tag, inside});
        switch (guardClick(this, id, inside)) {
            case ClickGuard::Refuse:
                return false;
            case ClickGuard::Track:
                return true;
            case ClickGuard::Perform:
                ++performed;
                return true;
        }
        return false;
    }
    bool onClick_Raw(TouchSprite* sender, e2d::Touch*, tagCLICK_EVENT_ID id, int tag, bool inside) {
        lastSender = sender;
        clicks.push_back({id, tag, inside});
        return answer;
    }
    std::vector<Click> clicks;
    TouchSprite* lastSender = nullptr;
    int performed = 0;
    bool answer = true;
};

inline e2d::GLView& view() { return *e2d::Director::getInstance().getOpenGLView(); }
inline void press(float x, float y, int finger = 1) { view().touchBeganAt(finger, {x, y}); }
inline void move(float x, float y, int finger = 1) { view().touchMovedAt(finger, {x, y}); }
inline void release(float x, float y, int finger = 1) { view().touchEndedAt(finger, {x, y}); }
inline void tap(float x, float y, int finger = 1) {
    press(x, y, finger);
    release(x, y, finger);
}

}  // namespace uitest
