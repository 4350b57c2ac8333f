/*
 * Builds thirteen overlays as sub-layers of one layer and then works only by switching their
 * visibility. build has to run first, since the other methods use the layer and sub-layers it
 * stores without checking them; it hides nothing itself, so hide sets the empty starting state.
 * show goes through hide, which keeps a single overlay on screen and also drops a timed hide left
 * by the previous one. A hideAfter therefore has to follow the show it belongs to.
 */
#include "play/PlayEffects.h"

#include "engine2d/scene/Actions.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/spine/SkeletonAnimation.h"
#include "play/PreparedAnimation.h"
#include "ui/FrameSprite.h"

namespace play {

namespace {

using Point = e2d::Vec2;
constexpr Point kEffectCentre{360, 705};
constexpr Point kMessageInBox{360, 50};
constexpr Point kPopupPanel{360, 640};
// This point and the ones below are in the popup panel's own space, because the message, buttons
// and spinner are its children.
constexpr Point kPopupMessage{292, 300};
constexpr Point kPopupYes{428, 120};
constexpr Point kPopupNo{146, 120};
constexpr Point kPopupSingle{292, 120};
constexpr Point kPopupSpinner{292, 100};
constexpr std::uint8_t kSpinnerOpacity = 128;
constexpr const char* kHideKey = "play.hideEffect";

}  // namespace

void PlayEffects::build(e2d::Node* layer, const Buttons& buttons, PlayTrace trace) {
    m_layer = layer;
    m_trace = std::move(trace);
    // Counts from 1 so that a code is its own index; slot 0 stays null and the other loops have to
    // skip it.
    for (std::size_t code = 1; code <= kCount; ++code) {
        e2d::Node* sub = e2d::Layer::create();
        layer->addChild(sub);
        m_effects[code] = sub;
    }
    const auto messageBox = [this](std::size_t code, Point at, const char* image) {
        e2d::Sprite* box = ui::addFrameSprite(m_effects[code], "gameui/ingame_textbox.webp", at);
        ui::addFrameSprite(box, image, kMessageInBox);
    };
    // The backdrop is added before the panel so that it lies beneath it. The panel is returned as
    // the parent for the popup's buttons.
    const auto popup = [this, &buttons](std::size_t code, const char* image) {
        e2d::Node* sub = m_effects[code];
        addBackdrop(sub, kDimmed, buttons.backdrop);
        e2d::Sprite* panel = ui::addFrameSprite(sub, "nopolygon/popup_panel.webp", kPopupPanel);
        ui::addFrameSprite(panel, image, kPopupMessage);
        return panel;
    };

    addBackdrop(m_effects[1], kDimmed, buttons.backdrop);
    e2d::Sprite* spinner = ui::addFrameSprite(m_effects[1], "common/loading.webp", kEffectCentre);
    spinner->setOpacity(kSpinnerOpacity);
    spinner->runAction(e2d::RepeatForever::create(e2d::RotateBy::create(1.0f, -360.0f)));

    // Codes 3 and 4 each get their own instance, at index code - 3. If one can't be created its
    // sub-layer stays empty and the pointer null, which show checks for.
    for (std::size_t i = 0; i < 2; ++i) {
        m_checkAnim[i] = preparedAnimation("spine/checkmate.json", "spine/checkmate.atlas");
        if (m_checkAnim[i] == nullptr) continue;
        m_checkAnim[i]->setPosition(kEffectCentre);
        m_effects[3 + i]->addChild(m_checkAnim[i]);
    }
    messageBox(5, kEffectCentre, "gameui/ingame_txt_nextturn.webp");
    messageBox(6, kEffectCentre, "gameui/ingame_txt_timeover.webp");
    messageBox(7, {360, 250}, "gameui/ingame_txt_timelimit.webp");
    messageBox(8, kEffectCentre, "gameui/ingame_txt_timelast.webp");
    messageBox(9, {360, 190}, "common/ingame_txt_repeat.webp");

    e2d::Sprite* skip = popup(10, "common/poup_txt_nextturn.webp");
    addButton(skip, "common/btn_yes.webp", kPopupYes, buttons.turnSkipYes);
    addButton(skip, "common/btn_no.webp", kPopupNo, buttons.turnSkipNo);
    e2d::Sprite* giveUp = popup(11, "common/poup_txt_withdraw.webp");
    addButton(giveUp, "common/btn_yes.webp", kPopupYes, buttons.giveUpYes);
    addButton(giveUp, "common/btn_no.webp", kPopupNo, buttons.giveUpNo);
    e2d::Sprite* waitLose = popup(12, "common/popup_txt_waitlose.webp");
    addButton(waitLose, "common/btn_done.webp", kPopupSingle, buttons.resumeDone);
    e2d::Sprite* wait = popup(13, "common/popup_txt_wait.webp");
    e2d::Sprite* waitSpinner = ui::addFrameSprite(wait, "common/loading.webp", kPopupSpinner);
    waitSpinner->runAction(e2d::RepeatForever::create(e2d::RotateBy::create(1.0f, -360.0f)));
}

void PlayEffects::show(int code) {
    hide();
    // A code out of range, such as 0 or 14, stops here with everything already hidden and nothing
    // traced.
    if (code < 1 || code > kCount) return;
    m_layer->setVisible(true);
    m_effects[static_cast<std::size_t>(code)]->setVisible(true);
    if (code == 3 || code == 4) {
        if (e2d::SkeletonAnimation* anim = m_checkAnim[static_cast<std::size_t>(code - 3)]) {
            // The pose left by the last run is reset first, so the animation plays from its start
            // each time. It runs once, without looping.
            anim->setToSetupPose();
            anim->setAnimation(0, code == 3 ? "jang" : "mung", false);
        }
    }
    if (code == 2 || !m_trace) return;
    Json::Value ev(Json::objectValue);
    ev["code"] = code;
    if (code == 3) ev["call"] = "check";
    if (code == 4) ev["call"] = "check_answered";
    m_trace("effect", ev);
}

void PlayEffects::hide() {
    if (m_hideScheduled) {
        m_layer->unschedule(kHideKey);
        m_hideScheduled = false;
    }
    m_layer->setVisible(false);
    for (std::size_t i = 1; i < m_effects.size(); ++i) m_effects[i]->setVisible(false);
}

// A second call replaces the first: after hideAfter(2) and then hideAfter(1), only the one-second
// timer is left.
void PlayEffects::hideAfter(float seconds) {
    if (m_hideScheduled) m_layer->unschedule(kHideKey);
    m_hideScheduled = true;
    m_layer->scheduleOnce(
        [this](float) {
            // Cleared before hide so that hide doesn't unschedule the very callback that is
            // running.
            m_hideScheduled = false;
            hide();
        },
        seconds, kHideKey);
}

bool PlayEffects::isVisible() const { return m_layer->isVisible(); }

int PlayEffects::visible() const {
    // The parent layer is asked first, as a sub-layer's own flag says nothing about whether its
    // parent is shown.
    if (!isVisible()) return 0;
    for (std::size_t i = 1; i < m_effects.size(); ++i) {
        if (m_effects[i]->isVisible()) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace play
