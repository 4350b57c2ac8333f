/*
 * Feeds received texts straight into deliver() with a real solver and a fake screen, then checks
 * what reached them.
 */
#include "online/OnlineMatchLink.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "match/MatchTestSupport.h"

namespace janggi::online {
namespace {

using matchtest::FakeScreen;

// What the opponent sent reaches the controller: packets as packets, text
// messages as messages, and nothing damaged or hostile at all.
TEST(OnlineMatchLinkDeliver, HandsTheOpponentsMessagesToTheController) {
    FakeScreen screen;
    PlayerDataInfo mine, opp;
    MatchServices services;
    services.screen = &screen;
    StageSolver solver(MODE_ONLINE, mine, opp, std::move(services));
    // The screen and the solver refer to each other, so this link can be set only once the solver
    // exists.
    screen.solver = &solver;

    EXPECT_TRUE(OnlineMatchLink::deliver(R"({"cmd":"mg_byte","rmsg":"000001f4"})", solver));
    EXPECT_TRUE(screen.called(FakeScreen::effect(EFFECT_OPPONENT_PAUSED)))
        << "the opponent's pause packet";
    EXPECT_TRUE(OnlineMatchLink::deliver(
        R"({"cmd":"sendsavedata","lv":9,"win":4,"lose":2,"ver":1,"country":"KR"})", solver));
    EXPECT_EQ(solver.player2().level, 9);
    EXPECT_EQ(solver.player2().wins, 4);

    // Each refused text logs a warning, so logging is off for the loop and restored after it.
    janggi::log::setLevel(janggi::log::Level::Off);
    // Bad hex, absent hex, 5000 open brackets behind a comment that holds a quote, and plain text:
    // each must come back as false, without a throw or an exhausted stack.
    const std::string refused[] = {
        R"({"cmd":"mg_byte","rmsg":"zz"})",
        R"({"cmd":"mg_byte"})",
        "/* \" */" + std::string(5000, '['),
        "not json",
    };
    for (const std::string& text : refused) {
        EXPECT_FALSE(OnlineMatchLink::deliver(text, solver)) << text.substr(0, 20);
    }
    janggi::log::setLevel(janggi::log::Level::Info);
    EXPECT_EQ(solver.player2().level, 9);
}

}  // namespace
}  // namespace janggi::online
