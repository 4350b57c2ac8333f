// [SECTION] Layout
// [SECTION] Building
// [SECTION] Undo buttons
// [SECTION] Turn gauges
// [SECTION] Thinking indicator
#include "play/PlayHud.h"

#include <algorithm>

#include "engine/MasterPlay.h"
#include "engine2d/label/Label.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/scene/SpriteFrame.h"
#include "engine2d/scene/SpriteFrameCache.h"
#include "match/GameState.h"
#include "match/PlayerDataInfo.h"
#include "ui/FrameSprite.h"
#include "ui/UiServices.h"

namespace play {

namespace {

// [SECTION] Layout
using Point = e2d::Vec2;
constexpr Point kTopPanel{360, 1220};
constexpr Point kBottomPanel{360, 190};
// In the panel's space, like the two gauge points below, since the frame and gauges are children
// of the panel.
constexpr Point kPanelFrame{290, 59};
// The top gauge hangs just under its panel's lower edge and the bottom one sits near its panel's
// upper edge, so both face the middle of the screen.
constexpr Point kTopGauge{360, -7};
constexpr Point kBottomGauge{360, 125};
constexpr Point kGaugeFill{0, 8};
constexpr float kGaugeFull = 700.0f;
constexpr float kTurnSeconds = 45.0f;
constexpr Point kPauseButton{670, 1220};
constexpr Point kUndoButton{598, 188};
constexpr Point kUndoCount{150, 49};
constexpr Point kAiFrame{554, 1220};
constexpr Point kAiGrade{73, 50};
constexpr float kAiGradeScale = 0.7f;
// The master's name above the computer's frame, and the thinking indicator
// above that, in the free strip at the top of the screen.
constexpr Point kAiName{554, 1295};
constexpr float kAiNameFontSize = 26;
constexpr Point kThinking{554, 1338};
constexpr float kThinkingFontSize = 28;
// Dots added to the indicator per second (up to three, then again).
constexpr float kThinkingDotsPerSecond = 3.0f;
constexpr const char* kGaugeFillFrame = "nopolygon/ingame_time_gauge1.webp";

// Shows the left `width` units of the fill by cropping its texture rectangle. The origin and
// height are read from the cached frame each time, so that one crop doesn't build on another;
// without that frame the current rectangle is used. A null fill, as before build, is ignored.
void setGauge(e2d::Sprite* fill, float width) {
    if (fill == nullptr) return;
    e2d::SpriteFrame* frame =
        e2d::SpriteFrameCache::getInstance().getSpriteFrameByName(kGaugeFillFrame);
    const e2d::Rect full = frame != nullptr ? frame->getRect() : fill->getTextureRect();
    fill->setTextureRect(e2d::Rect(full.origin.x, full.origin.y, width, full.size.height));
}

// Holds for a panel anchored at its centre: 720 x 130 at (360, 190) gives (0, 125).
e2d::Vec2 lowerLeftCorner(const e2d::Sprite* panel) {
    const e2d::Size size = panel->getContentSize();
    return {panel->getPositionX() - size.width / 2, panel->getPositionY() - size.height / 2};
}

}  // namespace

// [SECTION] Building

void PlayHud::build(e2d::Node* hud, int mode, const PlayerDataInfo& computer,
                    const Buttons& buttons, PlayTrace trace) {
    // The mode must be 0, 1 or 2: a local mode outside that range would hand buildLocal a null
    // layer.
    m_trace = std::move(trace);
    m_topPanel = ui::addFrameSprite(hud, "gameui/ingame_panel.webp", kTopPanel);
    m_bottomPanel = ui::addFrameSprite(hud, "gameui/ingame_panel.webp", kBottomPanel);
    for (e2d::Sprite* panel : {m_topPanel, m_bottomPanel}) {
        ui::addFrameSprite(panel, "gameui/ingame_panel_frame.webp", kPanelFrame);
        const Point at = panel == m_topPanel ? kTopGauge : kBottomGauge;
        e2d::Sprite* gauge = ui::addFrameSprite(panel, "gameui/ingame_time_gauge0.webp", at);
        e2d::Sprite* fill = ui::frameSprite(kGaugeFillFrame);
        // Anchored at its left edge, the fill keeps that edge in place and shortens from the right
        // as the width drops.
        fill->setAnchorPoint({0.0f, 0.5f});
        fill->setPosition(kGaugeFill);
        gauge->addChild(fill);
        setGauge(fill, kGaugeFull);
        (panel == m_topPanel ? m_topGauge : m_bottomGauge) = fill;
    }
    // These stay at the layer's origin until placeCapturePanels is called. Their order of 1 puts
    // them below the mode layers at 2.
    for (auto& panel : m_capturePanels) {
        panel = e2d::Node::create();
        hud->addChild(panel, 1);
    }
    // All three layers are created whatever the mode, so modeLayer has a node for each; only the
    // one whose index equals the mode is visible.
    for (int m = 0; m < 3; ++m) {
        e2d::Node* layer = e2d::Layer::create();
        layer->setVisible(m == mode);
        hud->addChild(layer, 2);
        m_modeHud[static_cast<std::size_t>(m)] = layer;
    }
    if (mode != MODE_ONLINE) buildLocal(modeLayer(mode), mode, computer, buttons);
}

void PlayHud::buildLocal(e2d::Node* local, int mode, const PlayerDataInfo& computer,
                         const Buttons& buttons) {
    addButton(local, "common/btn_pause.webp", kPauseButton, buttons.pause);
    m_undoButton = addButton(local, "gameui/btn_undo.webp", kUndoButton, buttons.undo);
    // A child of the undo button, so the count disappears together with it.
    m_undoLabel = addNumberLabel(m_undoButton, "0", kUndoCount, 1.0f, 3);
    if (m_undoLabel != nullptr) m_undoLabel->setAnchorPoint({0.5f, 0.5f});
    // Sits on the same spot as the undo button and reports to the same target; showUndoCount
    // decides which of the two is seen.
    m_undoRewardButton =
        addButton(local, "gameui/btn_undo_reward.webp", kUndoButton, buttons.undo, -1, true);
    // With two players the thinking label is never made, and its null pointer is what turns
    // showThinking into a no-op.
    if (mode != MODE_COMPUTER) return;
    e2d::Sprite* frame = ui::addFrameSprite(local, "gameui/ingame_panel_frame_ai.webp", kAiFrame);
    ui::addFrameSprite(frame, gradeFrame(computer.level), kAiGrade)->setScale(kAiGradeScale);
    if (computer.aiLevel == kMasterLevel) {
        e2d::Label* name = e2d::Label::createWithSystemFont(ui::getDisplayString("computer_master"),
                                                            "", kAiNameFontSize);
        if (name != nullptr) {
            name->setPosition(kAiName);
            name->setColor({255, 236, 170});
            local->addChild(name, 5);
        }
    }
    // Starts empty and hidden; showThinking supplies the text when the computer first thinks.
    m_thinkingLabel = e2d::Label::createWithSystemFont("", "", kThinkingFontSize);
    if (m_thinkingLabel != nullptr) {
        m_thinkingLabel->setAnchorPoint({0.5f, 0.5f});
        m_thinkingLabel->setPosition(kThinking);
        m_thinkingLabel->setColor({255, 255, 255});
        m_thinkingLabel->setVisible(false);
        local->addChild(m_thinkingLabel, 5);
    }
}

e2d::Node* PlayHud::modeLayer(int mode) const {
    return mode >= 0 && mode < 3 ? m_modeHud[static_cast<std::size_t>(mode)] : nullptr;
}

e2d::Node* PlayHud::capturePanel(int side) const {
    return side == 0 || side == 1 ? m_capturePanels[static_cast<std::size_t>(side)] : nullptr;
}

void PlayHud::placeCapturePanels(int bottomSide) {
    // Any side other than 0 counts as 1. For side 0, panel 0 goes to the bottom corner and panel 1
    // to the top.
    const std::size_t bottom = bottomSide == 0 ? 0 : 1;
    m_capturePanels[bottom]->setPosition(lowerLeftCorner(m_bottomPanel));
    m_capturePanels[1 - bottom]->setPosition(lowerLeftCorner(m_topPanel));
}

// [SECTION] Undo buttons

void PlayHud::showUndoCount(int count) {
    // The checks cover the online mode, where neither undo button is built. A negative count is
    // treated like 0 and brings up the reward button.
    if (m_undoButton != nullptr) m_undoButton->setVisible(count > 0);
    if (m_undoLabel != nullptr) m_undoLabel->setString(std::to_string(count));
    if (m_undoRewardButton != nullptr) m_undoRewardButton->setVisible(count <= 0);
}

void PlayHud::setRewardReady(bool ready) {
    // Changes only whether the button can be pressed; its visibility belongs to showUndoCount.
    if (m_undoRewardButton != nullptr) m_undoRewardButton->setEnabled(ready);
}

// [SECTION] Turn gauges

void PlayHud::showTurnTime(float turnSeconds, Mover mover) {
    // The share of the turn left, held to 0..1: 22.5 s gives 0.5 and a width of 350, 60 s gives 0,
    // and a negative time gives a full gauge. With Neither, both gauges keep their last width.
    const float f = std::min(1.0f, std::max(0.0f, 1.0f - turnSeconds / kTurnSeconds));
    if (mover == Mover::Me) {
        setGauge(m_bottomGauge, kGaugeFull * f);
        setGauge(m_topGauge, kGaugeFull);
    } else if (mover == Mover::Opponent) {
        setGauge(m_topGauge, kGaugeFull * f);
        setGauge(m_bottomGauge, kGaugeFull);
    }
}

float PlayHud::gaugeWidth(bool top) const {
    const e2d::Sprite* fill = top ? m_topGauge : m_bottomGauge;
    // Reads back the width that setGauge cropped to, or 0 before build.
    return fill != nullptr ? fill->getTextureRect().size.width : 0.0f;
}

// [SECTION] Thinking indicator

void PlayHud::showThinking(bool thinking, float dt) {
    // Without a label the state isn't recorded either, so isThinkingShown stays false and nothing
    // is traced.
    if (m_thinkingLabel == nullptr) return;
    if (thinking != m_thinking) {
        m_thinking = thinking;
        m_thinkingTime = 0.0f;
        // No dot count equals -1, so the text is set in this same call even when it has no dots
        // yet.
        m_thinkingDots = -1;
        m_thinkingLabel->setVisible(thinking);
        Json::Value ev(Json::objectValue);
        ev["on"] = thinking;
        if (m_trace) m_trace("thinking", ev);
    }
    if (!thinking) return;
    m_thinkingTime += dt;
    // Runs through 0, 1, 2, 3 and back: 0.5 s gives 1 dot, 1.0 s gives 3, and 1.4 s gives 4 % 4 =
    // 0. `dt` must not be negative, as the result is used as a string length.
    const int dots = static_cast<int>(m_thinkingTime * kThinkingDotsPerSecond) % 4;
    // The label is rewritten only when the number of dots changes, not on every frame.
    if (dots == m_thinkingDots) return;
    m_thinkingDots = dots;
    m_thinkingLabel->setString(ui::getDisplayString("computer_thinking") +
                               std::string(static_cast<std::size_t>(dots), '.'));
}

}  // namespace play
