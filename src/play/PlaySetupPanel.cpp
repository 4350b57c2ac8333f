/*
 * Creates the widgets of three set-up screens once, inside layers handed in by the caller, and
 * afterwards changes just their visibility, cursor positions and countdown texts. build() has to
 * run first, because the other methods work on the node pointers it stores. A whole screen is
 * switched through its layer, while the parts of the arrangement screen carry visibility flags of
 * their own that outlast hiding the layer. Taps go straight to the click targets given to build(),
 * and elapsed time is passed in, so no clock runs here.
 */
#include "play/PlaySetupPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine2d/label/Label.h"
#include "engine2d/scene/Actions.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "ui/FrameSprite.h"

namespace play {

namespace {

using Point = e2d::Vec2;
constexpr Point kOppWaitPanel{353, 944};
constexpr Point kOppWaitText{338, 200};
constexpr Point kOppWaitSpinner{338, 100};
constexpr Point kButtonPanel{353, 478};
// The index is at once the arrangement code, the button's tag and the cursor's slot, so this order
// must agree with the columns of kArrangementFrames.
constexpr Point kArrangementButton[4] = {{190, 550}, {520, 550}, {190, 400}, {520, 400}};
constexpr const char* kArrangementFrames[2][4] = {
    {"menuui/select_btn_cho0.webp", "menuui/select_btn_cho1.webp", "menuui/select_btn_cho2.webp",
     "menuui/select_btn_cho3.webp"},
    {"menuui/select_btn_han0.webp", "menuui/select_btn_han1.webp", "menuui/select_btn_han2.webp",
     "menuui/select_btn_han3.webp"}};
constexpr Point kTextBox{360, 704};
constexpr Point kTextBoxTitle{360, 68};
constexpr Point kTextBoxCount{360, 25};
constexpr Point kReadyButton{360, 70};
constexpr Point kHandicapText{230, 50};
constexpr Point kHandicapStart{583, 50};
constexpr float kHandicapStartScale = 0.65f;
constexpr float kCountScale = 0.6097561f;  // 25/41
constexpr float kReadySeconds = 10.0f;
constexpr float kStartSeconds = 3.0f;

// Whole seconds left, cut toward zero and held at 0 once the time is over: with a total of 10, t =
// 0 gives 10, t = 0.5 gives 9, and both t = 9.5 and t = 12 give 0.
int countdown(float total, float t) { return std::max(0, static_cast<int>(std::trunc(total - t))); }

}  // namespace

void PlaySetupPanel::build(const Layers& layers, const Buttons& buttons, PlayTrace trace) {
    m_layers = layers;
    m_trace = std::move(trace);
    e2d::Node* masang = layers.arrangement;
    addBackdrop(masang, 0, buttons.backdrop);
    m_oppWaitPanel = ui::addFrameSprite(masang, "menu/select_img_panel.webp", kOppWaitPanel);
    ui::addFrameSprite(m_oppWaitPanel, "gameui/select_txt_ready.webp", kOppWaitText);
    e2d::Sprite* spinner =
        ui::addFrameSprite(m_oppWaitPanel, "gameui/img_lording.webp", kOppWaitSpinner);
    // One full turn per second, repeated without end; the spinner needs no further updates.
    spinner->runAction(e2d::RepeatForever::create(e2d::RotateBy::create(1.0f, 360.0f)));
    m_buttonPanel = ui::addFrameSprite(masang, "menu/select_img_panel.webp", kButtonPanel);
    for (std::size_t side = 0; side < 2; ++side) {
        // Each colour gets its own layer, so one visibility flag switches its four buttons and its
        // cursor together.
        e2d::Node* layer = e2d::Layer::create();
        masang->addChild(layer, 1);
        m_buttons[side] = layer;
        for (int k = 0; k < 4; ++k) {
            const auto at = static_cast<std::size_t>(k);
            addButton(layer, kArrangementFrames[side][at], kArrangementButton[at],
                      buttons.arrangement, k);
        }
        m_cursor[side] =
            ui::addFrameSprite(layer, "menuui/select_btn_cursor.webp", kArrangementButton[0], 5);
    }
    e2d::Sprite* box = ui::addFrameSprite(masang, "gameui/ingame_textbox.webp", kTextBox, 2);
    ui::addFrameSprite(box, "common/select_txt_select.webp", kTextBoxTitle);
    // The label is null when its font cannot be loaded, which is why showReadyCountdown() tests
    // it. The initial "10" equals countdown() at zero elapsed seconds.
    m_readyCountdown = addNumberLabel(box, "10", kTextBoxCount, kCountScale, 2);
    m_readyButton = addButton(masang, "gameui/select_btn_ready.webp", kReadyButton, buttons.ready);

    e2d::Sprite* handicapBox =
        ui::addFrameSprite(layers.handicap, "gameui/ingame_textbox.webp", kTextBox);
    ui::addFrameSprite(handicapBox, "common/ingame_txt_mat.webp", kHandicapText);
    addButton(handicapBox, "menuui/setting_btn_start.webp", kHandicapStart, buttons.handicapStart)
        ->setScale(kHandicapStartScale);

    addBackdrop(layers.start, 0, buttons.backdrop);
    e2d::Sprite* startBox =
        ui::addFrameSprite(layers.start, "gameui/ingame_textbox.webp", kTextBox);
    ui::addFrameSprite(startBox, "common/select_txt_start.webp", kTextBoxTitle);
    m_startCountdown = addNumberLabel(startBox, "3", kTextBoxCount, kCountScale, 2);
}

void PlaySetupPanel::placeCursors(int arrangement) {
    // A code outside 0..3 falls back to the first button: 4 and -1 both give index 0, which keeps
    // the array access in range.
    const auto k = static_cast<std::size_t>(arrangement >= 0 && arrangement < 4 ? arrangement : 0);
    for (e2d::Sprite* cursor : m_cursor) cursor->setPosition(kArrangementButton[k]);
}

void PlaySetupPanel::showArrangement(int team, int arrangement) {
    hideArrangement();
    m_layers.arrangement->setVisible(true);
    // Hiding the buttons or the wait panel clears their own flags, and showing the layer does not
    // set them again. Each part is therefore switched back on here, so the screen can be opened a
    // second time.
    m_oppWaitPanel->setVisible(true);
    m_buttonPanel->setVisible(true);
    m_buttons[0]->setVisible(team == 0);
    m_buttons[1]->setVisible(team != 0);
    placeCursors(arrangement);
    m_readyButton->setVisible(true);
    // Calling an empty std::function throws, so the trace is written only when one was given.
    if (m_trace) m_trace("arrangement_screen", Json::Value(Json::objectValue));
}

void PlaySetupPanel::hideArrangement() { m_layers.arrangement->setVisible(false); }

bool PlaySetupPanel::isArrangementVisible() const { return m_layers.arrangement->isVisible(); }

// The layer itself stays visible, so the countdown box and, until hideOpponentWait(), the waiting
// panel remain on screen.
void PlaySetupPanel::hideArrangementButtons() {
    m_readyButton->setVisible(false);
    m_buttons[0]->setVisible(false);
    m_buttons[1]->setVisible(false);
    m_buttonPanel->setVisible(false);
}

void PlaySetupPanel::hideOpponentWait() { m_oppWaitPanel->setVisible(false); }

void PlaySetupPanel::showReadyCountdown(float stateSeconds) {
    if (m_readyCountdown == nullptr) return;
    m_readyCountdown->setString(std::to_string(countdown(kReadySeconds, stateSeconds)));
}

void PlaySetupPanel::showHandicapEditor() {
    m_layers.handicap->setVisible(true);
    if (m_trace) m_trace("handicap_editor", Json::Value(Json::objectValue));
}

void PlaySetupPanel::hideHandicapEditor() { m_layers.handicap->setVisible(false); }

void PlaySetupPanel::showStartCountdown() { m_layers.start->setVisible(true); }

void PlaySetupPanel::hideStartCountdown() { m_layers.start->setVisible(false); }

void PlaySetupPanel::showStartCountdownAt(float stateSeconds) {
    if (m_startCountdown == nullptr) return;
    // Follows the same rounding as the ready countdown: 0.5 s elapsed shows "2", and from just
    // after 2 s on it shows "0".
    m_startCountdown->setString(std::to_string(countdown(kStartSeconds, stateSeconds)));
}

}  // namespace play
