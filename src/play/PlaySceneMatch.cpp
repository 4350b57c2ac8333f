// The play screen's MatchScreen side: what the match controller asks of the
// screen, shown by the unit it concerns.
//
// [SECTION] Board set-up
// [SECTION] Set-up panels
// [SECTION] HUD
// [SECTION] Effects
// [SECTION] Pause
// [SECTION] Result
// [SECTION] Rewarded videos
#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine2d/scene/Sprite.h"
#include "host/Host.h"
#include "play/PlayScene.h"
#include "shell/AppManagerCore.h"
#include "ui/UiServices.h"

namespace {

// Resting height of a capture panel's title inside its panel. janggi_init may raise a title above
// it but does not place one lower.
constexpr float kPanelTitleY = 58.0f;
// Save-data app values.
constexpr int kUndoGroup = 0, kUndoIndex = 3;
constexpr int kTopBattlesGroup = 2, kTopBattlesIndex = 6;

}  // namespace

// [SECTION] Board set-up

void PlayScene::janggi_init() {
    m_marks.clearSelection();
    // A new board can arrive in the middle of a move. The travelling sprite then gets its actions
    // stopped and its saved z-order and normal scale back; otherwise it would stay enlarged or
    // above its neighbours when reused.
    if (m_movingSprite != nullptr) {
        m_movingSprite->stopAllActions();
        m_board.pieceLayer()->reorderChild(m_movingSprite, m_savedZ);
        m_movingSprite->setScale(1.0f);
        m_movingSprite = nullptr;
    }
    m_moving = m_computerMove = false;
    m_elapsed = m_duration = 0.0f;
    if (!m_solver) return;
    m_solver->initBoard();
    // Seeded after initBoard, so random numbers drawn during the set-up cannot shift the sequence
    // the match starts with.
    if (m_env.tieBreakSeed) srand48(*m_env.tieBreakSeed);
    // Each capture panel sits at the lower-left corner of its owner's panel.
    // With the layers moved down, the bottom panel's corner lies under the
    // screen's edge, which would cut the lettering at the foot of the panel's
    // title: only the title is lifted clear of the edge.
    const bool iAmCho = m_solver->player1().team == 0;
    // The HUD layer's offset turned into its own coordinates: a layer moved down to y = -40 has
    // the screen's lower edge at 40.
    const float screenBottom = -m_layers[kHudLayer]->getPositionY();
    constexpr float kTitleMargin = 6.0f;
    m_hud.placeCapturePanels(iAmCho ? 0 : 1);
    for (int side = 0; side < 2; ++side) {
        e2d::Sprite* title = m_board.panelTitle(side);
        if (title == nullptr) continue;
        const float foot = m_hud.capturePanel(side)->getPositionY() + kPanelTitleY -
                           title->getContentSize().height / 2;
        // Lifts the title only as far as needed. With the edge at 40, the panel at 0 and a title
        // 40 high, the foot is 0 + 58 - 20 = 38, so the lift is 40 + 6 - 38 = 8 and the foot ends
        // 6 above the edge. A panel well clear of the edge gives a negative value, which max turns
        // into 0.
        title->setPositionY(kPanelTitleY + std::max(0.0f, screenBottom + kTitleMargin - foot));
    }
    m_board.setBottomColour(m_solver->player1().engineColor());
}

void PlayScene::draw_ready_gimul() {
    if (!m_solver) return;
    const PlayerInfo& a = m_solver->player1();
    const PlayerInfo& b = m_solver->player2();
    // Readiness belongs to a player but pieces are drawn by colour, so each player is mapped
    // through its team, where 0 is cho. If only a han player is ready, only the han pieces appear.
    const bool cho = (a.ready && a.team == 0) || (b.ready && b.team == 0);
    const bool han = (a.ready && a.team != 0) || (b.ready && b.team != 0);
    m_board.drawPiecesOnly(cho, han);
}

void PlayScene::jubinit() {
    if (m_solver) m_solver->applyRemovals();
}

// [SECTION] Set-up panels

void PlayScene::showMaSang() {
    m_setup.showArrangement(m_solver ? m_solver->player1().team : 0,
                            m_solver ? m_solver->player1().arrangement : 0);
}

void PlayScene::hideMaSang() { m_setup.hideArrangement(); }

void PlayScene::hideMaSangButtons() { m_setup.hideArrangementButtons(); }

void PlayScene::hideOppWait() { m_setup.hideOpponentWait(); }

void PlayScene::drawReadyUI() {
    if (m_solver) m_setup.showReadyCountdown(m_solver->stateTime());
}

void PlayScene::showJubLayer() { m_setup.showHandicapEditor(); }

void PlayScene::hideJubLayer() { m_setup.hideHandicapEditor(); }

void PlayScene::showStartWait() { m_setup.showStartCountdown(); }

void PlayScene::hideStartWait() { m_setup.hideStartCountdown(); }

void PlayScene::drawStartWaitUI() {
    if (m_solver) m_setup.showStartCountdownAt(m_solver->stateTime());
}

// [SECTION] HUD

int PlayScene::undoCount() const {
    return m_env.app->getSaveData().getAppDataInt(kUndoGroup, kUndoIndex);
}

void PlayScene::refreshUi() {
    if (m_mode != MODE_ONLINE) {
        // Off line the undo count is all that needs refreshing. The grades, scores and retry
        // button below belong to the online mode.
        m_hud.showUndoCount(undoCount());
        return;
    }
    if (m_solver) {
        m_onlineHud.setGrades(m_solver->player2().level, m_solver->player1().level);
        // A rematch needs both sides, so the button goes dead as soon as either player is no
        // longer present.
        m_result.setRetryEnabled(m_solver->player1().present && m_solver->player2().present);
    }
    refreshUiBattleScore();
}

void PlayScene::refreshUiBattleScore() {
    if (m_mode != MODE_ONLINE || !m_solver) return;
    const PlayerInfo& me = m_solver->player1();
    const PlayerInfo& opp = m_solver->player2();
    m_onlineHud.setScores(opp.getGameScore(), me.getGameScore());
    m_onlineHud.setMoveCount(m_solver->record().getTurnCount());
    const PlayerInfo& han = me.team != 0 ? me : opp;
    const PlayerInfo& cho = me.team != 0 ? opp : me;
    m_result.setScores(han.getGameScore(), cho.getGameScore());
}

void PlayScene::updateTime() {
    if (!m_solver) return;
    // The mover is recognised by address against the controller's two players. When it is neither
    // of them, the gauges are told so instead of crediting one side.
    const PlayerInfo* mover = m_solver->getCurrentTurnPlayer();
    const auto who = mover == &m_solver->player1()   ? play::PlayHud::Mover::Me
                     : mover == &m_solver->player2() ? play::PlayHud::Mover::Opponent
                                                     : play::PlayHud::Mover::Neither;
    m_hud.showTurnTime(m_solver->turnTimer(), who);
    if (m_mode == MODE_ONLINE) m_onlineHud.setTotalTime(totalTimeText());
}

void PlayScene::setOnlineButtonsVisible(bool visible) { m_onlineHud.setButtonsVisible(visible); }

// [SECTION] Effects

void PlayScene::showEffect(int effect) { m_effects.show(effect); }

void PlayScene::hideEffect() { m_effects.hide(); }

void PlayScene::hideEffectAfter(float seconds) { m_effects.hideAfter(seconds); }

bool PlayScene::isEffectVisible() const { return m_effects.isVisible(); }

void PlayScene::playSound(const std::string& name) { ui::playSound(name); }

// [SECTION] Pause

void PlayScene::showPlayPauseLayer() {
    m_pause.show(AppManagerCore::getSoundOn(), AppManagerCore::getMusicOn());
    auto& host = janggi::host::Host::getInstance();
    // The pause panel exchanges one advert for another, and hidePlayPauseLayer reverses it. The
    // two must stay paired.
    host.hideAd();
    host.showMidAd(0);
}

void PlayScene::hidePlayPauseLayer() {
    m_pause.hide();
    auto& host = janggi::host::Host::getInstance();
    // The controller also reaches this through hidePause, online included, so the mode is checked
    // before the regular advert is brought back.
    if (m_mode != MODE_ONLINE) host.showAd(0);
    host.hideMidAd();
}

// [SECTION] Result

void PlayScene::showResult(int kind) {
    // The result takes the place of any notice still up (the opponent's
    // pause notice when its pauses ran out, a confirmation).
    m_effects.hide();
    play::PlayResultPanel::Outcome outcome;
    if (m_solver) {
        const PlayerInfo& me = m_solver->player1();
        outcome.decided = m_solver->resultValid();
        outcome.choWon = m_solver->iWon() == (me.team == 0);
        outcome.opponentPresent = m_solver->player2().present;
        outcome.hourReached = m_solver->hourReached();
        outcome.scores = play::PlayResultPanel::Outcome::Scores{me.getGameScore(),
                                                                m_solver->player2().getGameScore(),
                                                                m_solver->record().getTurnCount()};
    }
    m_result.show(kind, outcome);
    if (m_mode != MODE_ONLINE) {
        // A negative index means that no record slot is free, so saving is offered from slot 0
        // upwards. Online, refreshBattleResultUiGiboSave does the same when the controller asks.
        m_result.setRecordSaveEnabled(m_env.app->getGiboInfoData().getFirstEmptyIndex() >= 0);
    }
    refreshUi();
}

void PlayScene::hideResult() { m_result.hide(); }

void PlayScene::hideMultiDrawInfo() { m_result.hideDrawInfo(); }

void PlayScene::showResultButtons() { m_result.showButtons(); }

void PlayScene::showResultMessage(const std::string& image) { m_result.showMessage(image); }

// Shared by the two refresh calls below, which differ only in whether the grade animations start
// over. It gathers five ladder results, the player's level and a saved value, and does nothing off
// line.
void PlayScene::showGradeDisplay(bool resetAnimations) {
    if (m_mode != MODE_ONLINE) return;
    const GradeLadder ladder = m_env.app->makeGradeLadder();
    std::array<int, 5> recent{};
    for (std::size_t i = 0; i < recent.size(); ++i)
        recent[i] = ladder.getBattleInfo(static_cast<int>(i));
    m_result.showGrades(recent, m_env.app->getMyData().level,
                        m_env.app->getSaveData().getAppDataInt(kTopBattlesGroup, kTopBattlesIndex),
                        resetAnimations);
}

void PlayScene::refreshGradeDisplay() { showGradeDisplay(false); }

void PlayScene::refreshBattleResultUi() { showGradeDisplay(true); }

void PlayScene::updateBattleResultUi(float dt) {
    if (m_mode != MODE_ONLINE || !m_solver) return;
    // Called with the frame time to advance the grade animation. The level is read afresh on each
    // call, so a level changed meanwhile is picked up.
    m_result.animateGrade(dt, m_solver->resultInfo(), m_env.app->getMyData().level);
}

void PlayScene::refreshBattleResultUiGiboSave() {
    if (m_mode != MODE_ONLINE) return;
    m_result.setRecordSaveEnabled(m_env.app->getGiboInfoData().getFirstEmptyIndex() >= 0);
}

// [SECTION] Rewarded videos

void PlayScene::onChangeState(bool ready) {
    // Only the local modes offer undo, so readiness of a rewarded video is ignored online.
    if (m_mode != MODE_ONLINE) m_hud.setRewardReady(ready);
}

void PlayScene::onReward(int) {
    // Each reward is worth exactly one undo, whatever amount the host reports: 0 becomes 1, and
    // the next tap on undo takes a move back instead of asking for a video.
    m_env.app->getSaveData().setAppDataInt(kUndoGroup, kUndoIndex, undoCount() + 1);
    refreshUi();
    Json::Value ev(Json::objectValue);
    ev["undo_left"] = undoCount();
    trace("reward", ev);
}
