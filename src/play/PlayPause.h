// The play screen's pause panel: a dimmed backdrop and the panel with the
// sound-effects and music switches (of each pair only the image of the current
// setting shows), the exit button and the resume button; and the exit
// confirmation popup it opens.
//
// Owned by the play screen, built once with it into its pause layer. Main
// thread only.
#pragma once

#include "play/PlayWidgets.h"
#include "ui/PopLayer.h"

namespace e2d {
class Node;
}  // namespace e2d

namespace play {

class PlayPause {
  public:
    struct Buttons {
        ClickTarget sound, music, exit, resume;
        ClickTarget backdrop;
    };

    // `sound`, `music`: the settings the switches show first.
    void build(e2d::Node* layer, const Buttons& buttons, bool sound, bool music);

    void show(bool sound, bool music);
    void hide();
    bool isVisible() const;
    void showSettings(bool sound, bool music);

    // The exit confirmation: yes calls `yes` of `target`, no only closes it.
    // The caller adds it as a modal layer.
    static PopLayer* makeExitPopup(e2d::Ref* target, SEL_CallFunc yes);

    // Tests: the switch images.
    TouchSprite* soundOn() const { return m_soundOn; }
    TouchSprite* musicOn() const { return m_musicOn; }

  private:
    e2d::Node* m_layer = nullptr;
    TouchSprite* m_soundOn = nullptr;
    TouchSprite* m_soundOff = nullptr;
    TouchSprite* m_musicOn = nullptr;
    TouchSprite* m_musicOff = nullptr;
};

}  // namespace play
