// StageSolver runs one match from set-up to result: it owns both sides'
// in-match records and the game record, decides colours and whose turn it is,
// runs the computer opponent on its worker thread, keeps the turn timer and the
// online one-hour clock, judges every turn, talks to the online opponent and
// drives the play screen through a numbered state machine advanced once per
// frame.
//
// Owner: the play screen creates one per match and destroys it when it goes;
// the screen, the link and the stores it is given must outlive it.
// Thread: main thread only. The worker thread runs only the search; the
// controller asks it to stop and joins it before it touches the engine board
// again (rematch, undo, a forced pass, the result phase, destruction).
//
// [SECTION] Collaborators
// [SECTION] Construction and state machine
// [SECTION] Turns and judging
// [SECTION] Board helpers for the play screen
// [SECTION] Computer opponent
// [SECTION] Online: pausing, rematch, giving up, leaving
// [SECTION] Online: sending and receiving
// [SECTION] Queries
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "match/AiThread.h"
#include "match/GameState.h"
#include "match/GradeLadder.h"
#include "match/MatchLink.h"
#include "match/MatchPacket.h"
#include "match/MatchScreen.h"
#include "match/PlayerDataInfo.h"
#include "match/PlayerInfo.h"
#include "records/GiboData.h"

// [SECTION] Collaborators
struct MatchServices {
    MatchScreen* screen = nullptr;       // required
    MatchLink* link = nullptr;           // online matches; null sends nothing
    LadderStore* ladderStore = nullptr;  // null: no ladder or bookkeeping
    LadderReports* reports = nullptr;
    // Wall-clock milliseconds, for online pauses; default: the system clock.
    std::function<std::int64_t()> wallClockMs;
    // The computer's search; default: the engine's search.
    AiSearch search;
};

class StageSolver {
  public:
    static constexpr float kTurnWarnSeconds = 35.0f;
    static constexpr float kTurnLimitSeconds = 45.0f;
    static constexpr float kHourSeconds = 3600.0f;
    // How long the one-hour notice stays up unless another notice replaces it.
    static constexpr float kHourNoticeSeconds = 1.05f;
    static constexpr float kAiGiveUpSeconds = 44.0f;
    static constexpr float kAiPollSeconds = 0.1f;
    static constexpr float kReadySeconds = 10.0f;
    static constexpr int kPauseLimitMs = 60000;
    // The peer's word that this side's pauses ran out (packet 520) is taken
    // only when this side's own count is at most this far short of the limit.
    static constexpr int kPauseClaimSlackMs = 1000;
    // How far the game clock a peer's move carries may lead this side's and
    // still be taken; a trailing one is never taken.
    static constexpr float kPeerClockLeadSeconds = 5.0f;
    // Farther than this from the hour on this side's clock, the peer's word
    // that its clock holds the hour (packets 400, 410) is refused; a peer's
    // clock trailing this side's by more is logged.
    static constexpr float kPeerClockFarSeconds = 60.0f;
    static constexpr std::size_t kMaxRemovals = 30;

    // [SECTION] Construction and state machine
    StageSolver(int gamemode, PlayerDataInfo& myData, PlayerDataInfo& oppData,
                MatchServices services);
    ~StageSolver();
    StageSolver(const StageSolver&) = delete;
    StageSolver& operator=(const StageSolver&) = delete;

    void init();
    bool changeGameState(GAME_ST s);
    void updateGameState(float dt);
    // The frame update the screen schedules every 1/60 s: the computer's poll
    // every 0.1 s, then the state machine.
    void update(float dt);

    // [SECTION] Turns and judging
    void playerControl(int fromRow, int fromCol, int toRow, int toCol, int code, bool flag);
    int checkTurn_Result(bool moved);
    void changeTurn(bool flip);
    void setGame();
    void readyWaitGame();
    void pauseGame();
    void resumeGame();
    void unDo();
    // The turn-skip button.
    void turOver();

    // [SECTION] Board helpers for the play screen
    // The controller's part of the screen's janggi_init: setGame, then the
    // engine set up with both colours and arrangements.
    void initBoard();
    // Removes the marked pieces of a handicap match (the screen's jubinit).
    void applyRemovals();
    // Marks or unmarks a piece in the handicap editor.
    void toggleRemoval(int row, int col);
    // The handicap editor's start button.
    void startAfterHandicap();
    // The arrangement ready button (also used after the 10 s countdown).
    void confirmArrangement();
    // A move chosen by a local player: animate it and wait for its end.
    void startLocalMove(int fromRow, int fromCol, int toRow, int toCol);
    // End of a move animation: apply the move to the engine and report it.
    void completeMove(int fromRow, int fromCol, int toRow, int toCol, bool computer);

    // [SECTION] Computer opponent
    void doAi();
    void startSolveThread();
    void readSolveThread(float dt);
    // Asks a running search to stop and joins it; aiState back to AI_IDLE.
    void stopAi();

    // [SECTION] Online: pausing, rematch, giving up, leaving
    void stopGame();
    void leaveMatch();
    void multiPauseGame();
    void multiResumeGame();
    void setMyRetry(bool b);
    void setOppRetry(bool b);
    void sendRetry();
    void sendGiveup();
    // The result panel's retry button.
    void requestRematch();
    // The give-up button: tell the opponent and lose.
    void giveUp();
    // Session notices: the opponent left the room; the local connection dropped.
    void onOpponentLeft();
    void onDisconnected();

    // [SECTION] Online: sending and receiving
    void sendBaseInfo(int team);
    void sendReadyInfo(int arrangement);
    void sendTrunInfo(int fromRow, int fromCol, int toRow, int toCol, bool flag);
    void sendTimeOverScore();
    void sendTimeOverLastChance();
    void multiPauseGameOppout();
    void sendMyWinLose();
    // This side's pause time so far, the running pause included.
    std::int64_t ownPauseMs() const;
    // A received binary packet, whole ("mbtd" first); false when it is not one
    // of ours. The body-only form is what the session's hex envelope carries.
    bool onReceivedPacket(const std::uint8_t* bytes, std::size_t length);
    void onPacket(const MatchPacket& packet);
    // A received text message: give-up, rematch, the opponent's record.
    void onPeerMessage(const PeerMessage& message);
    static void mirror(int& row, int& col) {
        row = 9 - row;
        col = 8 - col;
    }

    // [SECTION] Queries
    bool isMyTurn() const;
    PlayerInfo* getCurrentTurnPlayer();
    int getEngineBaseFirstTurn() const { return m_turn == 1 ? 7 : 0; }
    int gamemode() const { return m_gamemode; }
    GAME_ST state() const { return m_state; }
    GAME_ST prevState() const { return m_prevState; }
    float stateTime() const { return m_stateTime; }
    float gameClock() const { return m_gameClock; }
    float turnTimer() const { return m_turnTimer; }
    int turn() const { return m_turn; }
    AiState aiState() const { return m_aiState; }
    bool iWon() const { return m_iWon; }
    bool resultValid() const { return m_resultValid; }
    bool hourReached() const { return m_hourReached; }
    bool lastChance() const { return m_lastChance; }
    bool captureAfterHour() const { return m_captureAfterHour; }
    bool oppTimeOverScore() const { return m_oppTimeOverScore; }
    bool handicapOpen() const { return m_handicapOpen; }
    const std::vector<std::pair<int, int>>& removals() const { return m_removals; }
    const int* resultInfo() const { return m_resultInfo; }
    PlayerInfo& player1() { return m_player1; }
    PlayerInfo& player2() { return m_player2; }
    const PlayerInfo& player1() const { return m_player1; }
    const PlayerInfo& player2() const { return m_player2; }
    GiboData& record() { return m_record; }
    AiThread& aiThread() { return m_aiThread; }
    bool aiPolling() const { return m_aiPolling; }

  private:
    void initGame();
    void setTurnInfo();
    void enterState(GAME_ST s);
    void exitState(GAME_ST s);
    void frameState(float dt);
    void framePlay(float dt);
    void playComputerMove(bool gaveUp);
    void setStartScores();
    void accountCapture(PlayerInfo& mover, PlayerInfo& victim, int code);
    PlayerInfo& moverOfTurn();
    PlayerInfo& otherOf(const PlayerInfo& p) { return &p == &m_player1 ? m_player2 : m_player1; }
    void checkRetry();
    // A move the peer may play: its own piece to a destination the rules give.
    bool isPeerMoveLegal(int fromRow, int fromCol, int toRow, int toCol) const;
    // A peer's move that fails those checks: the match ends, with a log line.
    void refusePeerMove(const char* what);
    // The game clock a peer's turn carries, taken only when it leads this
    // side's by a plausible moment.
    void takePeerClock(std::int32_t theirMs);
    // Whether the peer's word that its clock reached the hour (packets 400 and
    // 410) fits this side's clock; a refusal is logged.
    bool peerAtTheHour(const char* what) const;
    void sendPacket(int code, const std::int32_t* payload = nullptr, int count = 0);
    void sendTextMessage(const std::string& cmd);
    void finishTurnState() const;
    std::int64_t nowMs() const;
    GradeLadder* ladder() { return m_ladder.has_value() ? &*m_ladder : nullptr; }

    int m_gamemode;
    PlayerDataInfo& m_myData;
    PlayerDataInfo& m_oppData;
    MatchServices m_services;
    MatchScreen& m_screen;
    std::optional<GradeLadder> m_ladder;

    PlayerInfo m_player1;
    PlayerInfo m_player2;
    GAME_ST m_state = GST_NONE;
    GAME_ST m_prevState = GST_NONE;
    float m_stateTime = 0.0f;
    float m_gameClock = 0.0f;
    float m_turnTimer = 0.0f;
    bool m_turnWarned = false;
    bool m_oppTimeOverScore = false;
    bool m_hourReached = false;
    bool m_captureAfterHour = false;
    bool m_lastChance = false;
    int m_firstTurn = 0;
    int m_turn = 0;
    bool m_iWon = false;
    bool m_resultValid = false;
    std::int64_t m_pauseStartMs = 0;
    std::vector<std::pair<int, int>> m_removals;  // (col, row)
    bool m_handicapOpen = false;
    // The peer's first move when it arrives before this side has reached its
    // start countdown (its ready packet and the move came in one burst).
    std::optional<MatchPacket> m_earlyPeerMove;
    AiState m_aiState = AI_IDLE;
    AiThread m_aiThread;
    float m_aiWait = 0.0f;
    bool m_aiPolling = false;
    float m_aiPollTime = 0.0f;
    GiboData m_record;
    int m_resultInfo[5] = {};
};
