/*
 * Tests the PlayOnline listener without a scene or network by feeding it raw texts and checking
 * what the controller makes of them. The fixture builds a real StageSolver on a fake screen and a
 * counting link, and puts it straight into GST_PLAY. Each test then calls onMessage or onSetData
 * and looks at the controller's state, the opponent's data or the refused count.
 */
#include "play/PlayOnline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/MatchPacket.h"
#include "match/MatchTestSupport.h"
#include "match/StageSolver.h"
#include "online/SessionMessages.h"

namespace {

using namespace matchtest;

// Sends nothing, so the controller can run without a session.
class CountingLink : public MatchLink {
  public:
    void sendMultiByte(const std::uint8_t*, std::size_t) override { ++packets; }
    void sendPeerMessage(const PeerMessage&) override { ++texts; }
    void leaveMatch() override { ++leaves; }
    int packets = 0, texts = 0, leaves = 0;
};

// An online controller in its playing state, fed through the listener.
class PlayOnlineTest : public ::testing::Test {
  protected:
    // The mode is a parameter so that the offline fixture can reuse this setup. The controller is
    // initialised before it is moved to GST_PLAY.
    explicit PlayOnlineTest(int mode = MODE_ONLINE) {
        mine.host = true;
        MatchServices services;
        services.screen = &screen;
        services.link = &link;
        solver = std::make_unique<StageSolver>(mode, mine, opp, std::move(services));
        screen.solver = solver.get();
        solver->init();
        solver->changeGameState(GST_PLAY);
    }
    // The "onmessage" text of a received packet.
    static std::string packetText(int code) {
        // The text carries the encoded packet as hex without its first four bytes.
        const auto bytes = encodeMatchPacket(code);
        return R"({"cmd":"mg_byte","rmsg":")" +
               janggi::online::hexEncode(std::span(bytes).subspan(4)) + "\"}";
    }
    PlayerDataInfo mine, opp;
    FakeScreen screen;
    CountingLink link;
    // Declared after screen and link, so it is destroyed before the objects its services point to.
    std::unique_ptr<StageSolver> solver;
    play::PlayOnline listener{[this] { return solver.get(); }};
};

TEST_F(PlayOnlineTest, PacketsAndTextsReachTheController) {
    listener.onMessage(packetText(500));
    EXPECT_TRUE(solver->player2().paused);
    listener.onMessage(packetText(510));
    EXPECT_FALSE(solver->player2().paused);
    listener.onMessage(R"({"cmd":"sendsavedata","lv":6,"win":10,"lose":4,"ver":1})");
    EXPECT_EQ(solver->player2().level, 6);
    EXPECT_EQ(solver->player2().wins, 10);
    EXPECT_EQ(solver->player2().losses, 4);
    // Giving up comes last because it ends the match: the opponent resigns, so this side wins.
    listener.onMessage(R"({"cmd":"mg_gvup"})");
    EXPECT_EQ(solver->state(), GST_WIN);
    EXPECT_EQ(listener.refused(), 0);
}

TEST_F(PlayOnlineTest, HostileTextsAreDroppedAndTheRecordKeptInRange) {
    // Covers empty and cut-off text, JSON of the wrong shape, a command that is not a string, bad
    // packet contents and extremely deep nesting.
    const std::vector<std::string> garbage = {
        "",
        "garbage",
        "{\"cmd\":",
        "[\"mg_gvup\"]",
        "{\"cmd\":7}",
        R"({"cmd":"mg_byte","rmsg":"zz"})",
        R"({"cmd":"mg_byte","rmsg":"0000"})",
        R"({"cmd":"mg_byte","rmsg":"000003e7"})",
        std::string(100000, '['),
    };
    for (const auto& text : garbage) listener.onMessage(text);
    // Equality shows that each text was refused exactly once, whether the parser or the packet
    // decoder turned it down. The unchanged state shows that the giving-up command inside an array
    // had no effect.
    EXPECT_EQ(listener.refused(), static_cast<int>(garbage.size()));
    EXPECT_EQ(solver->state(), GST_PLAY);

    // The level is cut from 2147483647 to 17 and the negative totals rise to 0. The next text,
    // with only a level of -40, checks the lower end.
    listener.onMessage(R"({"cmd":"sendsavedata","lv":2147483647,"win":-9,"lose":-1})");
    EXPECT_EQ(solver->player2().level, 17);
    EXPECT_EQ(solver->player2().wins, 0);
    EXPECT_EQ(solver->player2().losses, 0);
    listener.onMessage(R"({"cmd":"sendsavedata","lv":-40})");
    EXPECT_EQ(solver->player2().level, 0);
}

TEST_F(PlayOnlineTest, OpponentLeavingWinsAndADroppedConnectionLoses) {
    listener.onSetData(R"({"setdatacom":"oppout"})");
    EXPECT_EQ(solver->state(), GST_WIN);
    EXPECT_FALSE(solver->player2().present);
    EXPECT_TRUE(screen.called("message common/result_txt_opponentexit.webp"));

    // The win ended the first match, so the controller is set up again before the lost connection
    // is tried.
    solver->init();
    solver->changeGameState(GST_PLAY);
    // Neither an unhandled report code nor text that is not JSON may disturb a running match.
    listener.onSetData(R"({"setdatacom":"createroom"})");
    listener.onSetData("not json");
    EXPECT_EQ(solver->state(), GST_PLAY);
    listener.onSetData(R"({"setdatacom":"disconroom"})");
    EXPECT_EQ(solver->state(), GST_LOSE);
}

class PlayOnlineOfflineTest : public PlayOnlineTest {
  protected:
    PlayOnlineOfflineTest() : PlayOnlineTest(MODE_COMPUTER) {}
};

// Either text would end an online match, so staying in GST_PLAY shows that the listener checks the
// mode first.
TEST_F(PlayOnlineOfflineTest, AMatchAgainstTheComputerHearsNothing) {
    listener.onSetData(R"({"setdatacom":"oppout"})");
    listener.onMessage(R"({"cmd":"mg_gvup"})");
    EXPECT_EQ(solver->state(), GST_PLAY);
}

// The cast gives the lambda the pointer return type the getter needs. The count stays at zero
// because the listener returns before it parses anything.
TEST(PlayOnlineNoMatch, NoControllerNoEffect) {
    play::PlayOnline listener{[] { return static_cast<StageSolver*>(nullptr); }};
    listener.onMessage(R"({"cmd":"mg_gvup"})");
    listener.onSetData(R"({"setdatacom":"oppout"})");
    EXPECT_EQ(listener.refused(), 0);
}

}  // namespace
