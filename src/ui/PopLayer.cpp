/*
 * Builds a popup from a backdrop, a panel, a close button and a message, and runs callbacks when a
 * tap or key ends it. init() makes the parts and setPopSize() lays them out; the consent look
 * swaps the panel afterwards. Each added button stores its callback in the slot of its kind and
 * sends its taps to that slot's handler, so control runs from tap to callback to close(). Closing
 * asks the parent layer for a later removal and marks the popup; one that leaves without that mark
 * runs its dismiss callback instead.
 */
#include "ui/PopLayer.h"

#include <algorithm>

#include "base/Log.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/SpriteFrameCache.h"
#include "engine2d/widgets/Scale9Sprite.h"
#include "ui/UiServices.h"

namespace {

constexpr const char* kPanelFrame = "nopolygon/popup_panel.webp";
// Only this 2 by 2 piece in the middle stretches both ways; the corners keep their size when the
// panel is resized.
constexpr e2d::Rect kPanelCapInsets{291.0f, 205.0f, 2.0f, 2.0f};
constexpr e2d::Vec2 kPanelPosition{360.0f, 640.0f};
constexpr const char* kCloseFrame = "common/btn_close.webp";
constexpr const char* kConsentPanelFrame = "gdpr/board.webp";
constexpr const char* kConsentCloseFrame = "gdpr/bt_close.webp";
constexpr e2d::Vec2 kConsentClosePosition{585.0f, 580.0f};
constexpr float kCloseInset = 54.0f;
constexpr float kMessageFontSize = 28.0f;
constexpr std::uint8_t kBackdropOpacity = 196;
// The game's panel is dark wood; its lettering is cream, and so is the message.
constexpr e2d::Color4B kMessageColor{246, 236, 220, 255};

// The pressed image a popup makes for its buttons.
void dressPressedCopy(e2d::Node* pressed, const e2d::Node* normal) {
    const float w = normal->getContentSize().width;
    // One unit narrower than the normal image: a width of 100 gives a scale of 0.99. The check
    // avoids dividing by zero for an image without width.
    if (w > 0.0f) pressed->setScale((w - 1.0f) / w);
    pressed->setOpacity(200);
    pressed->setColor(e2d::Color3B{200, 200, 200});
}

}  // namespace

PopLayer* PopLayer::create() {
    auto* popup = new PopLayer();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    // Handed to the autorelease pool only after init() succeeded; a failed popup is deleted
    // directly and must not be released a second time. The caller has to add the popup to a parent
    // to keep it.
    popup->autorelease();
    return popup;
}

e2d::Scene* PopLayer::scene() {
    e2d::Scene* scene = e2d::Scene::create();
    // The scene is returned even when the popup cannot be made; it is then empty.
    if (PopLayer* popup = create()) scene->addChild(popup);
    return scene;
}

PopLayer* PopLayer::createConsent() {
    auto* popup = new PopLayer();
    // The order matters: initConsent() reworks the panel and close button that init() has made.
    if (!popup->init() || !popup->initConsent()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool PopLayer::initConsent() {
    auto* board = e2d::Scale9Sprite::createWithSpriteFrameName(kConsentPanelFrame);
    // Tested before anything is moved. Without the board there is no consent popup at all, while
    // an ordinary popup goes on without its panel frame.
    if (board == nullptr) return false;
    // The new panel takes over the old one's children (close button, message).
    const e2d::Size size = board->getOriginalSize();
    board->setPosition(kPanelPosition);
    // A copy of the list, since removeChild() changes the panel's own list during the loop.
    std::vector<e2d::Node*> children = panel_->getChildren();
    for (e2d::Node* child : children) {
        // Between the two parents nobody else may hold the child, so this reference keeps it alive
        // until the board has it.
        child->retain();
        panel_->removeChild(child, false);
        board->addChild(child, child->getLocalZOrder());
        child->release();
    }
    // Only now that it is empty: closeButton_ and label_ would otherwise go away with the old
    // panel.
    removeChild(panel_, true);
    panel_ = board;
    addChild(panel_, 1);
    // A missing close image is no failure; the ordinary one stays.
    if (auto* image = e2d::Sprite::createWithSpriteFrameName(kConsentCloseFrame)) {
        closeButton_->setNormalImage(image);
        closeButton_->setSelectedImageAutoCreate();
    }
    // Set before setPopSize(), which reads it to place the close button.
    consentLook_ = true;
    setPopSize(size.width, size.height);
    return true;
}

// Reaches a popup that never got to onExit(). One that already ran its dismiss callback there is
// stopped by dismissed_.
PopLayer::~PopLayer() { dismissIfNeverClosed(); }

// panel_ and closeButton_ must exist before the setPopSize() at the end, which uses them
// unchecked. label_ may stay null, so the message methods test it.
bool PopLayer::init() {
    if (!VkLayer::init()) return false;
    setInputEnabled(true);

    auto& director = e2d::Director::getInstance();
    const e2d::Size visible = director.getVisibleSize();
    const e2d::Vec2 origin = director.getVisibleOrigin();
    const auto& services = ui::uiServices();
    auto* backdrop =
        e2d::LayerColor::create(e2d::Color4B{0, 0, 0, kBackdropOpacity}, 720.0f, 1280.0f);
    // With the anchor in the middle, the position below is the backdrop's centre and scaling grows
    // it evenly to all sides.
    backdrop->setIgnoreAnchorPointForPosition(false);
    backdrop->setAnchorPoint(e2d::Vec2(0.5f, 0.5f));
    backdrop->setPosition(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f);
    // Scales by the inverse: an fx of 0.8 makes the backdrop 1.25 times as wide, 900 instead of
    // 720. Values of zero or less leave it unscaled.
    if (services.fx > 0.0f && services.fy > 0.0f) {
        backdrop->setScale(1.0f / services.fx, 1.0f / services.fy);
    }
    addChild(backdrop, 0);

    if (auto* panel = e2d::Scale9Sprite::createWithSpriteFrameName(kPanelFrame, kPanelCapInsets)) {
        panel_ = panel;
    } else {
        // Without the launch sheet the popup still works, only unframed.
        JLOG_WARN("ui", "popup panel frame %s is missing", kPanelFrame);
        panel_ = e2d::Node::create();
        // Makes kPanelPosition the centre of the plain node.
        panel_->setAnchorPoint(e2d::Vec2(0.5f, 0.5f));
    }
    panel_->setPosition(kPanelPosition);
    addChild(panel_, 1);

    closeButton_ = TouchSprite::createWithSpriteFrameName(kCloseFrame, nullptr, nullptr, this,
                                                          click_selector(PopLayer::onClick_Close));
    // Anchored at its lower left corner, so setPopSize() places that corner and not the centre.
    closeButton_->setAnchorPoint(e2d::Vec2(0.0f, 0.0f));
    closeButton_->setSelectedImageAutoCreate();
    panel_->addChild(closeButton_, kCloseZ);

    label_ =
        e2d::Label::createWithSystemFont("", "", kMessageFontSize, e2d::Size(),
                                         e2d::TextHAlignment::CENTER, e2d::TextVAlignment::CENTER);
    if (label_ != nullptr) {
        label_->setTextColor(kMessageColor);
        panel_->addChild(label_, kMessageZ);
    } else {
        JLOG_WARN("ui", "popup message font cannot be loaded");
    }

    setPopSize(kDefaultWidth, kDefaultHeight);
    return true;
}

// [SECTION] Panel and message

void PopLayer::setPopSize(float width, float height) {
    // Kept because message and background positions are worked out later as fractions of this
    // size.
    width_ = width;
    height_ = height;
    panel_->setContentSize(e2d::Size(width, height));
    // The ordinary close button follows the top right corner: for 600 by 400 it goes to (546,
    // 346). In the consent look it stays at a fixed spot whatever the size.
    closeButton_->setPosition(consentLook_ ? kConsentClosePosition
                                           : e2d::Vec2(width - kCloseInset, height - kCloseInset));
    if (label_ != nullptr) {
        // Puts the message 40 above the middle and makes it 110 narrower than the panel, 490 for a
        // width of 600. This overwrites an earlier setMessageDimension() or setMessagePositionX()
        // and Y, so call those afterwards.
        label_->setPosition(width / 2.0f, height / 2.0f + 40.0f);
        label_->setDimensions(width - 110.0f, 0.0f);
    }
}

void PopLayer::setMessage(const std::string& text) {
    if (label_ != nullptr) label_->setString(text);
}

void PopLayer::setMessageKey(const std::string& key) {
    // The key is remembered beside the text; setMessage() alone changes the text and leaves the
    // key.
    messageKey_ = key;
    setMessage(ui::getDisplayString(key));
}

std::string PopLayer::getMessage() const {
    return label_ != nullptr ? label_->getString() : std::string();
}

void PopLayer::setMessageColor(const e2d::Color3B& color) {
    if (label_ != nullptr) label_->setTextColor(e2d::Color4B{color.r, color.g, color.b, 255});
}

void PopLayer::setMessageDimension(float width, float height) {
    if (label_ != nullptr) label_->setDimensions(width, height);
}

void PopLayer::setMessagePositionX(float t) {
    if (label_ == nullptr) return;
    // Maps 0 to 1 onto 49 up to 21 short of the right edge: in a width of 600, 0 gives 49, 0.5
    // gives 314 and 1 gives 579. Values outside are clamped.
    label_->setPositionX(49.0f + std::clamp(t, 0.0f, 1.0f) * (width_ - 70.0f));
}

void PopLayer::setMessagePositionY(float t) {
    if (label_ == nullptr) return;
    // The same mapping for the height, from the bottom: 400 gives 49 to 379.
    label_->setPositionY(49.0f + std::clamp(t, 0.0f, 1.0f) * (height_ - 70.0f));
}

void PopLayer::setMessageLabel(e2d::Label* label) {
    // Without this, passing the current label would remove it from the panel, and perhaps free it,
    // before adding it again. Null takes the message away, and later message calls then do
    // nothing.
    if (label == label_) return;
    if (label_ != nullptr) panel_->removeChild(label_, true);
    label_ = label;
    if (label_ != nullptr) panel_->addChild(label_, kMessageZ);
}

// This also changes the Back key, which runs the Ok callback instead of the hide callback while
// the close button is hidden.
void PopLayer::hide_Back_Btn() { closeButton_->setVisible(false); }

// setVisible(false) would hide the buttons and the message too, as they are children of the panel.
void PopLayer::hide_Back_Img() { panel_->setOpacity(0); }

void PopLayer::setBackground(e2d::Node* sprite, float fx, float fy) {
    if (sprite == nullptr) return;
    // Fractions of the current size, so 0.5 and 0.5 is the middle. A later setPopSize() does not
    // move the sprite.
    sprite->setPosition(width_ * fx, height_ * fy);
    panel_->addChild(sprite, kBackgroundZ);
}

// [SECTION] Buttons

TouchSprite* PopLayer::addButton(Which which, e2d::Node* normal, e2d::Node* pressed, float x,
                                 float y, e2d::Ref* target, SEL_CallFunc fn) {
    // Starts out as the Ok case, so that branch below only stores its callback. A kind has one
    // slot: a second button of the same kind replaces the callback for both.
    SEL_ClickHandler handler = click_selector(PopLayer::onClick_Ok);
    int z = kOkZ;
    switch (which) {
        case Which::Yes:
            yes_ = {target, fn};
            handler = click_selector(PopLayer::onClick_Yes);
            z = kYesZ;
            break;
        case Which::No:
            no_ = {target, fn};
            handler = click_selector(PopLayer::onClick_No);
            z = kNoZ;
            break;
        case Which::Ok:
            ok_ = {target, fn};
            break;
        case Which::Extra:
            extra_ = {target, fn};
            handler = click_selector(PopLayer::onClick_Extra);
            z = kExtraZ;
            break;
    }
    // The popup itself is the click target; the caller's target is reached through the slot, which
    // lets the popup close after the callback.
    TouchSprite* button = TouchSprite::createWithNodes(normal, pressed, nullptr, this, handler);
    button->setPosition(x, y);
    panel_->addChild(button, z);
    // The Enter key looks for these two buttons; the other kinds are not remembered.
    if (which == Which::Yes) yesButton_ = button;
    if (which == Which::Ok) okButton_ = button;
    return button;
}

TouchSprite* PopLayer::addButtonFile(Which which, const char* file, const char* pressedFile,
                                     float x, float y, e2d::Ref* target, SEL_CallFunc fn) {
    e2d::Node* normal = file != nullptr ? e2d::Sprite::create(file) : nullptr;
    e2d::Node* pressed = nullptr;
    // A named pressed file is used undressed. Without one, the normal image is loaded a second
    // time and dressed, and with no normal image there is no pressed one either.
    if (pressedFile != nullptr) {
        pressed = e2d::Sprite::create(pressedFile);
    } else if (normal != nullptr && (pressed = e2d::Sprite::create(file)) != nullptr) {
        dressPressedCopy(pressed, normal);
    }
    return addButton(which, normal, pressed, x, y, target, fn);
}

TouchSprite* PopLayer::addButtonFrame(Which which, const char* frame, const char* pressedFrame,
                                      float x, float y, e2d::Ref* target, SEL_CallFunc fn) {
    e2d::Node* normal = frame != nullptr ? e2d::Sprite::createWithSpriteFrameName(frame) : nullptr;
    e2d::Node* pressed = nullptr;
    // The same choice as for files, with both images taken from the loaded sheets.
    if (pressedFrame != nullptr) {
        pressed = e2d::Sprite::createWithSpriteFrameName(pressedFrame);
    } else if (normal != nullptr &&
               (pressed = e2d::Sprite::createWithSpriteFrameName(frame)) != nullptr) {
        dressPressedCopy(pressed, normal);
    }
    return addButton(which, normal, pressed, x, y, target, fn);
}

TouchSprite* PopLayer::addYesBtn(const char* file, float x, float y, e2d::Ref* target,
                                 SEL_CallFunc fn) {
    // A null pressed name asks for the dressed copy of the normal image; the overloads below
    // differ only in this, the kind and the source.
    return addButtonFile(Which::Yes, file, nullptr, x, y, target, fn);
}
TouchSprite* PopLayer::addYesBtn(const char* file, const char* pressedFile, float x, float y,
                                 e2d::Ref* target, SEL_CallFunc fn) {
    return addButtonFile(Which::Yes, file, pressedFile, x, y, target, fn);
}
TouchSprite* PopLayer::addYesBtnFrame(const char* frame, float x, float y, e2d::Ref* target,
                                      SEL_CallFunc fn) {
    return addButtonFrame(Which::Yes, frame, nullptr, x, y, target, fn);
}
TouchSprite* PopLayer::addYesBtnFrame(const char* frame, const char* pressedFrame, float x, float y,
                                      e2d::Ref* target, SEL_CallFunc fn) {
    return addButtonFrame(Which::Yes, frame, pressedFrame, x, y, target, fn);
}
TouchSprite* PopLayer::addNoBtn(const char* file, float x, float y, e2d::Ref* target,
                                SEL_CallFunc fn) {
    return addButtonFile(Which::No, file, nullptr, x, y, target, fn);
}
TouchSprite* PopLayer::addNoBtn(const char* file, const char* pressedFile, float x, float y,
                                e2d::Ref* target, SEL_CallFunc fn) {
    return addButtonFile(Which::No, file, pressedFile, x, y, target, fn);
}
TouchSprite* PopLayer::addNoBtnFrame(const char* frame, float x, float y, e2d::Ref* target,
                                     SEL_CallFunc fn) {
    return addButtonFrame(Which::No, frame, nullptr, x, y, target, fn);
}
TouchSprite* PopLayer::addNoBtnFrame(const char* frame, const char* pressedFrame, float x, float y,
                                     e2d::Ref* target, SEL_CallFunc fn) {
    return addButtonFrame(Which::No, frame, pressedFrame, x, y, target, fn);
}
TouchSprite* PopLayer::addOkBtn(const char* file, float x, float y, e2d::Ref* target,
                                SEL_CallFunc fn) {
    return addButtonFile(Which::Ok, file, nullptr, x, y, target, fn);
}
TouchSprite* PopLayer::addOkBtn(const char* file, const char* pressedFile, float x, float y,
                                e2d::Ref* target, SEL_CallFunc fn) {
    return addButtonFile(Which::Ok, file, pressedFile, x, y, target, fn);
}
TouchSprite* PopLayer::addOkBtnFrame(const char* frame, float x, float y, e2d::Ref* target,
                                     SEL_CallFunc fn) {
    return addButtonFrame(Which::Ok, frame, nullptr, x, y, target, fn);
}
TouchSprite* PopLayer::addOkBtnFrame(const char* frame, const char* pressedFrame, float x, float y,
                                     e2d::Ref* target, SEL_CallFunc fn) {
    return addButtonFrame(Which::Ok, frame, pressedFrame, x, y, target, fn);
}

TouchSprite* PopLayer::addExtraBtn(const char* file, float x, float y, e2d::Ref* target,
                                   SEL_CallFunc fn) {
    return addButtonFile(Which::Extra, file, nullptr, x, y, target, fn);
}
TouchSprite* PopLayer::addExtraBtnFrame(const char* frame, float x, float y, e2d::Ref* target,
                                        SEL_CallFunc fn) {
    return addButtonFrame(Which::Extra, frame, nullptr, x, y, target, fn);
}

// Sets the dismiss callback, not the one of the No button: it runs when the popup goes away
// without having closed itself.
void PopLayer::setNoClickFunc(e2d::Ref* target, SEL_CallFunc fn) { dismiss_ = {target, fn}; }

// Run by the close button, and by the Back key while that button is visible.
void PopLayer::setHideClickFunc(e2d::Ref* target, SEL_CallFunc fn) { hide_ = {target, fn}; }

bool PopLayer::handleButton(const Callback& callback, tagCLICK_EVENT_ID id, bool inside) {
    CLICK_GUARD("BTN_CLICK")
    // The callback may close the popup's screen; keep the popup until done.
    e2d::RefGuard<PopLayer> keep(this);
    // Runs before close(), so the callback still finds the popup in its layer. If it closes the
    // popup itself, the call below returns early.
    callback();
    close();
    return true;
}

bool PopLayer::onClick_Yes(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID eventId, int, bool inside) {
    return handleButton(yes_, eventId, inside);
}

bool PopLayer::onClick_No(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID eventId, int, bool inside) {
    return handleButton(no_, eventId, inside);
}

bool PopLayer::onClick_Ok(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID eventId, int, bool inside) {
    return handleButton(ok_, eventId, inside);
}

bool PopLayer::onClick_Extra(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID eventId, int,
                             bool inside) {
    return handleButton(extra_, eventId, inside);
}

bool PopLayer::onClick_Close(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID eventId, int,
                             bool inside) {
    return handleButton(hide_, eventId, inside);
}

// [SECTION] Closing

void PopLayer::close() {
    if (closing_) return;
    VkLayer* owner = getParentLayer();
    // Without a parent layer nothing is marked, so the dismiss callback can still run later.
    if (owner == nullptr) return;
    owner->removeLayerLater(this);
    // Stops a second close and, once the removal reaches onExit(), the dismiss callback.
    closing_ = true;
}

void PopLayer::onKeyReleased(e2d::KeyCode key, e2d::Event* event) {
    if (key == e2d::KeyCode::Enter && isKeyEnabled() && isInputEnabled() && !closing_) {
        // A visible Ok button wins over a visible Yes. With neither, Enter does nothing here and
        // the event travels on.
        const bool ok = okButton_ != nullptr && okButton_->isVisible();
        const bool yes = !ok && yesButton_ != nullptr && yesButton_->isVisible();
        if (!ok && !yes) return;
        // The key does not pass through the click handlers, so the sound is played by hand.
        ui::playSound("BTN_CLICK");
        e2d::RefGuard<PopLayer> keep(this);
        (ok ? ok_ : yes_)();
        close();
        if (event != nullptr) event->stopPropagation();
        return;
    }
    if (key != e2d::KeyCode::Back || !isKeyEnabled()) return;
    e2d::RefGuard<PopLayer> keep(this);
    // Back answers No first and then acts as the close button, or as Ok when that is hidden, so
    // two slots are run in this order.
    no_();
    if (closeButton_->isVisible()) {
        hide_();
    } else {
        ok_();
    }
    close();
    // One back key closes one popup.
    if (event != nullptr) event->stopPropagation();
}

void PopLayer::onEnter() {
    VkLayer::onEnter();
    // The hook is optional, and hears true on entering and false on leaving.
    if (const auto& notify = ui::uiServices().popupChanged) notify(*this, true);
}

void PopLayer::onExit() {
    VkLayer::onExit();
    if (const auto& notify = ui::uiServices().popupChanged) notify(*this, false);
    // Leaving the screen without having closed itself: its screen is going
    // away, and the dismiss callback runs now, while its target still lives.
    dismissIfNeverClosed();
}

void PopLayer::dismissIfNeverClosed() {
    if (closing_ || dismissed_) return;
    // Set before the call, so that a callback which leads back here does not run twice.
    dismissed_ = true;
    dismiss_();
}
