/*
 * Fills the pause layer once and afterwards only changes visibility: of the layer for opening and
 * closing, of the switch images for the settings. `build` has to run before the other member
 * functions, because they use the stored pointers without checking them. The exit popup is static
 * and independent of that state.
 */
#include "play/PlayPause.h"

#include "engine2d/scene/Sprite.h"
#include "ui/FrameSprite.h"
#include "ui/UiServices.h"

namespace play {

namespace {

using Point = e2d::Vec2;
constexpr Point kPausePanel{353, 380};
constexpr Point kSoundSwitch{148, 370};
constexpr Point kMusicSwitch{372, 370};
constexpr Point kExitButton{262, 235};
constexpr Point kResumeButton{262, 100};
constexpr float kExitPopupWidth = 584.0f;
constexpr float kExitPopupHeight = 413.0f;

}  // namespace

void PlayPause::build(e2d::Node* layer, const Buttons& buttons, bool sound, bool music) {
    m_layer = layer;
    addBackdrop(layer, kDimmed, buttons.backdrop);
    const auto& services = ui::uiServices();
    e2d::Sprite* panel = ui::addFrameSprite(layer, "bg/pause_panel1.webp", kPausePanel);
    // Applies the inverse of each axis factor, so a factor of 1.25 gives a scale of 0.8.
    panel->setScale(1.0f / services.fx, 1.0f / services.fy);
    // The on and off images share one position and one click target, so the same handler runs
    // whichever is showing.
    m_soundOn = addButton(panel, "menuui/slide_effecton.webp", kSoundSwitch, buttons.sound);
    m_soundOff = addButton(panel, "menuui/slide_effectoff.webp", kSoundSwitch, buttons.sound);
    m_musicOn = addButton(panel, "menuui/slide_bgmon.webp", kMusicSwitch, buttons.music);
    m_musicOff = addButton(panel, "menuui/slide_bgmoff.webp", kMusicSwitch, buttons.music);
    addButton(panel, "menuui/pause_btn_exit.webp", kExitButton, buttons.exit);
    addButton(panel, "menuui/pause_btn_resume.webp", kResumeButton, buttons.resume);
    showSettings(sound, music);
}

void PlayPause::showSettings(bool sound, bool music) {
    m_soundOn->setVisible(sound);
    m_soundOff->setVisible(!sound);
    m_musicOn->setVisible(music);
    m_musicOff->setVisible(!music);
}

void PlayPause::show(bool sound, bool music) {
    // Images are set before the layer appears, so it opens with the current settings.
    showSettings(sound, music);
    m_layer->setVisible(true);
}

void PlayPause::hide() { m_layer->setVisible(false); }

bool PlayPause::isVisible() const { return m_layer->isVisible(); }

PopLayer* PlayPause::makeExitPopup(e2d::Ref* target, SEL_CallFunc yes) {
    PopLayer* popup = PopLayer::create();
    if (popup == nullptr) return nullptr;
    popup->setPopSize(kExitPopupWidth, kExitPopupHeight);
    popup->setBackground(ui::frameSprite("common/poup_txt_tomain.webp"), 0.5f,
                         280.0f / kExitPopupHeight);
    // Yes is centred at x 438 and no at 146, three quarters and one quarter of the 584 width. No
    // gets no target or callback.
    popup->addYesBtnFrame("common/btn_yes.webp", kExitPopupWidth * 0.75f, 107.0f, target, yes);
    popup->addNoBtnFrame("common/btn_no.webp", kExitPopupWidth * 0.25f, 107.0f, nullptr, nullptr);
    popup->hide_Back_Btn();
    popup->setMessagePositionY(0.55f);
    popup->setMessageColor(e2d::Color3B(255, 255, 255));
    popup->setMessageKey("tomain");
    popup->getPanel()->setPosition(360.0f, kExitPopupHeight / 2.0f + 130.0f);
    return popup;
}

}  // namespace play
