// [SECTION] Construction and state machine
// [SECTION] Per-state actions
// [SECTION] Play state
// [SECTION] Turns and judging
// [SECTION] Undo
// [SECTION] Board helpers
// [SECTION] Computer opponent
// [SECTION] Online: pausing, rematch, giving up, leaving
// [SECTION] Online: sending and receiving
#include "match/StageSolver.h"

#include <chrono>
#include <cmath>
#include <memory>

#include "base/Log.h"
#include "engine/Engine.h"

// [SECTION] Construction and state machine

StageSolver::StageSolver(int gamemode, PlayerDataInfo& myData, PlayerDataInfo& oppData,
                         MatchServices services)
    : m_gamemode(gamemode),
      m_myData(myData),
      m_oppData(oppData),
      m_services(std::move(services)),
      m_screen(*m_services.screen) {
    // A caller that supplies no search function gets the engine's own. This is settled before
    // init(), and the ladder is created only when a store was handed in, so later code tests
    // ladder() for null rather than the game mode alone.
    if (!m_services.search.run) m_services.search = engineSearch();
    if (m_services.ladderStore != nullptr) {
        m_ladder.emplace(*m_services.ladderStore, m_myData, m_services.reports);
    }
    init();
}

// The search thread is given a pointer to this object in startSolveThread, so it has to be joined
// before the members it works with are destroyed.
StageSolver::~StageSolver() { stopAi(); }

// Builds both side records anew from the player data and enters set-up. The state is put to
// GST_NONE first, because changeGameState ignores a change to the state already held. The retry
// flags are cleared by hand, since PlayerInfo::init leaves them as they were.
void StageSolver::init() {
    m_aiState = AI_IDLE;
    m_state = m_prevState = GST_NONE;
    m_player1.init();
    m_player2.init();
    m_player1.setPlayerInfo(m_myData);
    m_player2.setPlayerInfo(m_oppData);
    m_player1.present = m_player2.present = true;
    m_player1.retry = m_player2.retry = false;
    changeGameState(GST_SETUP);
}

// The one place where the state changes. The old state's exit actions run while m_state still
// names it, then the clock is zeroed, then the new state's entry actions run. Asking for the
// current state does nothing and returns false, so entry actions are not repeated. Entry actions
// may themselves lead to code that reads m_state, so it is set before enterState.
bool StageSolver::changeGameState(GAME_ST s) {
    if (s == m_state) return false;
    m_prevState = m_state;
    exitState(m_state);
    m_state = s;
    m_stateTime = 0.0f;
    enterState(s);
    return true;
}

// The search is polled in fixed steps, so a long frame is worked off in several polls instead of
// one. The loop tests m_aiPolling again because readSolveThread clears it once the search ends.
// Polling comes before the state update, so a finished search can be played in the same frame.
void StageSolver::update(float dt) {
    if (m_aiPolling) {
        m_aiPollTime += dt;
        while (m_aiPolling && m_aiPollTime >= kAiPollSeconds) {
            m_aiPollTime -= kAiPollSeconds;
            readSolveThread(kAiPollSeconds);
        }
    }
    updateGameState(dt);
}

void StageSolver::updateGameState(float dt) {
    m_stateTime += dt;
    frameState(dt);
}

// [SECTION] Per-state actions

void StageSolver::initGame() {
    // The search is joined before anything is reset, since it works on the shared engine board.
    stopAi();
    m_iWon = false;
    m_resultValid = false;
    m_player1.ready = m_player2.ready = false;
    m_player1.retry = m_player2.retry = false;
    m_aiState = AI_IDLE;
    // A first move kept back from the previous match must not be played into the new one.
    m_earlyPeerMove.reset();
    m_record.init();
}

// Gives each side its colour and turn order. Offline the chosen team is also the turn index, so
// cho (0) moves first. Online both devices work it out separately from the same two records, and
// each comparison gives opposite answers on the two sides, so they agree without asking each
// other.
void StageSolver::setTurnInfo() {
    if (m_gamemode != MODE_ONLINE) {
        m_player1.turnIndex = m_player1.team;
        m_player2.turnIndex = m_player2.team;
        return;
    }
    const auto& m = m_player1;
    const auto& o = m_player2;
    const auto u = [](int v) { return static_cast<unsigned>(v); };
    bool iAmCho = false;
    // The weaker record gets cho and the first move: lower level, then fewer wins, then more
    // losses, then the room host. With levels 5 here and 7 there, 7 > 5 makes this side cho, while
    // the other device tests 5 > 7 and takes han. The unsigned comparison ranks a negative value
    // above all ordinary ones, the same way on both devices.
    if (u(o.level) != u(m.level)) {
        iAmCho = u(o.level) > u(m.level);
    } else if (u(o.wins) != u(m.wins)) {
        iAmCho = u(o.wins) > u(m.wins);
    } else if (u(o.losses) != u(m.losses)) {
        iAmCho = u(o.losses) < u(m.losses);
    } else {
        iAmCho = m.host;
    }
    m_player1.team = m_player1.turnIndex = iAmCho ? 0 : 1;
    m_player2.team = m_player2.turnIndex = iAmCho ? 1 : 0;
    // When the records tie, the host flag alone decides the colour, so two sides with the same
    // role would both take the same one. The match is left whether or not the records tied.
    if (m_player1.host == m_player2.host) {
        JLOG_WARN("match", "both sides claim the same room role; leaving");
        leaveMatch();
    }
}

void StageSolver::enterState(GAME_ST s) {
    const bool online = m_gamemode == MODE_ONLINE;
    // A match can end while the computer is still thinking, for instance when the player gives up,
    // so the search is stopped before any result is shown.
    if (isResultPhase(s)) stopAi();
    switch (s) {
        case GST_SETUP:
            initGame();
            setTurnInfo();
            break;
        case GST_MASANG:
            m_screen.hideEffect();
            m_screen.hideResult();
            m_screen.hideMaSang();
            m_screen.hidePause();
            m_screen.hideStartWait();
            m_screen.hideMultiDrawInfo();
            m_screen.hideJubLayer();
            if (!online) {
                // Offline nobody has to confirm an arrangement, so both sides count as ready at
                // once. Online the ready flags are not touched here: initGame cleared them, and a
                // peer's PKT_READY received since then must still count.
                m_player1.ready = m_player2.ready = true;
            } else {
                m_player1.retry = m_player2.retry = false;
                m_screen.janggi_init();
                m_screen.clear_gimul();
                m_screen.showMaSang();
                m_screen.setOnlineButtonsVisible(false);
            }
            break;
        case GST_JUB:
            m_handicapOpen = false;
            m_screen.janggi_init();
            m_screen.clear_gimul();
            m_screen.draw_ready_gimul();
            // Both records must carry the handicap flag. The open flag then holds this state in
            // frameState until startAfterHandicap clears it.
            if (m_gamemode == MODE_COMPUTER && m_player1.handicap == 1 && m_player2.handicap == 1) {
                m_handicapOpen = true;
                m_removals.clear();
                m_screen.showJubLayer();
            }
            break;
        case GST_START:
            // Clocks and the hour flags start from zero for each match. The record's base is taken
            // here because both arrangements are settled by now; online the peer's is known only
            // after its PKT_READY.
            m_gameClock = 0.0f;
            m_turnTimer = 0.0f;
            m_oppTimeOverScore = m_hourReached = m_captureAfterHour = m_lastChance = false;
            m_turnWarned = false;
            m_record.setBase(m_player1.team, m_player1.arrangement, m_player2.team,
                             m_player2.arrangement);
            if (online) {
                m_screen.playSound("SND_GAMESTART");
                m_screen.showStartWait();
                if (ladder() != nullptr) ladder()->onlineStart();
            } else {
                m_screen.playSound("SND_AIP2PSTART");
            }
            break;
        case GST_PLAY:
            m_screen.hideEffect();
            // The notice is for the side that still has a turn to answer a capture made after the
            // hour; checkTurn_Result sets m_lastChance.
            if (isMyTurn() && m_lastChance) m_screen.showEffect(EFFECT_LAST_CHANCE);
            break;
        case GST_TURN:
            // The turn passes on entry to the state and not on leaving it. From here on isMyTurn()
            // speaks of the next player, so whatever concerns the player who just moved has to be
            // done before the state change, as playerControl does. The check, pass and time-out
            // states follow the same rule.
            changeTurn(true);
            m_screen.showEffect(EFFECT_TURN);
            break;
        case GST_JANG:
            changeTurn(true);
            m_screen.showEffect(EFFECT_CHECK);
            m_screen.playSound("SND_JANG");
            break;
        case GST_MUNG:
            changeTurn(true);
            m_screen.showEffect(EFFECT_CHECK_ANSWERED);
            m_screen.playSound("SND_MUNG");
            break;
        case GST_SKIP:
            changeTurn(true);
            m_screen.showEffect(EFFECT_PASS);
            m_screen.playSound("SND_TURNTIMEOVER");
            break;
        case GST_TIMEOVER:
            changeTurn(true);
            m_screen.showEffect(EFFECT_TIME_OUT);
            m_screen.playSound("SND_TURNTIMEOVER");
            break;
        case GST_WIN:
        case GST_LOSE: {
            const bool win = s == GST_WIN;
            if (online && ladder() != nullptr) {
                if (win) {
                    ladder()->onlineWin(m_player1, m_resultInfo);
                } else {
                    ladder()->onlineLoss(m_player1, m_resultInfo);
                }
            }
            m_screen.showResult(win ? 0 : 1);
            m_screen.refreshBattleResultUi();
            m_screen.refreshBattleResultUiGiboSave();
            break;
        }
        case GST_P2P_RESULT:
            m_screen.showResult(0);
            break;
        case GST_END:
            // The exit actions of the win or lose state, including the ladder's leave step, have
            // already run when this state is entered, so the record sent to the peer is read after
            // them.
            if (online) sendMyWinLose();
            if (ladder() != nullptr) ladder()->matchEnd(m_gamemode);
            break;
        default:
            break;
    }
}

void StageSolver::exitState(GAME_ST s) {
    const bool online = m_gamemode == MODE_ONLINE;
    switch (s) {
        case GST_MASANG:
            m_screen.hideMaSang();
            break;
        case GST_JUB:
            m_handicapOpen = false;
            m_screen.hideJubLayer();
            break;
        case GST_START:
            if (online) {
                m_screen.hideStartWait();
                m_screen.hideMultiDrawInfo();
                m_screen.setOnlineButtonsVisible(true);
            }
            break;
        case GST_TURN:
        case GST_JANG:
        case GST_MUNG:
        case GST_SKIP:
        case GST_TIMEOVER:
            // The five states that end a turn share one exit: the notice goes and the pieces are
            // redrawn from the board before play goes on.
            finishTurnState();
            break;
        case GST_WIN:
        case GST_LOSE:
            if (online) {
                if (ladder() != nullptr) {
                    if (s == GST_WIN) {
                        ladder()->leaveWin(m_player1);
                    } else {
                        ladder()->leaveLoss(m_player1);
                    }
                }
                m_screen.refreshGradeDisplay();
                m_screen.showResultButtons();
            }
            break;
        default:
            break;
    }
}

void StageSolver::finishTurnState() const {
    m_screen.hideEffect();
    m_screen.draw_gimul();
}

void StageSolver::frameState(float dt) {
    const bool online = m_gamemode == MODE_ONLINE;
    // A first move that came in during the arrangement is handled once this side reaches the
    // start. It is copied and the slot emptied before onPacket runs, so the packet cannot be taken
    // twice. The switch below then works on whatever state the move has led to.
    if (m_earlyPeerMove && m_state >= GST_START) {
        const MatchPacket early = *m_earlyPeerMove;
        m_earlyPeerMove.reset();
        onPacket(early);
    }
    switch (m_state) {
        case GST_SETUP:
            // The short wait leaves time after entry before the colour is announced to the peer.
            // Turn 0 belongs to the side whose turnIndex is 0, which is cho.
            if (m_stateTime >= 0.1f) {
                if (online && m_player2.present) sendBaseInfo(m_player1.team);
                m_firstTurn = 0;
                m_turn = 0;
                changeGameState(GST_MASANG);
            }
            break;
        case GST_MASANG:
            if (online) {
                m_screen.drawReadyUI();
                // A player who has not confirmed in time gets the arrangement currently selected.
                // confirmArrangement sets the ready flag, so this runs once, and it also tells the
                // peer.
                if (!m_player1.ready && m_stateTime >= kReadySeconds) confirmArrangement();
                if (m_player1.ready && m_player2.ready) changeGameState(GST_JUB);
            } else if (m_stateTime >= 0.02f) {
                changeGameState(GST_JUB);
            }
            break;
        case GST_JUB:
            // With the handicap choice open, time alone does not move the match on;
            // startAfterHandicap does.
            if (m_stateTime >= 0.02f && !m_handicapOpen) changeGameState(GST_START);
            break;
        case GST_START:
            if (online) {
                m_screen.drawStartWaitUI();
                if (m_stateTime >= 3.0f) changeGameState(GST_PLAY);
            } else if (m_stateTime >= 0.02f) {
                changeGameState(GST_PLAY);
            }
            break;
        case GST_PLAY:
            framePlay(dt);
            break;
        case GST_MOVING:
            // No time limit ends this state. It ends when completeMove carries the move out on the
            // engine board and playerControl picks the next state.
            if (m_screen.isMoving()) m_screen.updateMoving(dt);
            break;
        case GST_TURN:
            if (m_stateTime >= 0.02f) changeGameState(GST_PLAY);
            break;
        case GST_JANG:
        case GST_MUNG:
            if (m_stateTime >= 1.0f) changeGameState(GST_PLAY);
            break;
        case GST_SKIP:
        case GST_TIMEOVER:
            if (m_stateTime >= 0.7f) changeGameState(GST_PLAY);
            break;
        case GST_WIN_WAIT:
            if (m_stateTime >= 1.2f) changeGameState(GST_WIN);
            break;
        case GST_LOSE_WAIT:
            if (m_stateTime >= 1.2f) changeGameState(GST_LOSE);
            break;
        case GST_WIN:
        case GST_LOSE:
            if (online) {
                // Online the result stays longer so that its animated display can run: 3.5 seconds
                // for a win and 3.0 for a loss, against 1.2 seconds in the other modes.
                const float shown = m_state == GST_WIN ? 3.5f : 3.0f;
                if (m_stateTime < shown) {
                    m_screen.updateBattleResultUi(dt);
                } else {
                    changeGameState(GST_END);
                }
            } else if (m_stateTime >= 1.2f) {
                changeGameState(GST_END);
            }
            break;
        case GST_P2P_RESULT:
            if (m_stateTime >= 1.2f) changeGameState(GST_END);
            break;
        default:
            break;
    }
}

// [SECTION] Play state

void StageSolver::framePlay(float dt) {
    const bool online = m_gamemode == MODE_ONLINE;
    if (m_lastChance && m_turnTimer >= 2.0f && m_screen.isEffectVisible()) m_screen.hideEffect();

    // While the opponent is away neither the game clock nor the turn timer runs. The total is kept
    // over several pauses, as PKT_RESUME does not clear it. Each frame is cut to whole
    // milliseconds, so a dt of 0.0167 adds 16. When the limit is reached this side wins and tells
    // the peer with PKT_OPP_OUT.
    if (m_player2.paused) {
        m_player2.pauseMs += static_cast<int>(dt * 1000.0f);
        if (m_player2.pauseMs >= kPauseLimitMs) {
            m_iWon = true;
            m_resultValid = true;
            changeGameState(GST_WIN);
            multiPauseGameOppout();
        }
        return;
    }

    if (online) {
        m_gameClock += dt;
        if (!m_hourReached && m_gameClock >= kHourSeconds) {
            m_hourReached = true;
            m_gameClock = kHourSeconds;
            m_screen.showEffect(EFFECT_ONE_HOUR);
            // The screen's scheduled hide: any later notice cancels it, so the
            // hour never takes down a check or pause notice shown after it.
            m_screen.hideEffectAfter(kHourNoticeSeconds);
        }
        // The clock is held at the hour, so the time sent with each turn does not run past it.
        if (m_hourReached && m_gameClock > kHourSeconds) m_gameClock = kHourSeconds;
    }

    m_turnTimer += dt;

    // The search goes round in steps: idle starts it, polling in update() turns searching into
    // found or no move, and either result is played here. playComputerMove sets it back to idle,
    // ready for the computer's next turn.
    if (m_gamemode == MODE_COMPUTER && m_turn == m_player2.turnIndex) {
        if (m_aiState == AI_IDLE) {
            doAi();
        } else if (m_aiState == AI_MOVE_FOUND || m_aiState == AI_NO_MOVE) {
            playComputerMove(m_aiState == AI_NO_MOVE);
        }
    }
    // A computer move begun in this frame has already left GST_PLAY. Without this return, a turn
    // timer past its limit would also record a pass for the same turn.
    if (m_state != GST_PLAY) {
        m_screen.updateTime();
        m_screen.refreshUiBattleScore();
        return;
    }

    if (m_turnTimer >= kTurnLimitSeconds) {
        // The search may not use the board while the pass is judged.
        if (m_aiState == AI_SEARCHING) stopAi();
        J_set_confirm(kNone);
        // Online each device passes only for its own player and waits for the peer's packet
        // otherwise. Offline this device passes for whichever side is to move. Four coordinates of
        // -1 mean a pass, and the false flag marks it as a time-out rather than a chosen one.
        if (m_gamemode != MODE_ONLINE || isMyTurn()) playerControl(-1, -1, -1, -1, kNone, false);
    } else if (m_turnTimer >= kTurnWarnSeconds && !m_turnWarned) {
        m_turnWarned = true;
        m_screen.playSound("SND_TURNTIMEWARN");
    }
    m_screen.updateTime();
    m_screen.refreshUiBattleScore();
}

// Reads the engine's best move and plays it if it is usable: both squares on the board, two
// different squares, and a piece of the computer's colour on the first. A search stopped for
// taking too long also comes here, and its best move so far is still played; gaveUp changes just
// the log text. J_Find_Move gives column before row, while the board calls take row first.
void StageSolver::playComputerMove(bool gaveUp) {
    int fromCol = -1, fromRow = -1, toCol = -1, toRow = -1;
    J_Find_Move(&fromCol, &fromRow, &toCol, &toRow);
    const bool usable = on_board(fromRow, fromCol) && on_board(toRow, toCol) &&
                        (fromRow != toRow || fromCol != toCol) &&
                        J_get_color(fromRow, fromCol) == m_player2.engineColor();
    m_aiState = AI_IDLE;
    if (usable) {
        m_screen.move_kimul(fromRow, fromCol, toRow, toCol, true);
        changeGameState(GST_MOVING);
        return;
    }
    // The search found nothing to play (stopped before its first move): the
    // computer loses the turn as on a time-out, so record and board still agree.
    JLOG_WARN("match", "computer has no move to play (%s); it passes",
              gaveUp ? "search stopped" : "search empty");
    J_set_confirm(kNone);
    playerControl(-1, -1, -1, -1, kNone, false);
}

// [SECTION] Turns and judging

bool StageSolver::isMyTurn() const {
    // Two players share the device, so whoever is to move counts as local. Code that needs to know
    // which of them it is uses moverOfTurn.
    if (m_gamemode == MODE_TWO_PLAYERS) return true;
    return m_turn == m_player1.turnIndex;
}

PlayerInfo* StageSolver::getCurrentTurnPlayer() {
    if (m_player1.turnIndex == m_turn) return &m_player1;
    if (m_player2.present && m_player2.turnIndex == m_turn) return &m_player2;
    return nullptr;
}

PlayerInfo& StageSolver::moverOfTurn() {
    if (m_gamemode == MODE_TWO_PLAYERS) {
        return m_player1.turnIndex == m_turn ? m_player1 : m_player2;
    }
    return isMyTurn() ? m_player1 : m_player2;
}

void StageSolver::changeTurn(bool flip) {
    m_screen.clearSelection();
    m_turnWarned = false;
    m_turnTimer = 0.0f;
    // With no opponent present the turn stays where it is, though the selection, the timer and the
    // warning are still reset.
    if (flip && m_player2.present) m_turn = m_turn == 0 ? 1 : 0;
    m_screen.refreshUiBattleScore();
}

void StageSolver::setStartScores() {
    for (PlayerInfo* p : {&m_player1, &m_player2}) {
        // The first mover starts at 72 and the second at 73.5. Piece values are whole numbers, so
        // one score keeps its half point through all captures and the two can never be equal: a
        // decision by score has no draw.
        p->setGameScore(p->turnIndex != 0 ? kFullSetScore + kSecondMoverBonus : kFullSetScore);
    }
}

void StageSolver::setGame() {
    m_player1.initGameTimeScore();
    m_player2.initGameTimeScore();
    setStartScores();
}

void StageSolver::readyWaitGame() {
    m_player1.ready = false;
    if (m_player2.present) m_player2.ready = false;
}

void StageSolver::pauseGame() { changeGameState(GST_PAUSE); }

void StageSolver::resumeGame() { changeGameState(m_prevState); }

void StageSolver::turOver() {
    J_set_confirm(kNone);
    if (m_gamemode == MODE_ONLINE && isMyTurn()) playerControl(-1, -1, -1, -1, kNone, true);
}

// Books one taken piece. Losing a chariot (code 1, worth 13) takes the victim from 72 to 59. The
// piece is counted before getKilledIdx is asked, so the index given to the screen already includes
// it.
void StageSolver::accountCapture(PlayerInfo& mover, PlayerInfo& victim, int code) {
    victim.removeGameScore(pieceScore(code));
    mover.addKilledObj(code);
    m_screen.setKilledObj(mover.team, code, mover.getKilledIdx(code));
}

// Judges the turn just played while m_turn still names its mover. It returns 0 for a plain turn, 1
// for a check given, 2 for a check answered, 10 for the end of the game and 20 for a decision by
// score. The end of the game outranks every other result.
int StageSolver::checkTurn_Result(bool moved) {
    const bool online = m_gamemode == MODE_ONLINE;
    int result = 0;
    bool generalTaken = false;
    // A pass changes nothing on the board, so check and capture are not judged;
    // the end of the game and the hour's score decision still are, or two
    // players passing after the hour would never finish.
    if (moved) {
        PlayerInfo& mover = moverOfTurn();
        PlayerInfo& other = otherOf(mover);

        if (online && m_gameClock >= kHourSeconds) {
            m_hourReached = true;
            m_gameClock = kHourSeconds;
        }

        if (J_is_jang()) {
            other.inCheck = true;
            result = 1;
        } else {
            // A mover who was in check has answered it if the own general is no longer attacked;
            // that gives result 2. If the general is still attacked, the turn counts as plain.
            // Both check flags are then read anew from the board.
            if (mover.inCheck) {
                if (J_is_jang(mover.engineColor())) {
                    result = 0;
                } else {
                    mover.inCheck = false;
                    result = 2;
                }
            }
            m_player1.inCheck = J_is_jang(m_player1.engineColor());
            m_player2.inCheck = J_is_jang(m_player2.engineColor());
        }

        const int code = J_get_confirm();
        if (code != kNone) {
            // The hour is brought up to date at the top of this block, so a capture by the very
            // move that finds the clock at the hour already counts as made after it.
            if (online && m_hourReached) m_captureAfterHour = true;
            accountCapture(mover, other, code);
            // A taken general ends the game even if the search left the
            // engine's end flag alone.
            generalTaken = kind_of_code(code) == kGeneral;
        }
    }

    if (J_is_end() || generalTaken) {
        m_lastChance = false;
        return 10;
    }

    // The peer's score decision (packet 400) means its clock passed the hour,
    // even when this side's own clock has not been seen there yet: the pass
    // that follows it must be decided here too.
    if (online && (m_hourReached || m_oppTimeOverScore)) {
        // After the hour, a turn without a capture leads to a decision by score. The first capture
        // after it instead opens the last chance, and the opponent gets one more turn, after which
        // the score decides. The mover's own device takes the decision; the other follows through
        // m_oppTimeOverScore. The last-chance packet leaves here, ahead of the move it belongs to.
        if (!m_lastChance && m_captureAfterHour) {
            m_lastChance = true;
            if (isMyTurn()) sendTimeOverLastChance();
        } else if (isMyTurn() || m_oppTimeOverScore) {
            result = 20;
        }
    }
    return result;
}

// Ends a turn, be it a move or a pass: records it, judges it, tells the peer, then changes state.
// Equal squares mean a pass, and flag separates a chosen pass from a time-out. The record takes
// column before row, the other way round from the parameters here.
void StageSolver::playerControl(int fromRow, int fromCol, int toRow, int toCol, int code,
                                bool flag) {
    m_record.addTurn(fromCol, fromRow, toCol, toRow, code);
    const bool moved = fromRow != toRow || fromCol != toCol;
    const int r = checkTurn_Result(moved);

    // This has to come before the state change, since entering the next state flips the turn and
    // isMyTurn() would no longer hold. The score decision is sent ahead of the turn, so the peer
    // has it at hand when it judges that same turn.
    if (m_gamemode == MODE_ONLINE && isMyTurn()) {
        if (r == 20) sendTimeOverScore();
        sendTrunInfo(fromRow, fromCol, toRow, toCol, flag);
    }

    switch (r) {
        case 0:
            changeGameState(moved ? GST_TURN : (flag ? GST_SKIP : GST_TIMEOVER));
            break;
        case 1:
            changeGameState(GST_JANG);
            break;
        case 2:
            changeGameState(GST_MUNG);
            break;
        case 10:
        case 20:
            // With two players on one device there is no local winner or loser, so the game goes
            // to a shared result, and m_iWon tells whether player 1 made the last move.
            if (r == 10 && m_gamemode == MODE_TWO_PLAYERS) {
                m_iWon = m_turn == m_player1.turnIndex;
                m_resultValid = true;
                m_player1.ready = m_player2.ready = false;
                changeGameState(GST_P2P_RESULT);
                break;
            }
            // When the game ends on the board, the side that moved has won. On a decision by score
            // the higher total wins, for example 60.5 against 59.
            m_iWon = r == 10 ? isMyTurn() : m_player1.getGameScore() > m_player2.getGameScore();
            m_resultValid = m_player2.present;
            m_player1.ready = m_player2.ready = false;
            changeGameState(m_iWon ? GST_WIN_WAIT : GST_LOSE_WAIT);
            break;
        default:
            break;
    }
}

// [SECTION] Undo

void StageSolver::unDo() {
    stopAi();
    const int held = m_record.getTurnCount();
    m_screen.janggi_init();
    m_screen.clear_gimul();
    m_player1.initGameTimeScore();
    m_player2.initGameTimeScore();
    setStartScores();
    applyRemovals();

    for (int i = 0; i < 2 && m_record.getTurnCount() > 0; ++i) {
        m_record.removeTurn(m_record.getNextKey() - 1);
    }

    int turnIndex = 0;
    const int count = m_record.getTurnCount();
    for (int key = 0; key < count; ++key) {
        int fromCol, fromRow, toCol, toRow, captured;
        if (!m_record.getTurn(key, fromCol, fromRow, toCol, toRow, captured)) continue;
        // A recorded pass moves nothing, but it still hands the turn over, so the next capture is
        // booked to the right side.
        if (fromCol == toCol && fromRow == toRow) {
            J_set_confirm(kNone);
        } else {
            J_set_move(fromRow, fromCol, toRow, toCol);
            const int code = J_get_confirm();
            if (code != kNone) {
                PlayerInfo& mover = m_player1.turnIndex == turnIndex ? m_player1 : m_player2;
                accountCapture(mover, otherOf(mover), code);
            }
        }
        turnIndex = turnIndex == 0 ? 1 : 0;
    }
    // With a single turn on record just one could be taken back, so the other side is to move.
    // Taking back two leaves the turn as it was.
    if (held == 1) changeTurn(true);
    m_turnTimer = 0.0f;
    m_turnWarned = false;
    m_screen.draw_gimul();
}

// [SECTION] Board helpers

void StageSolver::initBoard() {
    setGame();
    J_init_ready(m_player1.engineColor(), m_player2.engineColor(), m_player1.arrangement,
                 m_player2.arrangement);
}

// Takes the chosen pieces off the board and books each as captured by the other side, so losing a
// chariot brings a second mover from 73.5 to 60.5. It expects a fresh board and start scores. Type
// and colour are read before the piece is removed, and empty squares and generals are skipped.
void StageSolver::applyRemovals() {
    if (m_gamemode != MODE_COMPUTER || m_player1.handicap != 1 || m_player2.handicap != 1) return;
    for (const auto& [col, row] : m_removals) {
        const int code = J_get_type(row, col);
        const int colour = J_get_color(row, col);
        if (code == kNone || kind_of_code(code) == kGeneral) continue;
        J_update_jubjangi(row, col);
        const bool mine = colour == m_player1.engineColor();
        PlayerInfo& owner = mine ? m_player1 : m_player2;
        accountCapture(otherOf(owner), owner, code);
    }
}

// Changes just the list; the pieces stay on the board until startAfterHandicap applies it. Squares
// are stored as column then row, the order applyRemovals unpacks. The list outlives the start of
// the match because unDo needs it to rebuild the board.
void StageSolver::toggleRemoval(int row, int col) {
    if (m_state != GST_JUB || !m_handicapOpen || !on_board(row, col)) return;
    const int code = J_get_type(row, col);
    if (code == kNone || kind_of_code(code) == kGeneral) return;
    if (m_removals.size() >= kMaxRemovals) return;
    for (auto it = m_removals.begin(); it != m_removals.end(); ++it) {
        if (it->first == col && it->second == row) {
            m_removals.erase(it);
            return;
        }
    }
    m_removals.emplace_back(col, row);
}

void StageSolver::startAfterHandicap() {
    if (m_state != GST_JUB) return;
    m_screen.janggi_init();
    m_screen.clear_gimul();
    applyRemovals();
    m_screen.draw_ready_gimul();
    m_handicapOpen = false;
    changeGameState(GST_START);
}

// Reached from the player's choice or from the time limit in frameState. The arrangement goes out
// as this side sees it, and the receiver turns it round for its own view.
void StageSolver::confirmArrangement() {
    m_screen.janggi_init();
    m_player1.ready = true;
    m_screen.hideMaSangButtons();
    m_screen.draw_ready_gimul();
    sendReadyInfo(m_player1.arrangement);
}

void StageSolver::startLocalMove(int fromRow, int fromCol, int toRow, int toCol) {
    m_screen.move_kimul(fromRow, fromCol, toRow, toCol, false);
    changeGameState(GST_MOVING);
}

// Carries out on the engine board the move the screen has shown. For the computer the engine plays
// the move it found itself, otherwise the squares given. The captured piece can be asked for only
// after that, and it goes into the record with the turn.
void StageSolver::completeMove(int fromRow, int fromCol, int toRow, int toCol, bool computer) {
    if (computer) {
        J_set_ai();
    } else {
        J_set_move(fromRow, fromCol, toRow, toCol);
    }
    playerControl(fromRow, fromCol, toRow, toCol, J_get_confirm(), false);
}

// [SECTION] Computer opponent

void StageSolver::doAi() {
    m_aiState = AI_SEARCHING;
    startSolveThread();
}

void StageSolver::startSolveThread() {
    m_aiWait = 0.0f;
    m_aiPolling = false;
    // The previous thread must have ended before the search is prepared and the thread object set
    // up again, because both change what a running search would use.
    m_aiThread.stopAndJoin();
    if (m_services.search.prepare) m_services.search.prepare();
    m_aiThread._init(this, m_player2.aiLevel, m_services.search);
    if (!m_aiThread.startSearch()) {
        // No thread: the computer passes this turn rather than freezing the match.
        m_aiState = AI_NO_MOVE;
        return;
    }
    m_aiPollTime = 0.0f;
    m_aiPolling = true;
}

void StageSolver::readSolveThread(float dt) {
    if (m_aiThread.isDone()) {
        m_aiPolling = false;
        m_aiThread.Close();
        // Both outcomes lead framePlay to playComputerMove, which tests the engine's move for
        // itself.
        m_aiState = m_aiThread.isFound() ? AI_MOVE_FOUND : AI_NO_MOVE;
        return;
    }
    // Each poll adds one fixed step, so the waiting time is counted in polls and grows only while
    // update() is being called.
    m_aiWait += dt;
    if (m_aiWait >= kAiGiveUpSeconds) {
        // Ask the search to stop at once and wait for it, so its best move so
        // far is final and the board is free again.
        m_aiThread._stop();
        m_aiThread.stopAndJoin();
        m_aiPolling = false;
        m_aiState = AI_NO_MOVE;
    }
}

// Returns only after the thread has ended, so the caller may use the board at once. It may be
// called with no search running, as initGame does. An interrupted search goes back to idle, which
// lets framePlay start a new one.
void StageSolver::stopAi() {
    m_aiPolling = false;
    m_aiThread.stopAndJoin();
    if (m_aiState == AI_SEARCHING) m_aiState = AI_IDLE;
}

// [SECTION] Online: pausing, rematch, giving up, leaving

std::int64_t StageSolver::nowMs() const {
    if (m_services.wallClockMs) return m_services.wallClockMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void StageSolver::stopGame() {
    if (m_gamemode == MODE_ONLINE) leaveMatch();
}

void StageSolver::leaveMatch() {
    if (m_services.link == nullptr) return;
    m_services.link->leaveMatch();
}

void StageSolver::multiPauseGame() {
    // A pause counts from the start countdown to the last playing state. A second call during a
    // pause is ignored, so it cannot move the starting time. The wall clock is used because time
    // away must count even when no frames run.
    if (m_gamemode != MODE_ONLINE || m_state < GST_START || m_state > kLastPlayingState) return;
    if (m_player1.paused) return;
    m_player1.paused = true;
    ++m_player1.pauseCount;
    m_pauseStartMs = nowMs();
    sendPacket(PKT_PAUSE);
}

std::int64_t StageSolver::ownPauseMs() const {
    std::int64_t total = m_player1.pauseMs;
    if (m_player1.paused) {
        // If the device clock was set back during the pause the difference is negative, and it
        // then adds nothing.
        const std::int64_t away = nowMs() - m_pauseStartMs;
        if (away > 0) total += away;
    }
    return total;
}

void StageSolver::multiResumeGame() {
    if (!m_player1.paused) return;
    m_player1.paused = false;
    const std::int64_t away = nowMs() - m_pauseStartMs;
    const std::int64_t total = static_cast<std::int64_t>(m_player1.pauseMs) + (away > 0 ? away : 0);
    // The sum is made in 64 bits and capped at twice the limit before it is narrowed, so a very
    // long absence cannot overflow the int. The cap still lies above the limit, so such a return
    // leaves the match instead of resuming it.
    m_player1.pauseMs = static_cast<int>(total < kPauseLimitMs * 2 ? total : kPauseLimitMs * 2);
    if (m_player1.pauseMs < kPauseLimitMs) {
        sendPacket(PKT_RESUME);
    } else {
        leaveMatch();
    }
}

void StageSolver::checkRetry() {
    // A rematch needs both flags. Whichever arrives second starts the set-up, and each device does
    // this for itself.
    if (!m_player1.retry || !m_player2.retry) return;
    m_screen.hideResult();
    changeGameState(GST_SETUP);
}

void StageSolver::setMyRetry(bool b) {
    m_player1.retry = b;
    checkRetry();
}

void StageSolver::setOppRetry(bool b) {
    m_player2.retry = b;
    checkRetry();
}

void StageSolver::sendRetry() { sendTextMessage("mg_rty"); }

void StageSolver::sendGiveup() { sendTextMessage("mg_gvup"); }

void StageSolver::requestRematch() {
    if (!isResultPhase(m_state)) return;
    // Passing through the end state first runs the exit actions of the result and sends the own
    // record. The request goes out before the own flag is set, because setMyRetry may start the
    // new set-up immediately.
    if (m_state != GST_END) changeGameState(GST_END);
    sendRetry();
    setMyRetry(true);
}

void StageSolver::giveUp() {
    if (m_state > kLastPlayingState) return;
    sendGiveup();
    m_iWon = false;
    m_resultValid = m_player2.present;
    changeGameState(GST_LOSE);
}

// During play the remaining player wins, with the result marked as not valid. After the match the
// peer's wish for a rematch is withdrawn instead, so checkRetry cannot start one against an absent
// opponent.
void StageSolver::onOpponentLeft() {
    if (m_gamemode != MODE_ONLINE) return;
    m_screen.showResultMessage("common/result_txt_opponentexit.webp");
    m_player2.present = false;
    if (m_state <= kLastPlayingState) {
        m_player1.retry = false;
        m_iWon = true;
        m_resultValid = false;
        changeGameState(GST_WIN);
    } else {
        m_player2.retry = false;
        m_screen.refreshBattleResultUi();
    }
}

// Unlike an opponent leaving, a lost connection during play counts as a loss here. Both sides are
// marked absent and both rematch wishes dropped.
void StageSolver::onDisconnected() {
    if (m_gamemode != MODE_ONLINE) return;
    m_player1.present = m_player2.present = false;
    m_player1.retry = m_player2.retry = false;
    if (m_state <= kLastPlayingState) {
        m_iWon = false;
        m_resultValid = false;
        changeGameState(GST_LOSE);
    } else {
        m_screen.refreshBattleResultUi();
    }
}

// [SECTION] Online: sending and receiving

void StageSolver::sendPacket(int code, const std::int32_t* payload, int count) {
    // Outside online play this does nothing, so callers shared by the modes need no test of their
    // own.
    if (m_gamemode != MODE_ONLINE || m_services.link == nullptr) return;
    const auto bytes = encodeMatchPacket(code, payload, count);
    m_services.link->sendMultiByte(bytes.data(), bytes.size());
}

void StageSolver::sendTextMessage(const std::string& cmd) {
    if (m_services.link == nullptr) return;
    PeerMessage message;
    message.cmd = cmd;
    m_services.link->sendPeerMessage(message);
}

void StageSolver::sendBaseInfo(int team) {
    const std::int32_t payload[1] = {team};
    sendPacket(PKT_BASE, payload, 1);
}

void StageSolver::sendReadyInfo(int arrangement) {
    const std::int32_t payload[1] = {arrangement};
    sendPacket(PKT_READY, payload, 1);
}

void StageSolver::sendTrunInfo(int fromRow, int fromCol, int toRow, int toCol, bool flag) {
    // Squares are sent as this side sees them, and the receiver turns them by 180 degrees. The
    // game clock goes along in milliseconds, so 65.25 seconds is sent as 65250.
    const std::int32_t payload[5] = {fromRow, fromCol, toRow, toCol,
                                     static_cast<std::int32_t>(m_gameClock * 1000.0f)};
    sendPacket(flag ? PKT_TURN_SKIP : PKT_TURN, payload, 5);
}

void StageSolver::sendTimeOverScore() { sendPacket(PKT_TIME_OVER_SCORE); }

void StageSolver::sendTimeOverLastChance() { sendPacket(PKT_LAST_CHANCE); }

void StageSolver::multiPauseGameOppout() { sendPacket(PKT_OPP_OUT); }

void StageSolver::sendMyWinLose() {
    if (m_services.link == nullptr) return;
    PeerMessage message;
    message.cmd = "sendsavedata";
    message.level = m_myData.level;
    message.wins = m_myData.wins;
    message.losses = m_myData.losses;
    message.country = m_myData.country;
    m_services.link->sendPeerMessage(message);
}

// Accepts a move only if it starts on one of the opponent's pieces and ends on a square the engine
// lists for that piece. The board test comes first, so the engine is not asked about squares
// outside it.
bool StageSolver::isPeerMoveLegal(int fromRow, int fromCol, int toRow, int toCol) const {
    if (!on_board(fromRow, fromCol) || !on_board(toRow, toCol)) return false;
    if (J_get_type(fromRow, fromCol) == kNone ||
        J_get_color(fromRow, fromCol) != m_player2.engineColor()) {
        return false;
    }
    // Online there is no search running, so the move rules may use the board.
    int rows[kMovesPerPiece], cols[kMovesPerPiece];
    const int n = J_find_point(rows, cols, fromRow, fromCol);
    for (int i = 0; i < n; ++i) {
        if (rows[i] == toRow && cols[i] == toCol) return true;
    }
    return false;
}

void StageSolver::refusePeerMove(const char* what) {
    // Dropping the move would leave both sides waiting, since neither turn
    // timer acts on the other's turn: the match ends as when the opponent
    // leaves, and leaving the room ends it on the peer's side too.
    JLOG_WARN("match", "the peer sent %s; leaving the match", what);
    onOpponentLeft();
    leaveMatch();
}

void StageSolver::takePeerClock(std::int32_t theirMs) {
    const float theirs = static_cast<float>(theirMs) / 1000.0f;
    const float lead = theirs - m_gameClock;
    // Both clocks run only while a side waits for a move, so a peer's usually
    // trails ours by its move animation and the network's delay, and leads it
    // only by a moment. A lead beyond that, or a time before the start, cannot
    // come from a running clock and would bring the hour forward.
    if (theirMs < 0 || lead > kPeerClockLeadSeconds) {
        JLOG_WARN("match", "refusing the peer's game clock of %d ms; this side's reads %d ms",
                  static_cast<int>(theirMs), static_cast<int>(m_gameClock * 1000.0f));
        return;
    }
    // A trailing clock is never taken: it would put the hour off.
    if (lead < -kPeerClockFarSeconds) {
        JLOG_WARN("match", "the peer's game clock of %d ms trails this side's %d ms by too much",
                  static_cast<int>(theirMs), static_cast<int>(m_gameClock * 1000.0f));
    }
    // A lead of up to one second is left alone as ordinary jitter. With 100 seconds here, a peer
    // at 100.6 changes nothing, while one at 102.5 is taken over if the permitted lead allows it.
    // The result never goes past the hour.
    if (lead > 1.0f) m_gameClock = theirs < kHourSeconds ? theirs : kHourSeconds;
}

bool StageSolver::peerAtTheHour(const char* what) const {
    // A peer sends these only once its own clock holds the hour, and its clock
    // keeps close to ours, so the hour is near on this side too.
    if (m_hourReached || m_gameClock >= kHourSeconds - kPeerClockFarSeconds) return true;
    JLOG_WARN("match", "refusing the peer's %s: this side's game clock reads %d ms", what,
              static_cast<int>(m_gameClock * 1000.0f));
    return false;
}

bool StageSolver::onReceivedPacket(const std::uint8_t* bytes, std::size_t length) {
    const auto packet = decodeMatchPacket(bytes, length);
    if (!packet) return false;
    onPacket(*packet);
    return true;
}

void StageSolver::onPacket(const MatchPacket& packet) {
    if (m_gamemode != MODE_ONLINE) return;
    const auto& p = packet.payload;
    switch (packet.code) {
        case PKT_READY: {
            // The peer sits opposite, so its arrangement looks different from here: 0 and 2 change
            // places, 1 and 3 stay. A value outside 0 to 3 leaves the stored arrangement as it
            // was, though the peer still counts as ready.
            static constexpr int kMirrored[4] = {2, 1, 0, 3};
            m_player2.ready = true;
            m_screen.hideOppWait();
            if (p[0] >= 0 && p[0] < 4) m_player2.arrangement = kMirrored[p[0]];
            m_screen.draw_ready_gimul();
            break;
        }
        case PKT_TURN:
        case PKT_TURN_SKIP: {
            if (m_state > kLastPlayingState) return;
            // A ready peer may already be playing while this side still leaves
            // the arrangement screen: its first move waits for the start.
            if (m_state < GST_START && m_state >= GST_MASANG && m_player2.ready &&
                !m_earlyPeerMove && m_record.getTurnCount() == 0) {
                m_earlyPeerMove = packet;
                return;
            }
            // Coordinates are range-checked before any arithmetic on them
            // (turning one by 180 degrees could overflow); a pass carries -1.
            const auto inRange = [](std::int32_t row, std::int32_t col) {
                return row >= -1 && row < kRows && col >= -1 && col < kCols;
            };
            if (!inRange(p[0], p[1]) || !inRange(p[2], p[3])) {
                refusePeerMove("a move off the board");
                return;
            }
            int fromRow = p[0], fromCol = p[1], toRow = p[2], toCol = p[3];
            mirror(fromRow, fromCol);
            mirror(toRow, toCol);
            // The test works after turning as well as before, because two equal squares stay equal
            // when both are turned the same way.
            const bool pass = fromRow == toRow && fromCol == toCol;
            // The peer may only play its own turn, its own pieces, on the board.
            // The start countdowns of the two devices may end a moment apart, so a
            // first move can arrive while this side still counts down.
            const bool theirTurn = !isMyTurn() && m_state >= GST_START && m_state != GST_MOVING;
            const bool sane = pass || isPeerMoveLegal(fromRow, fromCol, toRow, toCol);
            if (!theirTurn || !sane) {
                refusePeerMove(!theirTurn ? "a move out of its turn" : "a move the rules forbid");
                return;
            }
            if (pass) {
                J_set_confirm(kNone);
                playerControl(fromRow, fromCol, toRow, toCol, kNone, packet.code == PKT_TURN_SKIP);
                m_screen.draw_gimul();
            } else {
                m_screen.move_kimul(fromRow, fromCol, toRow, toCol, false);
                // The move is only animated here; it is judged in completeMove, when the engine
                // board has changed. A pass has nothing to animate and is judged at once.
                changeGameState(GST_MOVING);
            }
            takePeerClock(p[4]);
            break;
        }
        case PKT_BASE:
            // Both sides reckon the colours from the same two records, so a
            // peer claiming this side's colour is not playing this match.
            if (p[0] == m_player1.team) refusePeerMove("a claim to this side's colour");
            break;
        case PKT_TIME_OVER_SCORE:
            if (!peerAtTheHour("score decision")) break;
            // Just the flag is set. The match is decided when the turn that follows this packet is
            // judged, so the peer's last move still counts in the score.
            m_oppTimeOverScore = true;
            m_gameClock = kHourSeconds;
            break;
        case PKT_LAST_CHANCE:
            if (!peerAtTheHour("last chance")) break;
            // Marking the hour now means that the capture arriving with the next turn counts as
            // made after it, and this side opens the last chance as the sender did.
            m_hourReached = true;
            m_gameClock = kHourSeconds;
            break;
        case PKT_PAUSE:
            // Only the flag changes. framePlay counts the time away and claims the win when the
            // limit is reached.
            m_player2.paused = true;
            m_screen.showEffect(EFFECT_OPPONENT_PAUSED);
            break;
        case PKT_RESUME:
            m_player2.paused = false;
            m_screen.hideEffect();
            break;
        case PKT_OPP_OUT:
            if (m_state > kLastPlayingState) return;
            // The peer counts this side's pauses from its own view; this side
            // knows how long it really was away.
            if (ownPauseMs() < kPauseLimitMs - kPauseClaimSlackMs) {
                refusePeerMove("a pause time-out this side never ran");
                return;
            }
            m_player1.pauseMs = kPauseLimitMs;
            m_iWon = false;
            m_resultValid = true;
            changeGameState(GST_LOSE);
            break;
        default:
            break;
    }
}

void StageSolver::onPeerMessage(const PeerMessage& message) {
    const std::string& cmd = message.cmd;
    if (cmd == "mg_gvup") {
        if (m_state > kLastPlayingState) return;
        m_iWon = true;
        m_resultValid = true;
        changeGameState(GST_WIN);
    } else if (cmd == "mg_rty") {
        m_screen.showResultMessage("common/result_txt_rematch.webp");
        setOppRetry(true);
    } else if (cmd == "sendsavedata") {
        // Fields the peer left out keep their present values. The new figures matter for a
        // rematch, where setTurnInfo compares the records again to give out the colours.
        if (message.level) m_player2.level = *message.level;
        if (message.wins) m_player2.wins = *message.wins;
        if (message.losses) m_player2.losses = *message.losses;
    }
}
