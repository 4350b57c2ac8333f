// A button: a sprite that shows one of three images (normal, pressed,
// disabled), follows one finger from press to release and reports each step
// to a click handler of the screen that made it.
//
// The click contract every screen relies on:
// - handler(sender, touch, event id, tag, inside) -> bool, a member function
//   of any engine object (`click_selector(MenuScene::onClick_Start)`); a null
//   target means no handler.
// - CLICK_EVENT_BEGAN when a finger goes down inside the sprite (inside is
//   true); returning false refuses the press: nothing is tracked and the
//   touch goes on to the nodes below.
// - CLICK_EVENT_MOVED while the tracked finger moves, inside or outside; the
//   pressed image shows only while inside.
// - CLICK_EVENT_ENDED when it is lifted, inside or outside.
// Presses are refused while touch is not enabled (no handler), the sprite is
// disabled, or it or any ancestor is hidden. The sprite's own listener is not
// switched by the layer stack, so every handler starts with `guardClick`.
//
// Images are children: normal at z -30 tag 10, pressed at z -20 tag 20,
// disabled at z -10 tag 30, anchor (0, 0). The content size is the normal
// image's; hit testing uses that rectangle placed by the sprite's anchor.
//
// Reference counted; main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine2d/scene/EventListener.h"
#include "engine2d/scene/Sprite.h"

class TouchSprite;
class VkLayer;

enum tagCLICK_EVENT_ID {
    CLICK_EVENT_BEGAN = 0,
    CLICK_EVENT_MOVED = 1,
    CLICK_EVENT_ENDED = 2,
};

using SEL_ClickHandler = bool (e2d::Ref::*)(TouchSprite* sender, e2d::Touch* touch,
                                            tagCLICK_EVENT_ID eventId, int tag, bool inside);
#define click_selector(_SELECTOR) static_cast<SEL_ClickHandler>(&_SELECTOR)

// What a click handler does with a step, after the modality guard.
enum class ClickGuard {
    Refuse,   // return false
    Track,    // return true (press accepted, keep tracking)
    Perform,  // the button was released inside: act, then return true
};
// The guard every click handler starts with: refuse while the owner layer's
// input is disabled (a modal layer covers it) or the touch is outside; track
// began and moved; on ended play `sound` ("BTN_CLICK", "POP_WARN" for
// confirmations, null for none) and perform.
ClickGuard guardClick(const VkLayer* owner, int eventId, bool inside,
                      const char* sound = "BTN_CLICK");

// The first statement of a click handler of `this` layer whose arguments are
// named `id` and `inside`: returns from the handler unless it is to act.
#define CLICK_GUARD(sound)                         \
    switch (guardClick(this, id, inside, sound)) { \
        case ClickGuard::Refuse:                   \
            return false;                          \
        case ClickGuard::Track:                    \
            return true;                           \
        case ClickGuard::Perform:                  \
            break;                                 \
    }

class TouchSprite : public e2d::Sprite {
  public:
    static constexpr int kNormalTag = 10;
    static constexpr int kPressedTag = 20;
    static constexpr int kDisabledTag = 30;
    static constexpr int kNormalZ = -30;
    static constexpr int kPressedZ = -20;
    static constexpr int kDisabledZ = -10;

    // Image files; a null name means no such image.
    static TouchSprite* create(const char* normal, const char* pressed, const char* disabled,
                               e2d::Ref* target, SEL_ClickHandler handler);
    // Frames of loaded sheets; a null name means no such image.
    static TouchSprite* createWithSpriteFrameName(const char* normal, const char* pressed,
                                                  const char* disabled, e2d::Ref* target,
                                                  SEL_ClickHandler handler);
    // Ready-made image nodes (any may be null).
    static TouchSprite* createWithNodes(e2d::Node* normal, e2d::Node* pressed, e2d::Node* disabled,
                                        e2d::Ref* target, SEL_ClickHandler handler);
    bool initWithNormalImage(const char* normal, const char* pressed, const char* disabled,
                             e2d::Ref* target, SEL_ClickHandler handler);
    bool initWithNormalImageFrameName(const char* normal, const char* pressed, const char* disabled,
                                      e2d::Ref* target, SEL_ClickHandler handler);
    virtual bool initWithNormalSprite(e2d::Node* normal, e2d::Node* pressed, e2d::Node* disabled,
                                      e2d::Ref* target, SEL_ClickHandler handler);

    void setCallBack(e2d::Ref* target, SEL_ClickHandler handler);
    void setTouchEnable(bool enable) { touchEnable_ = enable; }
    bool getTouchEnable() const { return touchEnable_; }
    // The id of the step being reported (a tagCLICK_EVENT_ID).
    int getCurrentEventId() const { return eventId_; }
    bool isTracking() const { return tracking_; }

    virtual void setNormalImage(e2d::Node* image);
    void setSelectedImage(e2d::Node* image);
    void setDisabledImage(e2d::Node* image);
    e2d::Node* getNormalImage() const { return normal_; }
    e2d::Node* getSelectedImage() const { return pressed_; }
    e2d::Node* getDisabledImage() const { return disabled_; }
    // A pressed (disabled) image made from the normal one.
    virtual void setSelectedImageAutoCreate();
    virtual void setDisabledImageAutoCreate();

    void setVisible(bool visible) override;
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const e2d::Color3B& color) override;
    void onEnter() override;
    void onExit() override;

    bool containsTouchLocation(const e2d::Touch* touch) const;
    e2d::Rect rect() const;
    // True when the node and every ancestor are visible.
    static bool getIsParentVisible(const e2d::Node* node);

    // Single-touch path (the listener exists but is never registered).
    virtual bool onTouchBegan(e2d::Touch* touch, e2d::Event* event);
    virtual void onTouchMoved(e2d::Touch* touch, e2d::Event* event);
    virtual void onTouchEnded(e2d::Touch* touch, e2d::Event* event);
    virtual void onTouchCancelled(e2d::Touch* touch, e2d::Event* event);
    // Multi-touch path, the one used on screen.
    virtual void onTouchesBegan(const std::vector<e2d::Touch*>& touches, e2d::Event* event);
    virtual void onTouchesMoved(const std::vector<e2d::Touch*>& touches, e2d::Event* event);
    virtual void onTouchesEnded(const std::vector<e2d::Touch*>& touches, e2d::Event* event);
    virtual void onTouchesCancelled(const std::vector<e2d::Touch*>& touches, e2d::Event* event);
    virtual void touchDelegateRetain();
    virtual void touchDelegateRelease();
    virtual void selected();
    virtual void unselected();
    virtual bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return enabled_; }
    virtual void updateImagesVisibility();

    e2d::EventListenerTouchAllAtOnce* getTouchListener() const { return multiListener_; }

  protected:
    TouchSprite();
    ~TouchSprite() override;

    // Touch enable, enabled, visible and every ancestor visible.
    bool acceptsTouches() const;
    bool callHandler(e2d::Touch* touch, bool inside);
    // The tracked finger among an event's touches, or null.
    e2d::Touch* trackedTouch(const std::vector<e2d::Touch*>& touches) const;
    void placeImage(e2d::Node* image, int z, int tag);

  private:
    int eventId_ = CLICK_EVENT_BEGAN;
    e2d::EventListenerTouchOneByOne* singleListener_ = nullptr;
    e2d::EventListenerTouchAllAtOnce* multiListener_ = nullptr;
    bool touchEnable_ = false;
    bool selected_ = false;
    bool enabled_ = false;
    e2d::Ref* target_ = nullptr;
    SEL_ClickHandler handler_ = nullptr;
    e2d::Node* normal_ = nullptr;
    e2d::Node* pressed_ = nullptr;
    e2d::Node* disabled_ = nullptr;
    bool tracking_ = false;
    int trackedId_ = -1;
};
