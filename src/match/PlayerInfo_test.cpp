/*
 * Checks the captured counts, what a reset keeps, and the piece values, using plain PlayerInfo
 * objects without a screen or engine.
 */
#include "match/PlayerInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerInfo, CapturedCountsByKind) {
    PlayerInfo p;
    // Codes 8 and 1 are both chariots, giving 2 in the first slot, and the two 13s are soldiers.
    // The generals 0 and 7, the empty code 14, and -3 and 99 must change nothing.
    for (int code : {8, 1, 9, 10, 12, 11, 13, 13, 0, 7, 14, -3, 99}) p.addKilledObj(code);
    EXPECT_EQ((std::vector<int>(p.captured, p.captured + 6)), (std::vector<int>{2, 1, 1, 1, 1, 2}));
    EXPECT_EQ(p.getKilledIdx(1), 2);
    EXPECT_EQ(p.getKilledIdx(13), 2);
    EXPECT_EQ(p.getKilledIdx(7), 0);
    EXPECT_EQ(p.getKilledIdx(14), 0);
}

TEST(PlayerInfo, InitKeepsTheRecordAndClearsTheMatch) {
    PlayerDataInfo data;
    data.name = "opponent";
    data.wins = 4;
    data.level = 9;
    data.team = 1;
    data.aiLevel = 3;
    PlayerInfo p;
    p.setPlayerInfo(data);
    p.retry = true;
    p.score = 10.0f;
    p.addKilledObj(1);
    p.init();
    EXPECT_EQ(p.name, "opponent");
    EXPECT_EQ(p.wins, 4);
    EXPECT_EQ(p.level, 9);
    EXPECT_TRUE(p.retry);
    EXPECT_EQ(p.team, 0);
    EXPECT_EQ(p.aiLevel, 0);
    EXPECT_FLOAT_EQ(p.getGameScore(), 72.0f);
    EXPECT_EQ(p.getKilledIdx(1), 0);
}

TEST(PlayerInfo, FullSetIsWorth72) {
    // 2 chariots, 2 cannons, 2 horses, 2 elephants, 2 guards, 5 soldiers.
    const float set = 2 * pieceScore(1) + 2 * pieceScore(2) + 2 * pieceScore(3) +
                      2 * pieceScore(5) + 2 * pieceScore(4) + 5 * pieceScore(6);
    // 26 + 14 + 10 + 6 + 6 + 10 = 72, so changing a piece value means changing kFullSetScore as
    // well.
    EXPECT_FLOAT_EQ(set, kFullSetScore);
    EXPECT_FLOAT_EQ(pieceScore(7), 0.0f);
    EXPECT_FLOAT_EQ(pieceScore(14), 0.0f);
    EXPECT_FLOAT_EQ(pieceScore(15), 0.0f);
}

}  // namespace
