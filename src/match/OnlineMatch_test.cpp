// Two online controllers wired back to back: every packet and text message one
// sends reaches the other as the real bytes, through an in-memory pipe. Each
// device keeps its own engine position (the engine is one global state per
// process, so the harness swaps it in and out around each device's work).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "engine/EngineState.h"
#include "match/MatchTestSupport.h"
#include "match/StageSolver.h"

namespace {

using namespace matchtest;

struct EngineSnapshot {
    _MSTONE pan[kRows][kCols];
    _MSTONE dpan[kRows][kCols];
    int32_t uStone = 7, eStone = 0, lastX = -1, lastY = -1, confirm = 14, confirmN = 0;
    bool jang = false, end = false;
    _MMOVE best{0, 0, 0, 0, 14};
    int32_t jangX[2] = {-1, -1}, jangY[2] = {-1, -1};

    void save() {
        std::memcpy(pan, m_pan, sizeof pan);
        std::memcpy(dpan, m_dpan, sizeof dpan);
        uStone = m_uStone, eStone = m_eStone, lastX = m_nLastX, lastY = m_nLastY;
        confirm = m_nConfirm, confirmN = m_nConfirmN, jang = m_bJang, end = m_bEnd;
        best = m_best_move;
        std::memcpy(jangX, m_lastJangX, sizeof jangX);
        std::memcpy(jangY, m_lastJangY, sizeof jangY);
    }
    void restore() const {
        std::memcpy(m_pan, pan, sizeof pan);
        std::memcpy(m_dpan, dpan, sizeof dpan);
        m_uStone = uStone, m_eStone = eStone, m_nLastX = lastX, m_nLastY = lastY;
        m_nConfirm = confirm, m_nConfirmN = confirmN, m_bJang = jang, m_bEnd = end;
        m_best_move = best;
        std::memcpy(m_lastJangX, jangX, sizeof jangX);
        std::memcpy(m_lastJangY, jangY, sizeof jangY);
    }
};

// The lines the match logs while it lives.
class MatchLog {
  public:
    MatchLog() {
        janggi::log::setSink([this](janggi::log::Level, std::string_view tag, std::string_view m) {
            if (tag == "match") lines.emplace_back(m);
        });
    }
    ~MatchLog() { janggi::log::setSink({}); }
    MatchLog(const MatchLog&) = delete;
    MatchLog& operator=(const MatchLog&) = delete;
    bool has(std::string_view part) const {
        for (const auto& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

struct Message {
    enum Kind { Bytes, Text, OppOut, Disconnected } kind;
    std::vector<std::uint8_t> bytes;
    PeerMessage text;
};

struct Device;

class PipeLink : public MatchLink {
  public:
    Device* self = nullptr;
    Device* peer = nullptr;
    std::vector<std::vector<std::uint8_t>> sentPackets;
    std::vector<std::string> sentCommands;

    void sendMultiByte(const std::uint8_t* bytes, std::size_t length) override;
    void sendPeerMessage(const PeerMessage& message) override;
    void leaveMatch() override;
};

struct Device {
    PlayerDataInfo mine, opp;
    FakeScreen screen;
    MapLadderStore store;
    RecordingReports reports;
    PipeLink link;
    EngineSnapshot engine;
    std::unique_ptr<StageSolver> solver;
    std::deque<Message> inbox;
    std::int64_t wallMs = 1000000;
    bool background = false;

    StageSolver& s() { return *solver; }
    void create() {
        engine.restore();
        MatchServices services;
        services.screen = &screen;
        services.link = &link;
        services.ladderStore = &store;
        services.reports = &reports;
        services.wallClockMs = [this] { return wallMs; };
        solver = std::make_unique<StageSolver>(MODE_ONLINE, mine, opp, std::move(services));
        screen.solver = solver.get();
        engine.save();
    }
    void deliver() {
        while (!inbox.empty()) {
            const Message m = inbox.front();
            inbox.pop_front();
            switch (m.kind) {
                case Message::Bytes:
                    EXPECT_TRUE(solver->onReceivedPacket(m.bytes.data(), m.bytes.size()));
                    break;
                case Message::Text:
                    solver->onPeerMessage(m.text);
                    break;
                case Message::OppOut:
                    solver->onOpponentLeft();
                    break;
                case Message::Disconnected:
                    solver->onDisconnected();
                    break;
            }
        }
    }
    // Runs `work` with this device's engine position in place.
    template <typename F>
    void with(F&& work) {
        engine.restore();
        work();
        engine.save();
    }
    int count(int code) const {
        int n = 0;
        for (const auto& p : link.sentPackets) {
            const auto d = decodeMatchPacket(p.data(), p.size());
            n += d && d->code == code ? 1 : 0;
        }
        return n;
    }
};

void PipeLink::sendMultiByte(const std::uint8_t* bytes, std::size_t length) {
    sentPackets.emplace_back(bytes, bytes + length);
    peer->inbox.push_back({Message::Bytes, {bytes, bytes + length}, {}});
}

void PipeLink::sendPeerMessage(const PeerMessage& message) {
    sentCommands.push_back("sndmsg " + message.cmd);
    peer->inbox.push_back({Message::Text, {}, message});
}

void PipeLink::leaveMatch() {
    sentCommands.push_back("leavematch");
    peer->inbox.push_back({Message::OppOut, {}, {}});
    self->inbox.push_back({Message::Disconnected, {}, {}});
}

class OnlineMatch : public ::testing::Test {
  protected:
    void SetUp() override {
        a.mine.level = b.mine.level = 3;
        a.mine.host = true;  // equal records: the room master plays cho
        a.mine.country = "KR";
        a.opp = b.mine;
        b.opp = a.mine;
        a.link.self = &a;
        a.link.peer = &b;
        b.link.self = &b;
        b.link.peer = &a;
        a.create();
        b.create();
    }

    void tick(float dt = kFrame) {
        for (Device* d : {&a, &b}) {
            if (d->background) continue;
            d->with([&] {
                d->deliver();
                d->s().update(dt);
                d->screen.advance(dt);
            });
        }
    }
    void run(float seconds, float dt = kFrame) {
        const int n = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) tick(dt);
    }
    // Frames until both devices are in state 10 (or `maxSeconds` pass).
    bool bothPlaying(float maxSeconds = 10.0f) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
            if (a.s().state() == GST_PLAY && b.s().state() == GST_PLAY && a.inbox.empty() &&
                b.inbox.empty()) {
                return true;
            }
            tick();
        }
        return false;
    }
    Device& mover() { return a.s().isMyTurn() ? a : b; }
    // The device to move plays a move given in its own view, and both settle.
    void play(Device& d, int fromRow, int fromCol, int toRow, int toCol) {
        ASSERT_TRUE(bothPlaying());
        ASSERT_TRUE(d.s().isMyTurn());
        d.with([&] { d.s().startLocalMove(fromRow, fromCol, toRow, toCol); });
        run(1.6f);
        ASSERT_TRUE(bothPlaying());
    }

    Device a, b;
};

TEST_F(OnlineMatch, ColoursArrangementsAndAMirroredMove) {
    run(0.2f);
    EXPECT_EQ(a.s().player1().team, 0);
    EXPECT_EQ(b.s().player1().team, 1);
    EXPECT_EQ(a.s().player2().team, 1);
    EXPECT_EQ(a.count(PKT_BASE), 1);
    EXPECT_EQ(a.s().state(), GST_MASANG);

    // A confirms arrangement 1 at once; B lets its 10 s run out with 3.
    b.s().player1().arrangement = 3;
    a.with([&] {
        a.s().player1().arrangement = 1;
        a.s().confirmArrangement();
    });
    run(0.5f);
    EXPECT_TRUE(b.s().player2().ready);
    EXPECT_EQ(b.s().player2().arrangement, 1);  // 1 mirrored stays 1
    EXPECT_TRUE(b.screen.called("hideOppWait"));
    EXPECT_EQ(a.s().state(), GST_MASANG);  // waiting for B
    run(10.0f);
    EXPECT_EQ(a.s().player2().arrangement, 3);
    EXPECT_TRUE(b.screen.called("hideMaSangButtons"));
    ASSERT_TRUE(bothPlaying());
    EXPECT_EQ(a.store.getAppValue(3, 0), 1);  // one online game counted
    EXPECT_TRUE(a.screen.called("onlineButtons on"));

    play(a, 6, 0, 5, 0);
    ASSERT_FALSE(b.screen.moves.empty());
    const auto& seen = b.screen.moves.back();
    EXPECT_EQ((std::vector<int>{seen.fromRow, seen.fromCol, seen.toRow, seen.toCol}),
              (std::vector<int>{3, 8, 4, 8}));
    EXPECT_FALSE(seen.computer);
    b.with([] { EXPECT_EQ(J_get_type(4, 8), 6); });
    EXPECT_TRUE(b.s().isMyTurn());
    EXPECT_EQ(a.s().record().getTurnCount(), 1);
    EXPECT_EQ(b.s().record().getTurnCount(), 1);
}

TEST_F(OnlineMatch, PassesByTimeOutAndByChoice) {
    ASSERT_TRUE(bothPlaying(20.0f));
    ASSERT_TRUE(a.s().isMyTurn());
    run(45.5f);  // A's turn runs out: both see a time-out pass
    ASSERT_TRUE(a.screen.called(FakeScreen::effect(EFFECT_TIME_OUT)));
    ASSERT_TRUE(b.screen.called(FakeScreen::effect(EFFECT_TIME_OUT)));
    ASSERT_TRUE(bothPlaying());
    EXPECT_TRUE(b.s().isMyTurn());
    int fc, fr, tc, tr, cap;
    ASSERT_TRUE(b.s().record().getTurn(0, fc, fr, tc, tr, cap));
    EXPECT_EQ(fc, tc);  // the opponent's pass arrives mirrored, from equal to to
    EXPECT_EQ(fr, tr);

    b.with([&] { b.s().turOver(); });  // B passes by choice
    EXPECT_EQ(b.s().state(), GST_SKIP);
    run(0.1f);
    EXPECT_EQ(a.s().state(), GST_SKIP);
    EXPECT_EQ(b.count(PKT_TURN_SKIP), 1);
    ASSERT_TRUE(bothPlaying());
    EXPECT_TRUE(a.s().isMyTurn());
    EXPECT_EQ(a.s().record().getTurnCount(), 2);
}

TEST_F(OnlineMatch, OneHourRuleWithLastChanceDecidesByScore) {
    ASSERT_TRUE(bothPlaying(20.0f));
    // A thinks 20 s over its first move, so that the hour later falls well
    // inside a turn rather than at its time-out, which would decide at once.
    run(20.0f);
    // Open the left file so that each side's chariot can take the other's.
    play(a, 6, 0, 5, 0);
    play(b, 6, 8, 5, 8);
    play(a, 5, 0, 5, 1);
    play(b, 5, 8, 5, 7);
    // Both sit out the hour: every turn ends by time-out.
    for (int i = 0; i < 40000 && !mover().s().hourReached(); ++i) run(0.1f);
    Device& taker = mover();
    Device& other = &taker == &a ? b : a;
    ASSERT_TRUE(taker.s().hourReached());
    ASSERT_EQ(taker.s().state(), GST_PLAY);
    ASSERT_LT(taker.s().turnTimer(), 40.0f) << "the hour must leave time for a move";
    EXPECT_FLOAT_EQ(taker.s().gameClock(), 3600.0f);
    EXPECT_TRUE(taker.screen.called(FakeScreen::effect(EFFECT_ONE_HOUR)));
    EXPECT_FALSE(isResultPhase(other.s().state()));
    // After the hour a capture grants the last chance: the game goes on.
    const bool cho = &taker == &a;
    taker.with([&] { taker.s().startLocalMove(9, cho ? 0 : 8, 0, cho ? 0 : 8); });
    run(1.6f);
    ASSERT_TRUE(bothPlaying());
    EXPECT_EQ(taker.count(PKT_LAST_CHANCE), 1);
    EXPECT_TRUE(taker.s().lastChance());
    EXPECT_TRUE(other.s().lastChance());
    EXPECT_FLOAT_EQ(other.s().player1().getGameScore(), cho ? 60.5f : 59.0f);
    EXPECT_TRUE(other.screen.called(FakeScreen::effect(EFFECT_LAST_CHANCE)));
    // The other side's last move ends the match by score on both devices.
    other.with([&] { other.s().startLocalMove(6, cho ? 0 : 2, 5, cho ? 0 : 2); });
    run(1.6f);  // its animation; the taker's starts when the packet arrives
    EXPECT_TRUE(isResultPhase(other.s().state()));
    run(1.6f);
    EXPECT_EQ(other.count(PKT_TIME_OVER_SCORE), 1);
    EXPECT_TRUE(taker.s().oppTimeOverScore());
    ASSERT_TRUE(isResultPhase(a.s().state()));
    ASSERT_TRUE(isResultPhase(b.s().state()));
    EXPECT_TRUE(taker.s().iWon());  // a chariot ahead
    EXPECT_FALSE(other.s().iWon());
    run(6.0f);
    EXPECT_EQ(a.s().state(), GST_END);
    EXPECT_EQ(b.s().state(), GST_END);
    EXPECT_EQ(taker.mine.wins, 1);
    EXPECT_EQ(other.mine.losses, 1);
    EXPECT_EQ(other.s().player2().wins, 1);  // the winner's record reached the loser
}

TEST_F(OnlineMatch, APassAfterTheHourDecidesByScoreOnBothDevices) {
    ASSERT_TRUE(bothPlaying(20.0f));
    // Neither side ever moves: every turn ends by time-out, before the hour
    // and after it. The first pass after the hour decides the match.
    int turnsAtHour = -1;
    for (int i = 0; i < 4000 && !isResultPhase(a.s().state()) && !isResultPhase(b.s().state());
         ++i) {
        run(1.0f);
        if (turnsAtHour < 0 && (a.s().hourReached() || b.s().hourReached())) {
            turnsAtHour = a.s().record().getTurnCount();
        }
    }
    ASSERT_GE(turnsAtHour, 0);
    ASSERT_TRUE(isResultPhase(a.s().state()) || isResultPhase(b.s().state()))
        << "passes after the hour never reached the score decision";
    EXPECT_LE(a.s().record().getTurnCount(), turnsAtHour + 1);
    run(1.0f);
    ASSERT_TRUE(isResultPhase(a.s().state()));
    ASSERT_TRUE(isResultPhase(b.s().state()));
    EXPECT_EQ(a.count(PKT_TIME_OVER_SCORE) + b.count(PKT_TIME_OVER_SCORE), 1);
    EXPECT_TRUE(a.s().hourReached() || b.s().hourReached());
    // Nothing was taken, so han's allowance for moving second decides.
    EXPECT_FALSE(a.s().iWon());
    EXPECT_TRUE(b.s().iWon());
    EXPECT_TRUE(a.s().resultValid());
    EXPECT_TRUE(b.s().resultValid());
    run(6.0f);
    EXPECT_EQ(a.mine.losses, 1);
    EXPECT_EQ(b.mine.wins, 1);
}

// The clock a peer's turn carries: a pass from B's side is handed to A with a
// chosen clock, and A's own clock either takes it or stays as it was.
TEST_F(OnlineMatch, APeerClockIsTakenOnlyNearThisSidesOwn) {
    ASSERT_TRUE(bothPlaying(20.0f));
    b.background = true;  // B's part is played by hand below
    run(150.0f);          // A's first turn times out; then A waits for B
    struct Case {
        const char* what;
        bool relative;  // ms added to A's clock, else the ms sent as they are
        std::int32_t ms;
        bool taken;
        const char* logged;  // what the log says, or null for nothing
    };
    const Case cases[] = {
        {"the hour at once", false, 3600000, false, "refusing the peer's game clock"},
        {"before the start", false, -5000, false, "refusing the peer's game clock"},
        {"half a minute ahead", true, 30000, false, "refusing the peer's game clock"},
        {"two minutes behind", true, -120000, false, "trails this side's"},
        // A conforming peer: behind by its animation and the network, which
        // never takes this side's clock back, or a few seconds ahead.
        {"behind by an animation and a slow network", true, -4000, false, nullptr},
        {"a little ahead", true, 3000, true, nullptr},
        {"less than a second ahead", true, 600, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(a.s().state(), GST_PLAY);
        ASSERT_FALSE(a.s().isMyTurn());
        const float mine = a.s().gameClock();
        const std::int32_t sent =
            c.relative ? static_cast<std::int32_t>(mine * 1000.0f) + c.ms : c.ms;
        const std::int32_t pass[5] = {-1, -1, -1, -1, sent};
        const auto bytes = encodeMatchPacket(PKT_TURN, pass, 5);
        MatchLog log;
        a.with([&] { ASSERT_TRUE(a.s().onReceivedPacket(bytes.data(), bytes.size())); });
        EXPECT_EQ(a.s().state(), GST_TIMEOVER) << "the pass itself is played";
        if (c.taken) {
            EXPECT_NEAR(a.s().gameClock(), static_cast<float>(sent) / 1000.0f, 0.01f);
        } else {
            EXPECT_FLOAT_EQ(a.s().gameClock(), mine);
        }
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.has(c.logged));
        } else {
            EXPECT_FALSE(log.has("clock"));
        }
        run(0.8f);
        EXPECT_FALSE(a.s().hourReached());
        a.with([&] { a.s().turOver(); });  // back to B
        run(0.8f);
    }
}

TEST_F(OnlineMatch, TheHourNoticeHidesItselfUnlessAnotherNoticeReplacesIt) {
    ASSERT_TRUE(bothPlaying(20.0f));
    // A thinks 20 s over its first move, so that the hour falls inside a turn;
    // then both sit out the hour.
    run(20.0f);
    play(a, 6, 0, 5, 0);
    const auto pause = encodeMatchPacket(PKT_PAUSE);
    // Frames (per device) at which the hour was reached.
    int aAt = -1, bAt = -1;
    const int frames = static_cast<int>(4000.0f / kFrame);
    for (int i = 0; i < frames && (aAt < 0 || bAt < 0 || i <= aAt + 90 || i <= bAt + 66); ++i) {
        tick();
        if (aAt < 0 && a.s().hourReached()) {
            aAt = i;
            EXPECT_EQ(a.screen.lastEffect, EFFECT_ONE_HOUR);
        }
        if (bAt < 0 && b.s().hourReached()) {
            bAt = i;
            EXPECT_EQ(b.screen.lastEffect, EFFECT_ONE_HOUR);
        }
        // On B the notice goes by itself within 1.1 s; on A the opponent
        // pauses half a second in, and that notice must outlast the hour's.
        if (bAt >= 0 && i == bAt + 66) {
            EXPECT_FALSE(b.screen.effectVisible);
        }
        if (aAt >= 0 && i == aAt + 30) {
            a.with([&] { a.s().onReceivedPacket(pause.data(), pause.size()); });
        }
        if (aAt >= 0 && i == aAt + 90) {
            EXPECT_TRUE(a.screen.effectVisible);
            EXPECT_EQ(a.screen.lastEffect, EFFECT_OPPONENT_PAUSED);
        }
    }
    ASSERT_GE(aAt, 0);
    ASSERT_GE(bAt, 0);
}

// Packets 400 and 410 say that the peer's clock holds the hour; far from it
// on this side's clock they are refused, so they cannot start the hour's rule.
TEST_F(OnlineMatch, HourPacketsFarFromTheHourAreRefused) {
    ASSERT_TRUE(bothPlaying(20.0f));
    run(30.0f);
    MatchLog log;
    for (const int code : {PKT_TIME_OVER_SCORE, PKT_LAST_CHANCE}) {
        const auto bytes = encodeMatchPacket(code);
        a.with([&] { EXPECT_TRUE(a.s().onReceivedPacket(bytes.data(), bytes.size())); });
    }
    run(1.0f);
    EXPECT_FALSE(a.s().hourReached());
    EXPECT_FALSE(a.s().oppTimeOverScore());
    EXPECT_LT(a.s().gameClock(), 100.0f);
    EXPECT_FALSE(a.screen.called(FakeScreen::effect(EFFECT_ONE_HOUR)));
    EXPECT_TRUE(log.has("refusing the peer's score decision"));
    EXPECT_TRUE(log.has("refusing the peer's last chance"));
}

TEST_F(OnlineMatch, OpponentPauseReachingSixtySecondsAndRematch) {
    ASSERT_TRUE(bothPlaying(20.0f));
    a.with([&] { a.s().multiPauseGame(); });
    a.background = true;
    run(0.1f);
    EXPECT_TRUE(b.s().player2().paused);
    EXPECT_TRUE(b.screen.called(FakeScreen::effect(EFFECT_OPPONENT_PAUSED)));
    // Pause time is counted in whole milliseconds per frame (16 of 16.7).
    run(62.0f);
    EXPECT_EQ(b.s().state(), GST_PLAY);
    run(1.0f);
    EXPECT_EQ(b.s().state(), GST_WIN);
    EXPECT_EQ(b.count(PKT_OPP_OUT), 1);
    // A comes back after 61 s: it has lost, and its pauses are over the limit.
    a.wallMs += 61000;
    a.background = false;
    a.with([&] {
        a.deliver();
        a.s().multiResumeGame();
    });
    EXPECT_EQ(a.s().state(), GST_LOSE);
    EXPECT_GE(a.s().player1().pauseMs, 60000);
    ASSERT_FALSE(a.link.sentCommands.empty());
    EXPECT_NE(a.link.sentCommands.back().find("leavematch"), std::string::npos);
    run(5.0f);
    EXPECT_EQ(a.s().state(), GST_END);
    EXPECT_EQ(b.s().state(), GST_END);
    EXPECT_EQ(b.mine.wins, 1);
    EXPECT_EQ(a.mine.losses, 1);
}

TEST_F(OnlineMatch, RematchReturnsBothToSetUp) {
    ASSERT_TRUE(bothPlaying(20.0f));
    a.with([&] { a.s().giveUp(); });
    EXPECT_EQ(a.s().state(), GST_LOSE);
    run(0.1f);
    EXPECT_EQ(b.s().state(), GST_WIN);
    a.with([&] { a.s().requestRematch(); });
    EXPECT_EQ(a.s().state(), GST_END);
    run(0.1f);
    EXPECT_TRUE(b.s().player2().retry);
    EXPECT_TRUE(b.screen.called("message common/result_txt_rematch.webp"));
    b.with([&] { b.s().requestRematch(); });
    EXPECT_EQ(b.s().state(), GST_SETUP);
    EXPECT_FALSE(b.s().player1().retry);
    EXPECT_FALSE(b.s().player2().retry);
    run(0.05f);
    EXPECT_EQ(a.s().state(), GST_SETUP);
    // B won the first match, so A (fewer wins) now plays cho on both devices.
    run(0.2f);
    EXPECT_EQ(a.s().player1().team, 0);
    EXPECT_EQ(b.s().player1().team, 1);
    EXPECT_EQ(a.count(PKT_BASE), 2);
    ASSERT_TRUE(bothPlaying(20.0f));
    EXPECT_EQ(a.s().record().getTurnCount(), 0);
}

TEST_F(OnlineMatch, OpponentLeavingAndDisconnection) {
    ASSERT_TRUE(bothPlaying(20.0f));
    b.with([&] { b.s().stopGame(); });
    run(0.1f);
    EXPECT_EQ(a.s().state(), GST_WIN);
    EXPECT_FALSE(a.s().player2().present);
    EXPECT_FALSE(a.s().resultValid());
    EXPECT_TRUE(a.screen.called("message common/result_txt_opponentexit.webp"));
    EXPECT_EQ(b.s().state(), GST_LOSE);  // its own connection closed
    EXPECT_FALSE(b.s().player1().present);
}

// A move from the peer that this side refuses. Dropping it would leave both
// devices waiting, so the match ends on both: this side shows that the
// opponent is out, and leaving the room gives the peer the same result.
struct RefusedMove {
    const char* name;
    bool afterAMove;       // A plays one move first, so that it is B's turn
    std::int32_t move[4];  // in B's view
};

class RefusedPeerMove : public OnlineMatch, public ::testing::WithParamInterface<RefusedMove> {};

TEST_P(RefusedPeerMove, EndsTheMatchOnBothSidesWithinASecond) {
    const RefusedMove& c = GetParam();
    ASSERT_TRUE(bothPlaying(20.0f));
    if (c.afterAMove) play(a, 6, 0, 5, 0);
    const int turns = a.s().record().getTurnCount();
    EngineSnapshot before;
    a.with([&] { before.save(); });

    const std::int32_t payload[5] = {c.move[0], c.move[1], c.move[2], c.move[3], 0};
    const auto bytes = encodeMatchPacket(PKT_TURN, payload, 5);
    MatchLog log;
    a.with([&] { EXPECT_TRUE(a.s().onReceivedPacket(bytes.data(), bytes.size())); });
    EXPECT_TRUE(log.has("the peer sent"));
    EXPECT_EQ(a.s().state(), GST_WIN);
    EXPECT_TRUE(a.s().iWon());
    EXPECT_FALSE(a.s().resultValid());
    EXPECT_TRUE(a.screen.called("message common/result_txt_opponentexit.webp"));
    ASSERT_FALSE(a.link.sentCommands.empty());
    EXPECT_NE(a.link.sentCommands.back().find("leavematch"), std::string::npos);
    EXPECT_EQ(a.s().record().getTurnCount(), turns);
    a.with([&] { EXPECT_EQ(std::memcmp(m_pan, before.pan, sizeof before.pan), 0); });

    run(1.0f);
    EXPECT_TRUE(isResultPhase(b.s().state()));
    EXPECT_TRUE(b.screen.called("message common/result_txt_opponentexit.webp"));
    EXPECT_EQ(a.s().state(), GST_WIN) << "this side's own leaving does not turn it into a loss";
}

INSTANTIATE_TEST_SUITE_P(
    OnlineMatch, RefusedPeerMove,
    ::testing::Values(RefusedMove{"OutOfTurn", false, {6, 0, 5, 0}},
                      RefusedMove{"FromAnEmptyCell", true, {4, 4, 3, 4}},
                      // B's soldier may not jump three rows.
                      RefusedMove{"AgainstTheRules", true, {6, 8, 9, 8}},
                      RefusedMove{"OffTheBoard", true, {12, 3, 4, 4}},
                      // Turning these by 180 degrees would overflow.
                      RefusedMove{"AtTheSmallestInteger", true, {INT32_MIN, 0, 4, 4}},
                      RefusedMove{"ToTheLargestInteger", true, {6, 0, INT32_MAX, INT32_MIN}},
                      // Shaped like a pass, but off the board.
                      RefusedMove{"APassOffTheBoard", true, {20, 9, 20, 9}},
                      // A's own soldier, as B sees it.
                      RefusedMove{"TheOtherSidesPiece", true, {4, 8, 5, 8}}),
    [](const ::testing::TestParamInfo<RefusedMove>& info) { return info.param.name; });

// The peer's word that would hand this side a loss is checked against this
// side's own record: its pauses (packet 520) and its colour (packet 300). A
// false claim ends the match as a refused move does, without a loss here.
struct ForgedClaim {
    const char* name;
    int code;
    std::int32_t colour;  // the payload of 300
    int pausedMs;         // how long A has been in the background (-1: never)
};

class ForgedPeerClaim : public OnlineMatch, public ::testing::WithParamInterface<ForgedClaim> {};

TEST_P(ForgedPeerClaim, EndsTheMatchWithoutALossForThisSide) {
    const ForgedClaim& c = GetParam();
    ASSERT_TRUE(bothPlaying(20.0f));
    ASSERT_EQ(a.s().player1().team, 0);
    if (c.pausedMs >= 0) {
        a.with([&] { a.s().multiPauseGame(); });
        a.wallMs += c.pausedMs;
    }
    const std::int32_t payload[1] = {c.colour};
    const auto bytes = encodeMatchPacket(c.code, payload, c.code == PKT_BASE ? 1 : 0);
    MatchLog log;
    a.with([&] { EXPECT_TRUE(a.s().onReceivedPacket(bytes.data(), bytes.size())); });
    EXPECT_TRUE(log.has("the peer sent"));
    EXPECT_EQ(a.s().state(), GST_WIN);
    EXPECT_LT(a.s().player1().pauseMs, StageSolver::kPauseLimitMs);
    run(5.0f);
    EXPECT_EQ(a.mine.losses, 0);
    EXPECT_TRUE(isResultPhase(b.s().state()));
}

INSTANTIATE_TEST_SUITE_P(
    OnlineMatch, ForgedPeerClaim,
    ::testing::Values(ForgedClaim{"PauseOutNeverPaused", PKT_OPP_OUT, 0, -1},
                      ForgedClaim{"PauseOutAfterHalfAMinute", PKT_OPP_OUT, 0, 30000},
                      ForgedClaim{"ThisSidesOwnColour", PKT_BASE, 0, -1}),
    [](const ::testing::TestParamInfo<ForgedClaim>& info) { return info.param.name; });

TEST_F(OnlineMatch, AFirstMoveArrivingDuringTheStartCountdownIsPlayed) {
    ASSERT_TRUE(bothPlaying(20.0f));
    // Put B back a moment: B is still counting down when A's first move arrives.
    b.with([&] { b.s().changeGameState(GST_START); });
    a.with([&] { a.s().startLocalMove(6, 2, 5, 2); });
    run(1.55f);
    EXPECT_EQ(b.s().state(), GST_MOVING);  // arrived 1.5 s into B's 3 s countdown
    ASSERT_TRUE(bothPlaying());
    EXPECT_EQ(b.s().record().getTurnCount(), 1);
    EXPECT_TRUE(b.s().isMyTurn());
    b.with([] { EXPECT_EQ(J_get_type(4, 6), 6); });
}

TEST_F(OnlineMatch, AFirstMoveArrivingWithTheReadyPacketWaitsForTheStart) {
    ASSERT_TRUE(bothPlaying(20.0f));
    // A's first move reaches B while B is still before its start countdown.
    a.with([&] { a.s().startLocalMove(6, 2, 5, 2); });
    for (int i = 0; i < 200 && b.inbox.empty(); ++i) {
        a.with([&] {
            a.s().update(kFrame);
            a.screen.advance(kFrame);
        });
    }
    ASSERT_FALSE(b.inbox.empty());
    b.with([&] { b.s().changeGameState(GST_JUB); });
    tick();
    EXPECT_EQ(b.s().state(), GST_JUB) << "the move waits; the match goes on";
    run(1.6f);
    ASSERT_TRUE(bothPlaying());
    EXPECT_EQ(b.s().record().getTurnCount(), 1);
    EXPECT_TRUE(b.s().isMyTurn());
    b.with([] { EXPECT_EQ(J_get_type(4, 6), 6); });
}

TEST_F(OnlineMatch, ReadyPacketsAndTheLocalConnectionDropping) {
    run(0.2f);
    ASSERT_EQ(a.s().state(), GST_MASANG);
    const std::int32_t bad[1] = {7};
    const auto bytes = encodeMatchPacket(PKT_READY, bad, 1);
    a.s().player2().arrangement = 1;
    a.with([&] { a.s().onReceivedPacket(bytes.data(), bytes.size()); });
    EXPECT_TRUE(a.s().player2().ready);         // marked ready...
    EXPECT_EQ(a.s().player2().arrangement, 1);  // ...but the arrangement stays
    const std::int32_t zero[1] = {0};
    const auto zeroBytes = encodeMatchPacket(PKT_READY, zero, 1);
    a.with([&] { a.s().onReceivedPacket(zeroBytes.data(), zeroBytes.size()); });
    EXPECT_EQ(a.s().player2().arrangement, 2);

    ASSERT_TRUE(bothPlaying(20.0f));
    a.with([&] { a.s().onDisconnected(); });
    EXPECT_EQ(a.s().state(), GST_LOSE);
    EXPECT_FALSE(a.s().player1().present);
    EXPECT_FALSE(a.s().player2().present);
    EXPECT_FALSE(a.s().resultValid());
}

TEST(OnlineColours, EqualRoomRolesLeaveTheMatch) {
    Device d;
    Device peer;
    d.link.self = &d;
    d.link.peer = &peer;
    d.mine.level = d.opp.level = 2;  // equal records and neither is the room master
    d.create();
    ASSERT_FALSE(d.link.sentCommands.empty());
    EXPECT_NE(d.link.sentCommands.front().find("leavematch"), std::string::npos);
}

TEST_F(OnlineMatch, UnknownTextMessagesFromThePeerAreIgnored) {
    ASSERT_TRUE(bothPlaying(20.0f));
    const int level = a.s().player2().level;
    const char* commands[] = {"", "mg_gvup ", "MG_GVUP", "sendsavedata", "leavematch"};
    for (const char* cmd : commands) {
        PeerMessage message;
        message.cmd = cmd;
        a.with([&] { a.s().onPeerMessage(message); });
        EXPECT_EQ(a.s().state(), GST_PLAY) << cmd;
        EXPECT_EQ(a.s().player2().level, level) << cmd << ": a record without values";
    }
}

TEST_F(OnlineMatch, RandomPacketsFromThePeerNeverBreakTheMatch) {
    janggi::log::setLevel(janggi::log::Level::Off);
    std::mt19937 rng(99);
    // 520 would end the match at once; it is covered on its own above.
    const int codes[] = {100, 200, 210, 300, 400, 410, 500, 510, 7, -1};
    ASSERT_TRUE(bothPlaying(20.0f));
    // Most random moves are refused, which ends the match; a new one then
    // starts so that the packets keep meeting a match in play.
    const std::int32_t ready[1] = {0};
    const auto readyBytes = encodeMatchPacket(PKT_READY, ready, 1);
    const auto newMatch = [&] {
        a.inbox.clear();
        a.create();
        a.with([&] {
            steps(a.s(), 0.2f);
            a.s().confirmArrangement();
            a.s().onReceivedPacket(readyBytes.data(), readyBytes.size());
            ASSERT_TRUE(runUntil(a.s(), GST_PLAY, 5.0f));
        });
    };
    for (int round = 0; round < 3000; ++round) {
        if (isResultPhase(a.s().state())) newMatch();
        std::vector<std::uint8_t> bytes;
        if (rng() % 5 == 0) {
            bytes.resize(rng() % 40);
            for (auto& byte : bytes) byte = static_cast<std::uint8_t>(rng());
            if (bytes.size() >= 4 && rng() % 2 == 0) std::memcpy(bytes.data(), "mbtd", 4);
        } else {
            std::int32_t payload[5];
            for (auto& v : payload) v = static_cast<std::int32_t>(rng() % 14) - 2;
            const int code = codes[rng() % std::size(codes)];
            bytes = encodeMatchPacket(code, payload, code == 200 || code == 210 ? 5 : 1);
            if (rng() % 4 == 0) bytes.resize(rng() % (bytes.size() + 1));
        }
        a.with([&] {
            a.s().onReceivedPacket(bytes.data(), bytes.size());
            a.s().update(kFrame);
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kCols; ++c) ASSERT_LE(J_get_type(r, c), kNone);
            }
        });
        const int st = a.s().state();
        ASSERT_TRUE(st == GST_PAUSE || (st >= GST_SETUP && st <= GST_START) ||
                    (st >= GST_PLAY && st <= GST_TIMEOVER) ||
                    (st >= GST_WIN_WAIT && st <= GST_LOSE) || st == GST_P2P_RESULT ||
                    st == GST_END);
    }
    janggi::log::setLevel(janggi::log::Level::Info);
}

}  // namespace
