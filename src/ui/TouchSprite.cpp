/*
 * Turns touches into press, move and release reports for a click handler and keeps the fitting
 * image on show. The factories construct a button, run an init that adds the images as children,
 * and autorelease it. While the button is on screen its multi-touch listener is registered; a
 * press counts once the hit test, the state checks and the handler all agree. From then on one
 * finger id is followed until release, cancel or leaving the screen. The image setters and
 * setEnabled go through updateImagesVisibility, while a press switches images through selected and
 * unselected.
 */
#include "ui/TouchSprite.h"

#include "base/Log.h"
#include "engine2d/scene/Director.h"
#include "engine2d/widgets/GraySprite.h"
#include "ui/UiServices.h"
#include "ui/VkLayer.h"

namespace {

// A null name gives a null node, which initWithNormalSprite takes as "no such image".
e2d::Node* imageFromFile(const char* file) {
    return file != nullptr ? e2d::Sprite::create(file) : nullptr;
}

e2d::Node* imageFromFrame(const char* frame) {
    return frame != nullptr ? e2d::Sprite::createWithSpriteFrameName(frame) : nullptr;
}

}  // namespace

// The owner and position checks come before the event id, so a release outside is refused without
// a sound. A null owner skips the input check. For example, id 2 with inside true plays the sound
// and gives Perform, while id 2 with inside false gives Refuse.
ClickGuard guardClick(const VkLayer* owner, int eventId, bool inside, const char* sound) {
    if ((owner != nullptr && !owner->isInputEnabled()) || !inside) return ClickGuard::Refuse;
    if (eventId == CLICK_EVENT_BEGAN || eventId == CLICK_EVENT_MOVED) return ClickGuard::Track;
    if (eventId != CLICK_EVENT_ENDED) return ClickGuard::Refuse;
    if (sound != nullptr) ui::playSound(sound);
    return ClickGuard::Perform;
}

// [SECTION] Construction

TouchSprite* TouchSprite::create(const char* normal, const char* pressed, const char* disabled,
                                 e2d::Ref* target, SEL_ClickHandler handler) {
    auto* sprite = new TouchSprite();
    // Until init succeeds the object is not in the autorelease pool, so a failed one is deleted
    // directly; after autorelease a delete would free it twice.
    if (!sprite->initWithNormalImage(normal, pressed, disabled, target, handler)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

TouchSprite* TouchSprite::createWithSpriteFrameName(const char* normal, const char* pressed,
                                                    const char* disabled, e2d::Ref* target,
                                                    SEL_ClickHandler handler) {
    auto* sprite = new TouchSprite();
    if (!sprite->initWithNormalImageFrameName(normal, pressed, disabled, target, handler)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

TouchSprite* TouchSprite::createWithNodes(e2d::Node* normal, e2d::Node* pressed,
                                          e2d::Node* disabled, e2d::Ref* target,
                                          SEL_ClickHandler handler) {
    auto* sprite = new TouchSprite();
    if (!sprite->initWithNormalSprite(normal, pressed, disabled, target, handler)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// Creates the listeners but registers neither; the multi-touch one is added in onEnter. The
// lambdas hold a plain `this` and call virtual methods, so a subclass override receives the
// events, and the listeners must be out of the dispatcher before the button is gone.
TouchSprite::TouchSprite() {
    singleListener_ = e2d::EventListenerTouchOneByOne::create();
    singleListener_->setSwallowTouches(true);
    singleListener_->retain();
    singleListener_->onTouchBegan = [this](e2d::Touch* t, e2d::Event* e) {
        return onTouchBegan(t, e);
    };
    singleListener_->onTouchMoved = [this](e2d::Touch* t, e2d::Event* e) { onTouchMoved(t, e); };
    singleListener_->onTouchEnded = [this](e2d::Touch* t, e2d::Event* e) { onTouchEnded(t, e); };
    singleListener_->onTouchCancelled = [this](e2d::Touch* t, e2d::Event* e) {
        onTouchCancelled(t, e);
    };
    multiListener_ = e2d::EventListenerTouchAllAtOnce::create();
    // The button's own reference keeps the listener alive while it is not registered; the
    // destructor gives it back.
    multiListener_->retain();
    multiListener_->onTouchesBegan = [this](const auto& t, e2d::Event* e) { onTouchesBegan(t, e); };
    multiListener_->onTouchesMoved = [this](const auto& t, e2d::Event* e) { onTouchesMoved(t, e); };
    multiListener_->onTouchesEnded = [this](const auto& t, e2d::Event* e) { onTouchesEnded(t, e); };
    multiListener_->onTouchesCancelled = [this](const auto& t, e2d::Event* e) {
        onTouchesCancelled(t, e);
    };
}

TouchSprite::~TouchSprite() {
    // The director may already be gone at shutdown. peekInstance then gives null and there is no
    // dispatcher to remove from.
    if (auto* director = e2d::Director::peekInstance()) {
        director->getEventDispatcher().removeEventListener(multiListener_);
        director->getEventDispatcher().removeEventListener(singleListener_);
    }
    singleListener_->release();
    multiListener_->release();
}

bool TouchSprite::initWithNormalImage(const char* normal, const char* pressed, const char* disabled,
                                      e2d::Ref* target, SEL_ClickHandler handler) {
    // The file, frame name and node factories all end in initWithNormalSprite. It is virtual, so a
    // subclass that overrides it sees the images of whichever init was used.
    return initWithNormalSprite(imageFromFile(normal), imageFromFile(pressed),
                                imageFromFile(disabled), target, handler);
}

bool TouchSprite::initWithNormalImageFrameName(const char* normal, const char* pressed,
                                               const char* disabled, e2d::Ref* target,
                                               SEL_ClickHandler handler) {
    return initWithNormalSprite(imageFromFrame(normal), imageFromFrame(pressed),
                                imageFromFrame(disabled), target, handler);
}

// Only the normal image sets the content size, and with it the hit rectangle; pressed and disabled
// images of another size do not change where the button reacts.
bool TouchSprite::initWithNormalSprite(e2d::Node* normal, e2d::Node* pressed, e2d::Node* disabled,
                                       e2d::Ref* target, SEL_ClickHandler handler) {
    if (!Sprite::init()) return false;
    setCallBack(target, handler);
    if (normal != nullptr) {
        placeImage(normal, kNormalZ, kNormalTag);
        normal_ = normal;
        setContentSize(normal->getContentSize());
    }
    if (pressed != nullptr) {
        placeImage(pressed, kPressedZ, kPressedTag);
        pressed_ = pressed;
    }
    if (disabled != nullptr) {
        placeImage(disabled, kDisabledZ, kDisabledTag);
        disabled_ = disabled;
    }
    if (normal_ != nullptr) normal_->setVisible(true);
    if (pressed_ != nullptr) pressed_->setVisible(false);
    if (disabled_ != nullptr) disabled_->setVisible(false);
    // enabled_ starts out false, so this call gets past the early return in setEnabled and brings
    // the images in line through updateImagesVisibility.
    setEnabled(true);
    selected_ = false;
    return true;
}

// With anchor and position at (0, 0) the image's corner sits on the corner of the content
// rectangle, whatever the button's own anchor is. The class takes no reference of its own on the
// image and relies on the child list to keep it.
void TouchSprite::placeImage(e2d::Node* image, int z, int tag) {
    image->setAnchorPoint(e2d::Vec2(0.0f, 0.0f));
    image->setPosition(0.0f, 0.0f);
    addChild(image, z, tag);
}

// The target is stored without a retain, so it has to outlive the button or be cleared with a null
// target. Touch enable follows the target and overwrites an earlier setTouchEnable, so call that
// afterwards.
void TouchSprite::setCallBack(e2d::Ref* target, SEL_ClickHandler handler) {
    target_ = target;
    handler_ = handler;
    touchEnable_ = target != nullptr;
}

// [SECTION] Images

void TouchSprite::setNormalImage(e2d::Node* image) {
    // Setting the current image again must stop here, as the removal below would take out the very
    // node being set.
    if (image == normal_) return;
    if (normal_ != nullptr) removeChild(normal_, true);
    normal_ = image;
    // A null image leaves the content size alone, so the button keeps reacting in the old
    // rectangle.
    if (image != nullptr) {
        placeImage(image, kNormalZ, kNormalTag);
        setContentSize(image->getContentSize());
    }
    updateImagesVisibility();
}

// A node cannot be the normal and the pressed image at once, so the normal one is turned away. The
// final update hides the pressed image; if it is replaced during a press, it shows at the next
// move inside.
void TouchSprite::setSelectedImage(e2d::Node* image) {
    if (image == normal_ || image == pressed_) return;
    if (image != nullptr) placeImage(image, kPressedZ, kPressedTag);
    if (pressed_ != nullptr) removeChild(pressed_, true);
    pressed_ = image;
    updateImagesVisibility();
}

void TouchSprite::setDisabledImage(e2d::Node* image) {
    if (image == normal_ || image == disabled_) return;
    if (image != nullptr) placeImage(image, kDisabledZ, kDisabledTag);
    if (disabled_ != nullptr) removeChild(disabled_, true);
    disabled_ = image;
    updateImagesVisibility();
}

void TouchSprite::setSelectedImageAutoCreate() {
    auto* normal = dynamic_cast<e2d::Sprite*>(normal_);
    // The copy needs a sprite frame, so a normal image that is no Sprite, or none at all, leaves
    // the pressed image as it was.
    if (normal == nullptr) return;
    auto* image = e2d::Sprite::createWithSpriteFrame(normal->getSpriteFrame());
    if (image == nullptr) return;
    const e2d::Size size = normal->getContentSize();
    // One unit comes off each axis: a 100 x 60 image is scaled by 99 / 100 and 59 / 60. The check
    // keeps an empty image from dividing by zero.
    if (size.width > 0.0f && size.height > 0.0f) {
        image->setScale((size.width - 1.0f) / size.width, (size.height - 1.0f) / size.height);
    }
    image->setOpacity(230);
    image->setColor(e2d::Color3B{196, 196, 196});
    // Going through the setter gives the copy its z order and tag and hides it until a press.
    setSelectedImage(image);
}

void TouchSprite::setDisabledImageAutoCreate() {
    auto* normal = dynamic_cast<e2d::Sprite*>(normal_);
    if (normal == nullptr) return;
    auto* image = e2d::Sprite::createWithSpriteFrame(normal->getSpriteFrame());
    if (image == nullptr) return;
    vkutils::graySprite(image);
    setDisabledImage(image);
}

// The normal image gives way only when the button is disabled and has a disabled image; a disabled
// button without one keeps its normal look. The pressed image is hidden in either case, so calling
// this during a press ends the pressed look.
void TouchSprite::updateImagesVisibility() {
    const bool showDisabled = !enabled_ && disabled_ != nullptr;
    if (normal_ != nullptr) normal_->setVisible(!showDisabled);
    if (pressed_ != nullptr) pressed_->setVisible(false);
    if (disabled_ != nullptr) disabled_->setVisible(showDisabled);
}

void TouchSprite::selected() {
    selected_ = true;
    if (normal_ == nullptr) return;
    if (disabled_ != nullptr) disabled_->setVisible(false);
    if (pressed_ != nullptr) {
        normal_->setVisible(false);
        pressed_->setVisible(true);
    } else {
        // Without a pressed image the normal one stays, so the button never goes blank during a
        // press.
        normal_->setVisible(true);
    }
}

void TouchSprite::unselected() {
    selected_ = false;
    // A button disabled during its press must return to the disabled look, not to the normal one.
    if (!enabled_) {
        updateImagesVisibility();
        return;
    }
    if (normal_ != nullptr) normal_->setVisible(true);
    if (pressed_ != nullptr) pressed_->setVisible(false);
    if (disabled_ != nullptr) disabled_->setVisible(false);
}

void TouchSprite::setEnabled(bool enabled) {
    // Enabling a button that is already enabled must not touch the images, or it would drop the
    // pressed look during a press.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    updateImagesVisibility();
}

void TouchSprite::setVisible(bool visible) {
    Sprite::setVisible(visible);
    for (e2d::Node* image : {normal_, pressed_, disabled_}) {
        if (image != nullptr) image->setVisible(visible);
    }
    // The loop gives every image the same flag, so the one to show has to be chosen again. This
    // happens on hiding too; what hides the images then is the sprite's own flag.
    updateImagesVisibility();
}

// Overwrites the images' own opacity as well: a pressed copy made with 230 has 90 after
// setOpacity(90).
void TouchSprite::setOpacity(std::uint8_t opacity) {
    Sprite::setOpacity(opacity);
    for (e2d::Node* image : {normal_, pressed_, disabled_}) {
        if (image != nullptr) image->setOpacity(opacity);
    }
}

void TouchSprite::setColor(const e2d::Color3B& color) {
    Sprite::setColor(color);
    for (e2d::Node* image : {normal_, pressed_, disabled_}) {
        if (image != nullptr) image->setColor(color);
    }
}

// [SECTION] Hit testing

e2d::Rect TouchSprite::rect() const {
    // The rectangle is relative to the anchor point. A 100 x 60 button with anchor (1, 0) covers x
    // from -100 to 0 and y from 0 to 60.
    const e2d::Size size = getContentSize();
    const e2d::Vec2 anchor = getAnchorPoint();
    return {-anchor.x * size.width, -anchor.y * size.height, size.width, size.height};
}

bool TouchSprite::containsTouchLocation(const e2d::Touch* touch) const {
    return rect().containsPoint(convertTouchToNodeSpaceAR(touch));
}

// The walk starts at the node itself, and a null node counts as visible.
bool TouchSprite::getIsParentVisible(const e2d::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// Asked again at each move and at the release, so a button disabled or hidden during a press stops
// reporting.
bool TouchSprite::acceptsTouches() const {
    return touchEnable_ && enabled_ && isVisible() && getIsParentVisible(this);
}

// Passes on eventId_, so the caller has to set it first. A missing target or handler answers
// false, which refuses a press.
bool TouchSprite::callHandler(e2d::Touch* touch, bool inside) {
    if (target_ == nullptr || handler_ == nullptr) return false;
    return (target_->*handler_)(this, touch, static_cast<tagCLICK_EVENT_ID>(eventId_), getTag(),
                                inside);
}

// [SECTION] Touch dispatch

void TouchSprite::onEnter() {
    Sprite::onEnter();
    e2d::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        multiListener_, this);
    // A press from an earlier time on screen must not go on here.
    tracking_ = false;
}

void TouchSprite::onExit() {
    auto& dispatcher = e2d::Director::getInstance().getEventDispatcher();
    dispatcher.removeEventListener(multiListener_);
    dispatcher.removeEventListener(singleListener_);
    Sprite::onExit();
    tracking_ = false;
}

e2d::Touch* TouchSprite::trackedTouch(const std::vector<e2d::Touch*>& touches) const {
    for (e2d::Touch* touch : touches) {
        // Touches are matched by id, since one event can carry several fingers.
        if (touch->getID() == trackedId_) return touch;
    }
    return nullptr;
}

void TouchSprite::onTouchesBegan(const std::vector<e2d::Touch*>& touches, e2d::Event* event) {
    if (!multiListener_->isEnabled() || touches.empty()) return;
    // The handler may remove this sprite from the screen.
    e2d::RefGuard<TouchSprite> keep(this);
    eventId_ = CLICK_EVENT_BEGAN;
    // Only the first touch of the event can start a press.
    e2d::Touch* touch = touches.front();
    if (!containsTouchLocation(touch) || !acceptsTouches()) return;
    // The handler is asked before anything changes, so a refused press leaves image and tracking
    // alone and the event goes on to nodes below.
    if (!callHandler(touch, true)) return;
    selected();
    tracking_ = true;
    trackedId_ = touch->getID();
    event->stopPropagation();
}

void TouchSprite::onTouchesMoved(const std::vector<e2d::Touch*>& touches, e2d::Event* event) {
    if (!tracking_) return;
    e2d::Touch* touch = trackedTouch(touches);
    if (touch == nullptr) return;
    e2d::RefGuard<TouchSprite> keep(this);
    eventId_ = CLICK_EVENT_MOVED;
    const bool inside = containsTouchLocation(touch);
    if (inside) {
        selected();
    } else {
        event->stopPropagation();
        unselected();
    }
    // The handler's answer decides only whether an inside move goes further; false does not end
    // the tracking. An outside move was already stopped above.
    if (acceptsTouches() && callHandler(touch, inside)) event->stopPropagation();
}

void TouchSprite::onTouchesEnded(const std::vector<e2d::Touch*>& touches, e2d::Event* event) {
    if (!tracking_) return;
    e2d::Touch* touch = trackedTouch(touches);
    if (touch == nullptr) return;
    e2d::RefGuard<TouchSprite> keep(this);
    eventId_ = CLICK_EVENT_ENDED;
    const bool inside = containsTouchLocation(touch);
    if (!inside) event->stopPropagation();
    // Lifting the finger always ends the press, even when the sprite was
    // disabled or hidden meanwhile (its handler is then not told).
    tracking_ = false;
    // The images are back before the handler runs, so it finds the button released and may change
    // the images without this undoing it.
    unselected();
    if (acceptsTouches() && callHandler(touch, inside)) event->stopPropagation();
}

// The handler is not told of a cancel, so one that accepted a press cannot count on hearing its
// end.
void TouchSprite::onTouchesCancelled(const std::vector<e2d::Touch*>&, e2d::Event*) {
    unselected();
    tracking_ = false;
}

bool TouchSprite::onTouchBegan(e2d::Touch* touch, e2d::Event*) {
    eventId_ = CLICK_EVENT_BEGAN;
    if (!containsTouchLocation(touch) || !acceptsTouches()) return false;
    if (!callHandler(touch, true)) return false;
    selected();
    return true;
}

void TouchSprite::onTouchMoved(e2d::Touch* touch, e2d::Event*) {
    eventId_ = CLICK_EVENT_MOVED;
    const bool inside = containsTouchLocation(touch);
    if (inside) {
        selected();
    } else {
        unselected();
    }
    if (acceptsTouches()) callHandler(touch, inside);
}

void TouchSprite::onTouchEnded(e2d::Touch* touch, e2d::Event*) {
    eventId_ = CLICK_EVENT_ENDED;
    unselected();
    if (acceptsTouches()) callHandler(touch, containsTouchLocation(touch));
}

void TouchSprite::onTouchCancelled(e2d::Touch*, e2d::Event*) { unselected(); }

void TouchSprite::touchDelegateRetain() { retain(); }

void TouchSprite::touchDelegateRelease() { release(); }
