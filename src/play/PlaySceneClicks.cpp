// The play screen's button callbacks: each guards the tap by the screen's
// input state and then acts, through the controller and the units; and what
// the buttons start that spans units: undo, pause and resume, the exit popup,
// the back key and leaving the match.
//
// [SECTION] Set-up buttons
// [SECTION] Undo
// [SECTION] Online buttons
// [SECTION] Pause panel
// [SECTION] Result buttons
// [SECTION] Back key and leaving
#include "host/Host.h"
#include "play/PlayScene.h"
#include "shell/AppManagerCore.h"

namespace {

// These two indexes pick out the save-data value that undoCount() reads and onReward() raises.
// PlaySceneMatch.cpp defines the same pair for itself, so both copies must change together.
constexpr int kUndoGroup = 0, kUndoIndex = 3;
constexpr int kPopupZ = 100;
// Kept above kPopupZ, so the cover laid down on leaving also lies over the exit popup that may
// have started it.
constexpr int kCoverZ = 1000;
constexpr float kFullAdDelay = 0.5f;

}  // namespace

// [SECTION] Set-up buttons

bool PlayScene::onClick_gameMaSangIndex(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                                        bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (!m_solver || tag < 0 || tag > 3) return true;
    // The button's tag is itself the arrangement number, 0 to 3. Any other tag has already
    // returned without touching the player or the cursors.
    m_solver->player1().arrangement = tag;
    m_setup.placeCursors(tag);
    return true;
}

bool PlayScene::onClick_gameMaSangReady(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                        bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (!m_solver || m_solver->state() != GST_MASANG || m_solver->player1().ready) return true;
    // Reached only in GST_MASANG and only while the local player is not ready, so a second tap
    // after confirming does nothing.
    m_solver->confirmArrangement();
    return true;
}

bool PlayScene::onClick_gameJubStart(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                     bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (!m_solver || !m_solver->handicapOpen()) return true;
    Json::Value ev(Json::objectValue);
    // Counted before the start, so the trace holds the number of pieces chosen whatever
    // startAfterHandicap does to the list. The scores below are read after it, so they are those
    // the match begins with.
    ev["removed"] = static_cast<int>(m_solver->removals().size());
    m_solver->startAfterHandicap();
    ev["score_me"] = m_solver->player1().getGameScore();
    ev["score_opp"] = m_solver->player2().getGameScore();
    trace("handicap_start", ev);
    return true;
}

// [SECTION] Undo

bool PlayScene::onClick_gameUndo(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                 bool inside) {
    // No click sound is named here, because SND_UNDO should be heard only when a move is really
    // taken back.
    CLICK_GUARD(nullptr)
    if (m_mode == MODE_ONLINE || !m_solver || m_solver->state() != GST_PLAY ||
        !m_solver->isMyTurn()) {
        return true;
    }
    // With no undo left the tap asks for a rewarded video instead and takes nothing back. onReward
    // later adds the undo, and the player has to tap again to use it.
    const int count = undoCount();
    if (count < 1) {
        // Disabled first: a host that grants at once reports readiness again
        // inside showVideoAd, and that must win.
        onChangeState(false);
        trace("reward_video", Json::Value(Json::objectValue));
        janggi::host::Host::getInstance().showVideoAd();
        return true;
    }
    // An empty record returns before anything is spent: with 3 undos and no turn played, the count
    // stays 3.
    if (m_solver->record().getTurnCount() < 1) return true;
    playSound("SND_UNDO");
    // One undo is paid per tap whatever number of plies unDo takes back, so 2 becomes 1.
    // saveSaveData below writes the new count out once the controller has stepped back.
    m_env.app->getSaveData().setAppDataInt(kUndoGroup, kUndoIndex, count - 1);
    m_solver->unDo();
    // The selection and its markers belong to the position just undone, so they go before the
    // pieces are redrawn.
    clearSelection();
    m_env.app->saveSaveData();
    draw_gimul();
    refreshUi();
    Json::Value ev(Json::objectValue);
    ev["undo_left"] = count - 1;
    ev["plies"] = m_solver->record().getTurnCount();
    // Both texts use the same format, the sprites' view and the engine's view of the 90 cells, so
    // a trace reader can compare them directly after the redraw.
    ev["board"] = screenBoardText();
    ev["engine"] = engineBoardText();
    trace("undo", ev);
    return true;
}

// [SECTION] Online buttons

bool PlayScene::onClick_multiTimeSkip(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                      bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (m_mode == MODE_ONLINE && m_solver && m_solver->isMyTurn()) showEffect(10);
    return true;
}

// The turn is handed over here and not in onClick_multiTimeSkip, which only shows effect 10. The
// effect is hidden first, so whatever the controller shows in response is not hidden again by this
// callback.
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

// Unlike the time skip, this does not ask whose turn it is. The game is given up only in
// onClick_multiGiveupYes, so showing effect 11 commits the player to nothing.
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

void PlayScene::pauseFromButton() {
    if (m_mode == MODE_ONLINE || !m_solver || m_solver->state() != GST_PLAY ||
        !m_solver->isMyTurn()) {
        return;
    }
    m_solver->pauseGame();
    showPlayPauseLayer();
    trace("pause", Json::Value(Json::objectValue));
}

void PlayScene::resumeFromPause() {
    hidePlayPauseLayer();
    // Only a match still in GST_PAUSE is resumed. If the controller has moved to another state
    // meanwhile, the panel closes and that state is left alone.
    if (m_solver && m_solver->state() == GST_PAUSE) m_solver->resumeGame();
    trace("resume", Json::Value(Json::objectValue));
}

bool PlayScene::onClick_gamePause(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                  bool inside) {
    // Tested before the guard, so a tap that cannot pause returns false without reaching the guard
    // or its click sound.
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
    // The guard gets no sound because the click depends on the new setting: switching on plays it
    // below as confirmation, switching off stays silent.
    CLICK_GUARD(nullptr)
    const bool on = !AppManagerCore::getSoundOn();
    AppManagerCore::setSoundOn(on);
    m_pause.showSettings(AppManagerCore::getSoundOn(), AppManagerCore::getMusicOn());
    if (on) playSound("BTN_CLICK");
    return true;
}

bool PlayScene::OnClick_Music(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int, bool inside) {
    CLICK_GUARD(nullptr)
    const bool on = !AppManagerCore::getMusicOn();
    AppManagerCore::setMusicOn(on);
    // The setting is stored first and the panel reads it back, so the switch shows the stored
    // value. The music itself changes only through the setMusic hook, which may be empty.
    m_pause.showSettings(AppManagerCore::getSoundOn(), AppManagerCore::getMusicOn());
    if (m_env.setMusic) m_env.setMusic(on);
    return true;
}

bool PlayScene::OnClick_Exit(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int, bool inside) {
    CLICK_GUARD("POP_WARN")
    PopLayer* popup =
        play::PlayPause::makeExitPopup(this, callfunc_selector(PlayScene::OnClick_GameQuit_OK));
    // The match goes on existing behind the popup. Its confirm callback, OnClick_GameQuit_OK, is
    // what leaves.
    if (popup != nullptr) addLayer(popup, true, kPopupZ);
    return true;
}

// [SECTION] Result buttons

bool PlayScene::toFinalState() {
    if (!m_solver) return false;
    if (m_solver->state() != GST_END) m_solver->changeGameState(GST_END);
    return m_solver->state() == GST_END;
}

bool PlayScene::onClick_resultClose(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                    bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (m_mode == MODE_ONLINE) toFinalState();
    OnClick_GameQuit_OK();
    return true;
}

bool PlayScene::onClick_resultSharae(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                     bool inside) {
    CLICK_GUARD("BTN_CLICK")
    janggi::host::Host::getInstance().goshare(4);
    return true;
}

bool PlayScene::onClick_resultMultiGiboSave(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                            bool inside) {
    CLICK_GUARD("BTN_CLICK")
    saveResultRecord();
    return true;
}

bool PlayScene::onClick_resultMultiRetry(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                         bool inside) {
    // Off line there is no rematch: the tap only runs through the guard, and the return value says
    // whether the guard let it pass.
    if (m_mode != MODE_ONLINE) {
        return guardClick(this, id, inside, nullptr) != ClickGuard::Refuse;
    }
    CLICK_GUARD("BTN_CLICK")
    if (!toFinalState()) return true;
    // A rematch is requested only from GST_END, so a failed toFinalState above stops the request
    // and its trace line.
    m_solver->requestRematch();
    trace("rematch_asked", Json::Value(Json::objectValue));
    return true;
}

// [SECTION] Back key and leaving

void PlayScene::onKeyReleased(e2d::KeyCode key, e2d::Event*) {
    if (key != e2d::KeyCode::Back || !isKeyEnabled() || m_leaving) return;
    // Off line the key toggles the pause panel. Online it skips this part, so there the key acts
    // only on a visible result.
    if (m_mode != MODE_ONLINE) {
        if (isPauseVisible()) {
            resumeFromPause();
        } else {
            pauseFromButton();
        }
    }
    // Checked in both modes and after the pause step, so a result on show is closed and the match
    // left.
    if (isResultVisible()) {
        hideResult();
        OnClick_GameQuit_OK();
    }
}

// The single way out, used by the exit popup, the result's close button and the back key. The
// m_leaving flag makes it run once: a second call during the delay before the menu returns at
// once, so the menu is not loaded twice.
void PlayScene::OnClick_GameQuit_OK() {
    if (m_leaving) return;
    // The controller is stopped first, since the scene stays on show until the menu has loaded and
    // the match must not play on behind the cover.
    if (m_solver) m_solver->stopGame();
    setInputEnabled(false);
    m_leaving = true;
    TouchSprite* cover =
        play::addBackdrop(this, 0, click(click_selector(PlayScene::onClick_BlackBack)));
    if (cover != nullptr) cover->setLocalZOrder(kCoverZ);
    trace("leave_match", Json::Value(Json::objectValue));
    if (AppManagerCore::getReviewOk()) {
        janggi::host::Host::getInstance().showFullAd();
        // The menu load waits half a second after the advert is requested. Without the review flag
        // there is no advert and the menu is loaded immediately.
        scheduleOnce(
            [this](float) {
                if (m_env.goToMenu) m_env.goToMenu(this);
            },
            kFullAdDelay, "play.toMenu");
    } else if (m_env.goToMenu) {
        m_env.goToMenu(this);
    }
}
