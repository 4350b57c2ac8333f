// Two online controllers wired back to back: every packet and text message one
// sends reaches the other as the real bytes, through an in-memory pipe. Each
// device keeps its own engine position (the engine is one global state per
// process, so the harness swaps it in and out around each device's work).
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <random>

#include "engine/EngineState.h"
#include "match/MatchTestSupport.h"
#include "match/StageSolver.h"
#include "util/Log.h"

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

struct Message {
    enum Kind { Bytes, Text, OppOut, Disconnected } kind;
    std::vector<std::uint8_t> bytes;
    std::string text;
};

struct Device;

class PipeLink : public MatchLink {
  public:
    Device* self = nullptr;
    Device* peer = nullptr;
    std::vector<std::vector<std::uint8_t>> sentPackets;
    std::vector<std::string> sentCommands;

    void sendMultiByte(const std::uint8_t* bytes, std::size_t length) override;
    void sendGameCommand(const std::string& json) override;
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
                    solver->onTextMessage(m.text);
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

void PipeLink::sendGameCommand(const std::string& json) {
    sentCommands.push_back(json);
    Json::Value cmd;
    Json::Reader reader;
    ASSERT_TRUE(reader.parse(json, cmd));
    if (cmd["cmd"] == "sndmsg") {
        peer->inbox.push_back({Message::Text, {}, cmd["rmsg"].asString()});
    } else if (cmd["cmd"] == "leavematch") {
        peer->inbox.push_back({Message::OppOut, {}, {}});
        self->inbox.push_back({Message::Disconnected, {}, {}});
    }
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
    ASSERT_TRUE(a.screen.called("effect 6"));
    ASSERT_TRUE(b.screen.called("effect 6"));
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
    // Open the left file so that A's chariot can take B's.
    play(a, 6, 0, 5, 0);
    play(b, 6, 8, 5, 8);
    play(a, 5, 0, 5, 1);
    play(b, 5, 8, 5, 7);
    // Both sit out the hour: every turn ends by time-out.
    for (int i = 0; i < 400 && !(a.s().hourReached() && b.s().hourReached()); ++i) run(10.0f);
    ASSERT_TRUE(a.s().hourReached());
    EXPECT_FLOAT_EQ(a.s().gameClock(), 3600.0f);
    EXPECT_TRUE(a.screen.called("effect 7"));
    ASSERT_TRUE(bothPlaying());
    if (!a.s().isMyTurn()) {
        b.with([&] { b.s().turOver(); });
        ASSERT_TRUE(bothPlaying());
    }
    // After the hour a capture grants the last chance: the game goes on.
    play(a, 9, 0, 0, 0);
    EXPECT_EQ(a.count(PKT_LAST_CHANCE), 1);
    EXPECT_TRUE(a.s().lastChance());
    EXPECT_TRUE(b.s().lastChance());
    EXPECT_FLOAT_EQ(b.s().player1().getGameScore(), 60.5f);
    EXPECT_TRUE(b.screen.called("effect 8"));
    // B's last move ends the match by score on both devices.
    b.with([&] { b.s().startLocalMove(6, 0, 5, 0); });
    run(1.6f);  // B's animation; A's starts when the packet arrives
    EXPECT_TRUE(isResultPhase(b.s().state()));
    run(1.6f);
    EXPECT_EQ(b.count(PKT_TIME_OVER_SCORE), 1);
    EXPECT_TRUE(a.s().oppTimeOverScore());
    ASSERT_TRUE(isResultPhase(a.s().state()));
    ASSERT_TRUE(isResultPhase(b.s().state()));
    EXPECT_TRUE(a.s().iWon());  // 72 against 60.5
    EXPECT_FALSE(b.s().iWon());
    run(6.0f);
    EXPECT_EQ(a.s().state(), GST_END);
    EXPECT_EQ(b.s().state(), GST_END);
    EXPECT_EQ(a.mine.wins, 1);
    EXPECT_EQ(b.mine.losses, 1);
    EXPECT_EQ(b.s().player2().wins, 1);  // A's record reached B
}

TEST_F(OnlineMatch, TheHourNoticeHidesItselfUnlessAnotherNoticeReplacesIt) {
    ASSERT_TRUE(bothPlaying(20.0f));
    // The peer's score decision puts the clock at the hour on both devices.
    const auto hour = encodeMatchPacket(PKT_TIME_OVER_SCORE);
    for (Device* d : {&a, &b}) {
        d->with([&] { d->s().onReceivedPacket(hour.data(), hour.size()); });
    }
    tick();
    for (Device* d : {&a, &b}) {
        EXPECT_TRUE(d->s().hourReached());
        EXPECT_EQ(d->screen.lastEffect, 7);
    }
    // On B the notice goes by itself; on A the opponent pauses half a second
    // in, and that notice must outlast the hour's.
    run(0.5f);
    const auto pause = encodeMatchPacket(PKT_PAUSE);
    a.with([&] { a.s().onReceivedPacket(pause.data(), pause.size()); });
    run(1.0f);
    EXPECT_FALSE(b.screen.effectVisible);
    EXPECT_TRUE(a.screen.effectVisible);
    EXPECT_EQ(a.screen.lastEffect, 13);
}

TEST_F(OnlineMatch, OpponentPauseReachingSixtySecondsAndRematch) {
    ASSERT_TRUE(bothPlaying(20.0f));
    a.with([&] { a.s().multiPauseGame(); });
    a.background = true;
    run(0.1f);
    EXPECT_TRUE(b.s().player2().paused);
    EXPECT_TRUE(b.screen.called("effect 13"));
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

TEST_F(OnlineMatch, OutOfTurnAndImpossibleMovesFromThePeerAreIgnored) {
    ASSERT_TRUE(bothPlaying(20.0f));
    ASSERT_TRUE(a.s().isMyTurn());
    // B sends a move while it is A's turn.
    const std::int32_t move[5] = {6, 0, 5, 0, 0};
    const auto bytes = encodeMatchPacket(PKT_TURN, move, 5);
    a.with([&] { EXPECT_TRUE(a.s().onReceivedPacket(bytes.data(), bytes.size())); });
    EXPECT_EQ(a.s().state(), GST_PLAY);
    EXPECT_EQ(a.s().record().getTurnCount(), 0);
    play(a, 6, 0, 5, 0);
    // Now B's turn on A: a move from an empty cell is refused.
    const std::int32_t bogus[5] = {4, 4, 3, 4, 0};
    const auto bogusBytes = encodeMatchPacket(PKT_TURN, bogus, 5);
    a.with([&] { a.s().onReceivedPacket(bogusBytes.data(), bogusBytes.size()); });
    EXPECT_EQ(a.s().state(), GST_PLAY);
    EXPECT_EQ(a.s().record().getTurnCount(), 1);
}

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

TEST_F(OnlineMatch, AMoveTheRulesDoNotAllowIsIgnored) {
    ASSERT_TRUE(bothPlaying(20.0f));
    play(a, 6, 0, 5, 0);
    // B's soldier (A's view (3,0)) may not jump three rows.
    const std::int32_t jump[5] = {6, 8, 9, 8, 0};  // B's view: (6,8) -> (9,8)
    const auto bytes = encodeMatchPacket(PKT_TURN, jump, 5);
    a.with([&] { a.s().onReceivedPacket(bytes.data(), bytes.size()); });
    EXPECT_EQ(a.s().state(), GST_PLAY);
    a.with([] { EXPECT_EQ(J_get_type(3, 0), 13); });
}

TEST_F(OnlineMatch, HostileTextMessagesFromThePeerAreIgnored) {
    ASSERT_TRUE(bothPlaying(20.0f));
    const std::string texts[] = {
        std::string(5000, '[') + std::string(5000, ']'),
        "/* \" */" + std::string(5000, '['),
        "{\"cmd\":",
        "[\"mg_gvup\"]",
        "{\"cmd\":7}",
    };
    for (const std::string& text : texts) {
        a.with([&] { a.s().onTextMessage(text); });
        EXPECT_EQ(a.s().state(), GST_PLAY) << text.substr(0, 20);
    }
}

TEST_F(OnlineMatch, RandomPacketsFromThePeerNeverBreakTheMatch) {
    janggi::log::setLevel(janggi::log::Level::Off);
    std::mt19937 rng(99);
    // 520 would end the match at once; it is covered on its own above.
    const int codes[] = {100, 200, 210, 300, 400, 410, 500, 510, 7, -1};
    ASSERT_TRUE(bothPlaying(20.0f));
    for (int round = 0; round < 3000; ++round) {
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
