/*
 * Small factories for the play screen's nodes: each creates a node, places it and attaches it to
 * the given parent, and the caller gets a pointer to adjust further. The backdrop and label
 * factories return null, with nothing attached, when creation fails.
 */
#include "play/PlayWidgets.h"

#include <algorithm>
#include <cstdio>

#include "engine2d/label/Label.h"
#include "engine2d/scene/Scene.h"
#include "ui/FrameSprite.h"
#include "ui/UiServices.h"

namespace play {

namespace {

constexpr e2d::Vec2 kCentre{360, 640};
constexpr float kBackdropWidth = 720.0f;
// 1280 plus 130 above and 130 below gives 1540, centred on kCentre, so the backdrop reaches past
// the design height at both ends.
constexpr float kBackdropHeight = 1280.0f + 2.0f * 130.0f;

}  // namespace

TouchSprite* addButton(e2d::Node* parent, const char* frame, const e2d::Vec2& at,
                       const ClickTarget& click, int tag, bool greyWhenDisabled) {
    TouchSprite* button = ui::frameButton(parent, frame, at, click.target, click.handler, tag);
    if (greyWhenDisabled) button->setDisabledImageAutoCreate();
    return button;
}

TouchSprite* addBackdrop(e2d::Node* parent, std::uint8_t opacity, const ClickTarget& swallow) {
    auto* colour =
        e2d::LayerColor::create(e2d::Color4B(0, 0, 0, opacity), kBackdropWidth, kBackdropHeight);
    TouchSprite* sprite = TouchSprite::createWithSpriteFrameName(
        "common/blank.webp", nullptr, nullptr, swallow.target, swallow.handler);
    if (sprite == nullptr) return nullptr;
    sprite->setNormalImage(colour);
    const auto& services = ui::uiServices();
    // The inverse factors cancel the scaling given by the UI services, for example fx = 1.25 gives
    // 0.8; both factors must be non-zero.
    sprite->setScale(1.0f / services.fx, 1.0f / services.fy);
    sprite->setPosition(kCentre);
    parent->addChild(sprite, -1);
    return sprite;
}

e2d::Label* addNumberLabel(e2d::Node* parent, const char* text, const e2d::Vec2& at, float scale,
                           int z) {
    e2d::Label* label = e2d::Label::createWithBMFont("fonts/num1.fnt", text);
    if (label == nullptr) return nullptr;
    label->setScale(scale);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

std::string gradeFrame(int grade) {
    char name[40];
    // Clamping keeps the name within the existing range: 7 gives "common/grade_img_07.webp", -3
    // gives 00 and 20 gives 17.
    std::snprintf(name, sizeof name, "common/grade_img_%02d.webp", std::clamp(grade, 0, 17));
    return name;
}

}  // namespace play
