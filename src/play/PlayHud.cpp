// The play screen's HUD: the player panels with their turn gauges, the HUD of
// each mode (pause, undo and its rewarded path, the computer's grade; online
// flags, grades, scores, turn skip, give-up and the total-time clock), the
// thirteen effects, the pause panel with its switches and exit popup, the back
// key, and leaving the match.
//
// [SECTION] Layout
// [SECTION] Building the HUD
// [SECTION] Refreshing the HUD
// [SECTION] Undo and rewarded videos
// [SECTION] Effects
// [SECTION] Online buttons
// [SECTION] Pause panel
// [SECTION] Back key and leaving
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/MasterPlay.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/label/Label.h"
#include "engine2d/scene/Actions.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/scene/SpriteFrame.h"
#include "engine2d/scene/SpriteFrameCache.h"
#include "engine2d/spine/SkeletonAnimation.h"
#include "engine2d/spine/SkeletonCache.h"
#include "host/Host.h"
#include "play/PlayScene.h"
#include "play/PreparedAnimation.h"
#include "shell/AppManagerCore.h"
#include "ui/FrameSprite.h"
#include "ui/PopLayer.h"
#include "ui/UiServices.h"

namespace {

// [SECTION] Layout
struct Point {
    float x, y;
};
constexpr Point kTopPanel{360, 1220};
constexpr Point kBottomPanel{360, 190};
constexpr Point kPanelFrame{290, 59};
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
constexpr Point kOnlineFrame[2] = {{598, 1220}, {598, 190}};  // opponent, me
constexpr Point kFlag{65, 65};
constexpr float kFlagScale = 0.95f;
constexpr Point kWhoText{65, 22};
constexpr Point kOnlineGrade{168, 50};
constexpr float kOnlineGradeScale = 0.6f;
constexpr Point kScoreLabel{-426, 27};
constexpr float kScoreScale = 0.4878049f;  // 20/41
constexpr Point kTurnSkip{110, 70};
constexpr Point kGiveUp{610, 70};
constexpr Point kTotalTimePanel{360, 70};
constexpr Point kMoveCount{55, 48};
constexpr Point kTimePanel{197, 48};
constexpr Point kTimeLabel{89, 27};
constexpr float kNumScale = 0.6097561f;  // 25/41

constexpr Point kEffectCentre{360, 705};
constexpr Point kMessageInBox{360, 50};
constexpr Point kPopupPanel{360, 640};
constexpr Point kPopupMessage{292, 300};
constexpr Point kPopupYes{428, 120};
constexpr Point kPopupNo{146, 120};
constexpr Point kPopupSingle{292, 120};
constexpr Point kPopupSpinner{292, 100};
constexpr std::uint8_t kSpinnerOpacity = 128;
constexpr std::uint8_t kDimmed = 196;

constexpr Point kPausePanel{353, 380};
constexpr Point kSoundSwitch{148, 370};
constexpr Point kMusicSwitch{372, 370};
constexpr Point kExitButton{262, 235};
constexpr Point kResumeButton{262, 100};

constexpr float kExitPopupWidth = 584.0f;
constexpr float kExitPopupHeight = 413.0f;
constexpr int kPopupZ = 100;
constexpr float kFullAdDelay = 0.5f;

// Save-data app values.
constexpr int kUndoGroup = 0, kUndoIndex = 3;

std::string gradeFrame(int grade) {
    char name[40];
    std::snprintf(name, sizeof name, "common/grade_img_%02d.webp", std::clamp(grade, 0, 17));
    return name;
}

e2d::Label* numberLabel(e2d::Node* parent, const char* text, Point at, float scale) {
    e2d::Label* label = e2d::Label::createWithBMFont("fonts/num1.fnt", text);
    if (label == nullptr) return nullptr;
    label->setScale(scale);
    label->setPosition(at.x, at.y);
    parent->addChild(label, 3);
    return label;
}

}  // namespace

// [SECTION] Building the HUD

void PlayScene::buildHud() {
    e2d::Node* hud = m_layers[kHudLayer];
    m_topPanel = ui::addFrameSprite(hud, "gameui/ingame_panel.webp", kTopPanel.x, kTopPanel.y);
    m_bottomPanel =
        ui::addFrameSprite(hud, "gameui/ingame_panel.webp", kBottomPanel.x, kBottomPanel.y);
    for (e2d::Sprite* panel : {m_topPanel, m_bottomPanel}) {
        ui::addFrameSprite(panel, "gameui/ingame_panel_frame.webp", kPanelFrame.x, kPanelFrame.y);
        const Point at = panel == m_topPanel ? kTopGauge : kBottomGauge;
        e2d::Sprite* gauge =
            ui::addFrameSprite(panel, "gameui/ingame_time_gauge0.webp", at.x, at.y);
        e2d::Sprite* fill = ui::frameSprite("nopolygon/ingame_time_gauge1.webp");
        fill->setAnchorPoint({0.0f, 0.5f});
        fill->setPosition(kGaugeFill.x, kGaugeFill.y);
        gauge->addChild(fill);
        setGauge(fill, kGaugeFull);
        (panel == m_topPanel ? m_topGauge : m_bottomGauge) = fill;
    }
    for (auto& panel : m_capturePanels) {
        panel = e2d::Node::create();
        hud->addChild(panel, 1);
    }

    for (int mode = 0; mode < 3; ++mode) {
        e2d::Node* layer = e2d::Layer::create();
        layer->setVisible(mode == m_mode);
        hud->addChild(layer, 2);
        m_modeHud[mode] = layer;
    }
    if (m_mode == MODE_ONLINE) {
        e2d::Node* online = m_modeHud[MODE_ONLINE];
        for (int who = 0; who < 2; ++who) {
            const PlayerDataInfo& data =
                who == 0 ? m_env.app->getOppData() : m_env.app->getMyData();
            e2d::Sprite* frame = ui::addFrameSprite(online, "gameui/ingame_panel_frame_player.webp",
                                                    kOnlineFrame[who].x, kOnlineFrame[who].y);
            std::string country = data.country;
            std::transform(country.begin(), country.end(), country.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            std::string flag = "country/" + country + ".webp";
            if (country.empty() ||
                !e2d::SpriteFrameCache::getInstance().getSpriteFrameByName(flag)) {
                flag = "country/none.webp";
            }
            ui::addFrameSprite(frame, flag, kFlag.x, kFlag.y)->setScale(kFlagScale);
            ui::addFrameSprite(
                frame, who == 0 ? "common/ingame_txt_opponent.webp" : "common/ingame_txt_me.webp",
                kWhoText.x, kWhoText.y);
            m_gradeImage[who] =
                ui::addFrameSprite(frame, gradeFrame(data.level), kOnlineGrade.x, kOnlineGrade.y);
            m_gradeImage[who]->setScale(kOnlineGradeScale);
            m_scoreLabel[who] = numberLabel(frame, "72.0", kScoreLabel, kScoreScale);
        }
        m_turnSkipButton =
            makeButton(online, "gameui/ingame_btn_turn.webp", kTurnSkip.x, kTurnSkip.y,
                       click_selector(PlayScene::onClick_multiTimeSkip));
        m_giveUpButton = makeButton(online, "gameui/ingame_btn_withdraw.webp", kGiveUp.x, kGiveUp.y,
                                    click_selector(PlayScene::onClick_multiGiveup));
        m_totalTimePanel = ui::addFrameSprite(online, "gameui/ingame_img_withdrawpanel.webp",
                                              kTotalTimePanel.x, kTotalTimePanel.y);
        m_moveCountLabel = numberLabel(m_totalTimePanel, "0S", kMoveCount, kNumScale);
        e2d::Sprite* timePanel = ui::addFrameSprite(
            m_totalTimePanel, "gameui/ingame_img_timepanel.webp", kTimePanel.x, kTimePanel.y);
        m_totalTimeLabel = numberLabel(timePanel, "00 : 00", kTimeLabel, kNumScale);
        setOnlineButtonsVisible(false);
        return;
    }
    e2d::Node* local = m_modeHud[m_mode];
    m_pauseButton = makeButton(local, "common/btn_pause.webp", kPauseButton.x, kPauseButton.y,
                               click_selector(PlayScene::onClick_gamePause));
    m_undoButton = makeButton(local, "gameui/btn_undo.webp", kUndoButton.x, kUndoButton.y,
                              click_selector(PlayScene::onClick_gameUndo));
    if (m_undoButton != nullptr) {
        m_undoLabel = numberLabel(m_undoButton, "0", kUndoCount, 1.0f);
        if (m_undoLabel != nullptr) m_undoLabel->setAnchorPoint({0.5f, 0.5f});
    }
    m_undoRewardButton =
        makeButton(local, "gameui/btn_undo_reward.webp", kUndoButton.x, kUndoButton.y,
                   click_selector(PlayScene::onClick_gameUndo), -1, true);
    if (m_mode == MODE_COMPUTER) {
        e2d::Sprite* frame =
            ui::addFrameSprite(local, "gameui/ingame_panel_frame_ai.webp", kAiFrame.x, kAiFrame.y);
        m_aiGrade = ui::addFrameSprite(frame, gradeFrame(m_env.app->getOppData().level), kAiGrade.x,
                                       kAiGrade.y);
        m_aiGrade->setScale(kAiGradeScale);
        if (m_env.app->getOppData().aiLevel == kMasterLevel) {
            m_aiName = e2d::Label::createWithSystemFont(ui::getDisplayString("computer_master"), "",
                                                        kAiNameFontSize);
            if (m_aiName != nullptr) {
                m_aiName->setPosition(kAiName.x, kAiName.y);
                m_aiName->setColor({255, 236, 170});
                local->addChild(m_aiName, 5);
            }
        }
        m_thinkingLabel = e2d::Label::createWithSystemFont("", "", kThinkingFontSize);
        if (m_thinkingLabel != nullptr) {
            m_thinkingLabel->setAnchorPoint({0.5f, 0.5f});
            m_thinkingLabel->setPosition(kThinking.x, kThinking.y);
            m_thinkingLabel->setColor({255, 255, 255});
            m_thinkingLabel->setVisible(false);
            local->addChild(m_thinkingLabel, 5);
        }
    }
}

// [SECTION] Refreshing the HUD

void PlayScene::updateThinking(float dt) {
    if (m_thinkingLabel == nullptr || !m_solver) return;
    const bool thinking = m_solver->aiPolling();
    if (thinking != m_thinking) {
        m_thinking = thinking;
        m_thinkingTime = 0.0f;
        m_thinkingDots = -1;
        m_thinkingLabel->setVisible(thinking);
        Json::Value ev(Json::objectValue);
        ev["on"] = thinking;
        trace("thinking", ev);
    }
    if (!thinking) return;
    m_thinkingTime += dt;
    const int dots = static_cast<int>(m_thinkingTime * kThinkingDotsPerSecond) % 4;
    if (dots == m_thinkingDots) return;
    m_thinkingDots = dots;
    m_thinkingLabel->setString(ui::getDisplayString("computer_thinking") +
                               std::string(static_cast<std::size_t>(dots), '.'));
}

int PlayScene::undoCount() const {
    return m_env.app->getSaveData().getAppDataInt(kUndoGroup, kUndoIndex);
}

void PlayScene::refreshUi() {
    if (m_mode != MODE_ONLINE) {
        const int count = undoCount();
        if (m_undoButton != nullptr) m_undoButton->setVisible(count > 0);
        if (m_undoLabel != nullptr) m_undoLabel->setString(std::to_string(count));
        if (m_undoRewardButton != nullptr) m_undoRewardButton->setVisible(count <= 0);
        return;
    }
    if (m_solver) {
        const PlayerInfo* who[2] = {&m_solver->player2(), &m_solver->player1()};
        for (int i = 0; i < 2; ++i) {
            if (m_gradeImage[i] != nullptr)
                m_gradeImage[i]->setSpriteFrame(gradeFrame(who[i]->level));
        }
        if (m_retryButton != nullptr) {
            m_retryButton->setEnabled(m_solver->player1().present && m_solver->player2().present);
        }
    }
    refreshUiBattleScore();
}

void PlayScene::refreshUiBattleScore() {
    if (m_mode != MODE_ONLINE || !m_solver) return;
    char text[32];
    const PlayerInfo* who[2] = {&m_solver->player2(), &m_solver->player1()};
    for (int i = 0; i < 2; ++i) {
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(who[i]->getGameScore()));
        if (m_scoreLabel[i] != nullptr) m_scoreLabel[i]->setString(text);
    }
    std::snprintf(text, sizeof text, "%dS", m_solver->record().getTurnCount());
    if (m_moveCountLabel != nullptr) m_moveCountLabel->setString(text);
    const PlayerInfo& a = m_solver->player1();
    const PlayerInfo& b = m_solver->player2();
    const PlayerInfo& han = a.team != 0 ? a : b;
    const PlayerInfo& cho = a.team != 0 ? b : a;
    for (int i = 0; i < 2; ++i) {
        std::snprintf(text, sizeof text, "%.1f",
                      static_cast<double>((i == 0 ? han : cho).getGameScore()));
        if (m_resultScore[i] != nullptr) m_resultScore[i]->setString(text);
    }
}

void PlayScene::setGauge(e2d::Sprite* fill, float width) {
    if (fill == nullptr) return;
    e2d::SpriteFrame* frame = e2d::SpriteFrameCache::getInstance().getSpriteFrameByName(
        "nopolygon/ingame_time_gauge1.webp");
    const e2d::Rect full = frame != nullptr ? frame->getRect() : fill->getTextureRect();
    fill->setTextureRect(e2d::Rect(full.origin.x, full.origin.y, width, full.size.height));
}

float PlayScene::gaugeWidth(bool top) const {
    const e2d::Sprite* fill = top ? m_topGauge : m_bottomGauge;
    return fill != nullptr ? fill->getTextureRect().size.width : 0.0f;
}

void PlayScene::updateTime() {
    if (!m_solver) return;
    const float t = m_solver->turnTimer();
    const float f = std::min(1.0f, std::max(0.0f, 1.0f - t / kTurnSeconds));
    const PlayerInfo* mover = m_solver->getCurrentTurnPlayer();
    if (mover == &m_solver->player1()) {
        setGauge(m_bottomGauge, kGaugeFull * f);
        setGauge(m_topGauge, kGaugeFull);
    } else if (mover == &m_solver->player2()) {
        setGauge(m_topGauge, kGaugeFull * f);
        setGauge(m_bottomGauge, kGaugeFull);
    }
    if (m_mode == MODE_ONLINE && m_totalTimeLabel != nullptr)
        m_totalTimeLabel->setString(totalTimeText());
}

std::string PlayScene::totalTimeText() const {
    if (!m_solver) return "00 : 00";
    const double left = (3600.0 - static_cast<double>(m_solver->gameClock())) * 1000.0;
    const std::int64_t ms = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::trunc(left)));
    const int minutes = static_cast<int>((ms % 3600000) / 60000);
    const int seconds = static_cast<int>((ms % 60000) / 1000);
    char text[16];
    std::snprintf(text, sizeof text, "%02d : %02d", minutes, seconds);
    return text;
}

// [SECTION] Undo and rewarded videos

bool PlayScene::onClick_gameUndo(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                 bool inside) {
    CLICK_GUARD(nullptr)
    if (m_mode == MODE_ONLINE || !m_solver || m_solver->state() != GST_PLAY ||
        !m_solver->isMyTurn()) {
        return true;
    }
    const int count = undoCount();
    if (count < 1) {
        // Disabled first: a host that grants at once reports readiness again
        // inside showVideoAd, and that must win.
        onChangeState(false);
        Json::Value ev(Json::objectValue);
        trace("reward_video", ev);
        janggi::host::Host::getInstance().showVideoAd();
        return true;
    }
    if (m_solver->record().getTurnCount() < 1) return true;
    playSound("SND_UNDO");
    m_env.app->getSaveData().setAppDataInt(kUndoGroup, kUndoIndex, count - 1);
    m_solver->unDo();
    clearSelection();
    m_env.app->saveSaveData();
    draw_gimul();
    refreshUi();
    Json::Value ev(Json::objectValue);
    ev["undo_left"] = count - 1;
    ev["plies"] = m_solver->record().getTurnCount();
    ev["board"] = screenBoardText();
    ev["engine"] = engineBoardText();
    trace("undo", ev);
    return true;
}

void PlayScene::onChangeState(bool ready) {
    if (m_mode == MODE_ONLINE || m_undoRewardButton == nullptr) return;
    m_undoRewardButton->setEnabled(ready);
}

void PlayScene::onReward(int) {
    m_env.app->getSaveData().setAppDataInt(kUndoGroup, kUndoIndex, undoCount() + 1);
    refreshUi();
    Json::Value ev(Json::objectValue);
    ev["undo_left"] = undoCount();
    trace("reward", ev);
}

// [SECTION] Effects

void PlayScene::buildEffects() {
    e2d::Node* layer = m_layers[kEffectLayer];
    for (int code = 1; code <= 13; ++code) {
        e2d::Node* sub = e2d::Layer::create();
        layer->addChild(sub);
        m_effects[static_cast<std::size_t>(code)] = sub;
    }
    const auto messageBox = [this](int code, Point at, const char* image) {
        e2d::Sprite* box = ui::addFrameSprite(m_effects[static_cast<std::size_t>(code)],
                                              "gameui/ingame_textbox.webp", at.x, at.y);
        ui::addFrameSprite(box, image, kMessageInBox.x, kMessageInBox.y);
    };
    const auto popup = [this](int code, const char* image) {
        e2d::Node* sub = m_effects[static_cast<std::size_t>(code)];
        makeBackdrop(sub, kDimmed);
        e2d::Sprite* panel =
            ui::addFrameSprite(sub, "nopolygon/popup_panel.webp", kPopupPanel.x, kPopupPanel.y);
        ui::addFrameSprite(panel, image, kPopupMessage.x, kPopupMessage.y);
        return panel;
    };

    makeBackdrop(m_effects[1], kDimmed);
    e2d::Sprite* spinner =
        ui::addFrameSprite(m_effects[1], "common/loading.webp", kEffectCentre.x, kEffectCentre.y);
    spinner->setOpacity(kSpinnerOpacity);
    spinner->runAction(e2d::RepeatForever::create(e2d::RotateBy::create(1.0f, -360.0f)));

    for (int i = 0; i < 2; ++i) {
        m_checkAnim[i] = play::preparedAnimation("spine/checkmate.json", "spine/checkmate.atlas");
        if (m_checkAnim[i] == nullptr) continue;
        m_checkAnim[i]->setPosition(kEffectCentre.x, kEffectCentre.y);
        m_effects[static_cast<std::size_t>(3 + i)]->addChild(m_checkAnim[i]);
    }
    messageBox(5, kEffectCentre, "gameui/ingame_txt_nextturn.webp");
    messageBox(6, kEffectCentre, "gameui/ingame_txt_timeover.webp");
    messageBox(7, {360, 250}, "gameui/ingame_txt_timelimit.webp");
    messageBox(8, kEffectCentre, "gameui/ingame_txt_timelast.webp");
    messageBox(9, {360, 190}, "common/ingame_txt_repeat.webp");

    e2d::Sprite* skip = popup(10, "common/poup_txt_nextturn.webp");
    makeButton(skip, "common/btn_yes.webp", kPopupYes.x, kPopupYes.y,
               click_selector(PlayScene::onClick_multiTimeSkipYes));
    makeButton(skip, "common/btn_no.webp", kPopupNo.x, kPopupNo.y,
               click_selector(PlayScene::onClick_multiTimeSkipNo));
    e2d::Sprite* giveUp = popup(11, "common/poup_txt_withdraw.webp");
    makeButton(giveUp, "common/btn_yes.webp", kPopupYes.x, kPopupYes.y,
               click_selector(PlayScene::onClick_multiGiveupYes));
    makeButton(giveUp, "common/btn_no.webp", kPopupNo.x, kPopupNo.y,
               click_selector(PlayScene::onClick_multiGiveupNo));
    e2d::Sprite* waitLose = popup(12, "common/popup_txt_waitlose.webp");
    makeButton(waitLose, "common/btn_done.webp", kPopupSingle.x, kPopupSingle.y,
               click_selector(PlayScene::onClick_multiResumeYes));
    e2d::Sprite* wait = popup(13, "common/popup_txt_wait.webp");
    e2d::Sprite* waitSpinner =
        ui::addFrameSprite(wait, "common/loading.webp", kPopupSpinner.x, kPopupSpinner.y);
    waitSpinner->runAction(e2d::RepeatForever::create(e2d::RotateBy::create(1.0f, -360.0f)));
}

void PlayScene::showEffect(int effect) {
    hideEffect();
    if (effect < 1 || effect > 13) return;
    m_layers[kEffectLayer]->setVisible(true);
    m_effects[static_cast<std::size_t>(effect)]->setVisible(true);
    if (effect == 3 || effect == 4) {
        if (e2d::SkeletonAnimation* anim = m_checkAnim[effect - 3]) {
            anim->setToSetupPose();
            anim->setAnimation(0, effect == 3 ? "jang" : "mung", false);
        }
    }
    if (effect != 2) {
        Json::Value ev(Json::objectValue);
        ev["code"] = effect;
        if (effect == 3) ev["call"] = "check";
        if (effect == 4) ev["call"] = "check_answered";
        trace("effect", ev);
    }
}

void PlayScene::hideEffect() {
    if (m_hideScheduled) {
        unschedule("play.hideEffect");
        m_hideScheduled = false;
    }
    m_layers[kEffectLayer]->setVisible(false);
    for (std::size_t i = 1; i < m_effects.size(); ++i) m_effects[i]->setVisible(false);
}

void PlayScene::hideEffectAfter(float seconds) {
    if (m_hideScheduled) unschedule("play.hideEffect");
    m_hideScheduled = true;
    scheduleOnce(
        [this](float) {
            m_hideScheduled = false;
            hideEffect();
        },
        seconds, "play.hideEffect");
}

bool PlayScene::isEffectVisible() const { return m_layers[kEffectLayer]->isVisible(); }

int PlayScene::visibleEffect() const {
    if (!isEffectVisible()) return 0;
    for (std::size_t i = 1; i < m_effects.size(); ++i) {
        if (m_effects[i]->isVisible()) return static_cast<int>(i);
    }
    return 0;
}

void PlayScene::playSound(const std::string& name) { ui::playSound(name); }

// [SECTION] Online buttons

void PlayScene::setOnlineButtonsVisible(bool visible) {
    if (m_turnSkipButton != nullptr) m_turnSkipButton->setVisible(visible);
    if (m_giveUpButton != nullptr) m_giveUpButton->setVisible(visible);
    if (m_totalTimePanel != nullptr) m_totalTimePanel->setVisible(visible);
}

bool PlayScene::onClick_multiTimeSkip(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                      bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (m_mode == MODE_ONLINE && m_solver && m_solver->isMyTurn()) showEffect(10);
    return true;
}

bool PlayScene::onClick_multiTimeSkipYes(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                         bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (m_mode != MODE_ONLINE || !m_solver) return true;
    hideEffect();
    m_solver->turOver();
    return true;
}

bool PlayScene::onClick_multiTimeSkipNo(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                        bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (m_mode == MODE_ONLINE) hideEffect();
    return true;
}

bool PlayScene::onClick_multiGiveup(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                    bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (m_mode == MODE_ONLINE) showEffect(11);
    return true;
}

bool PlayScene::onClick_multiGiveupYes(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                       bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (m_mode != MODE_ONLINE || !m_solver) return true;
    hideEffect();
    m_solver->giveUp();
    return true;
}

bool PlayScene::onClick_multiGiveupNo(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                      bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (m_mode == MODE_ONLINE) hideEffect();
    return true;
}

bool PlayScene::onClick_multiResumeYes(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                       bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (m_mode == MODE_ONLINE) hideEffect();
    return true;
}

// [SECTION] Pause panel

void PlayScene::buildPause() {
    e2d::Node* layer = m_layers[kPauseLayer];
    makeBackdrop(layer, kDimmed);
    const auto& services = ui::uiServices();
    e2d::Sprite* panel =
        ui::addFrameSprite(layer, "bg/pause_panel1.webp", kPausePanel.x, kPausePanel.y);
    panel->setScale(1.0f / services.fx, 1.0f / services.fy);
    m_soundOn = makeButton(panel, "menuui/slide_effecton.webp", kSoundSwitch.x, kSoundSwitch.y,
                           click_selector(PlayScene::onClick_Sound));
    m_soundOff = makeButton(panel, "menuui/slide_effectoff.webp", kSoundSwitch.x, kSoundSwitch.y,
                            click_selector(PlayScene::onClick_Sound));
    m_musicOn = makeButton(panel, "menuui/slide_bgmon.webp", kMusicSwitch.x, kMusicSwitch.y,
                           click_selector(PlayScene::OnClick_Music));
    m_musicOff = makeButton(panel, "menuui/slide_bgmoff.webp", kMusicSwitch.x, kMusicSwitch.y,
                            click_selector(PlayScene::OnClick_Music));
    makeButton(panel, "menuui/pause_btn_exit.webp", kExitButton.x, kExitButton.y,
               click_selector(PlayScene::OnClick_Exit));
    makeButton(panel, "menuui/pause_btn_resume.webp", kResumeButton.x, kResumeButton.y,
               click_selector(PlayScene::OnClick_Continue));
    refreshSoundSwitches();
}

void PlayScene::refreshSoundSwitches() {
    const bool sound = AppManagerCore::getSoundOn();
    const bool music = AppManagerCore::getMusicOn();
    if (m_soundOn != nullptr) m_soundOn->setVisible(sound);
    if (m_soundOff != nullptr) m_soundOff->setVisible(!sound);
    if (m_musicOn != nullptr) m_musicOn->setVisible(music);
    if (m_musicOff != nullptr) m_musicOff->setVisible(!music);
}

bool PlayScene::isPauseVisible() const { return m_layers[kPauseLayer]->isVisible(); }

void PlayScene::showPlayPauseLayer() {
    refreshSoundSwitches();
    m_layers[kPauseLayer]->setVisible(true);
    auto& host = janggi::host::Host::getInstance();
    host.hideAd();
    host.showMidAd(0);
}

void PlayScene::hidePlayPauseLayer() {
    m_layers[kPauseLayer]->setVisible(false);
    auto& host = janggi::host::Host::getInstance();
    if (m_mode != MODE_ONLINE) host.showAd(0);
    host.hideMidAd();
}

void PlayScene::pauseFromButton() {
    if (m_mode == MODE_ONLINE || !m_solver || m_solver->state() != GST_PLAY ||
        !m_solver->isMyTurn()) {
        return;
    }
    m_solver->pauseGame();
    showPlayPauseLayer();
    Json::Value ev(Json::objectValue);
    trace("pause", ev);
}

void PlayScene::resumeFromPause() {
    hidePlayPauseLayer();
    if (m_solver && m_solver->state() == GST_PAUSE) m_solver->resumeGame();
    Json::Value ev(Json::objectValue);
    trace("resume", ev);
}

bool PlayScene::onClick_gamePause(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                  bool inside) {
    if (!isInputEnabled() || !inside || m_mode == MODE_ONLINE || !m_solver ||
        m_solver->state() != GST_PLAY || !m_solver->isMyTurn()) {
        return false;
    }
    CLICK_GUARD("BTN_CLICK")
    pauseFromButton();
    return true;
}

bool PlayScene::OnClick_Continue(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                 bool inside) {
    CLICK_GUARD("BTN_CLICK")
    resumeFromPause();
    return true;
}

bool PlayScene::onClick_Sound(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int, bool inside) {
    CLICK_GUARD(nullptr)
    const bool on = !AppManagerCore::getSoundOn();
    AppManagerCore::setSoundOn(on);
    refreshSoundSwitches();
    if (on) playSound("BTN_CLICK");
    return true;
}

bool PlayScene::OnClick_Music(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int, bool inside) {
    CLICK_GUARD(nullptr)
    const bool on = !AppManagerCore::getMusicOn();
    AppManagerCore::setMusicOn(on);
    refreshSoundSwitches();
    if (m_env.setMusic) m_env.setMusic(on);
    return true;
}

bool PlayScene::OnClick_Exit(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int, bool inside) {
    CLICK_GUARD("POP_WARN")
    PopLayer* popup = PopLayer::create();
    if (popup == nullptr) return true;
    popup->setPopSize(kExitPopupWidth, kExitPopupHeight);
    popup->setBackground(ui::frameSprite("common/poup_txt_tomain.webp"), 0.5f,
                         280.0f / kExitPopupHeight);
    popup->addYesBtnFrame("common/btn_yes.webp", kExitPopupWidth * 0.75f, 107.0f, this,
                          callfunc_selector(PlayScene::OnClick_GameQuit_OK));
    popup->addNoBtnFrame("common/btn_no.webp", kExitPopupWidth * 0.25f, 107.0f, nullptr, nullptr);
    popup->hide_Back_Btn();
    popup->setMessagePositionY(0.55f);
    popup->setMessageColor(e2d::Color3B(255, 255, 255));
    popup->setMessageKey("tomain");
    popup->getPanel()->setPosition(360.0f, kExitPopupHeight / 2.0f + 130.0f);
    addLayer(popup, true, kPopupZ);
    return true;
}

// [SECTION] Back key and leaving

void PlayScene::onKeyReleased(e2d::KeyCode key, e2d::Event*) {
    if (key != e2d::KeyCode::Back || !isKeyEnabled() || m_leaving) return;
    if (m_mode != MODE_ONLINE) {
        if (isPauseVisible()) {
            resumeFromPause();
        } else {
            pauseFromButton();
        }
    }
    if (isResultVisible()) {
        hideResult();
        OnClick_GameQuit_OK();
    }
}

void PlayScene::OnClick_GameQuit_OK() {
    if (m_leaving) return;
    if (m_solver) m_solver->stopGame();
    setInputEnabled(false);
    m_leaving = true;
    TouchSprite* cover = makeBackdrop(this, 0);
    if (cover != nullptr) cover->setLocalZOrder(1000);
    Json::Value ev(Json::objectValue);
    trace("leave_match", ev);
    if (AppManagerCore::getReviewOk()) {
        janggi::host::Host::getInstance().showFullAd();
        scheduleOnce(
            [this](float) {
                if (m_env.goToMenu) m_env.goToMenu(this);
            },
            kFullAdDelay, "play.toMenu");
    } else if (m_env.goToMenu) {
        m_env.goToMenu(this);
    }
}
