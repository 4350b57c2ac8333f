/*
 * Checks that the facts text reads back for the record it was written for, and how readMeta treats
 * a changed record or a damaged text. The records are built in memory, so no file is touched.
 */
#include "records/RecordMeta.h"

#include <gtest/gtest.h>

namespace records {
namespace {

// The line break in han's name must come back as a space, and the review holds one point with a
// best move and one without.
RecordInfo sample() {
    RecordInfo info;
    info.mode = RecordMode::Computer;
    info.choName = "Me";
    info.hanName = "Computer (level 3)\nsecond line";
    info.year = 2027;
    info.month = 1;
    info.day = 4;
    info.winner = Winner::Han;
    info.reason = EndReason::Score;
    info.removals = {{0, 0}, {8, 0}};
    info.review = {{12, true, {1, 7}, {1, 3}}, {-40, false, {}, {}}};
    return info;
}

TEST(RecordMeta, RoundTripsForItsOwnRecordOnly) {
    GiboData g;
    g.setBase(0, 1, 1, 2);
    g.addTurn(0, 6, 0, 5, 14);
    const auto bytes = g.getData();
    const std::string text = writeMeta(sample(), bytes);
    RecordInfo back;
    ASSERT_TRUE(readMeta(text, bytes, back));
    RecordInfo expected = sample();
    expected.hanName = "Computer (level 3) second line";
    EXPECT_EQ(back.mode, expected.mode);
    EXPECT_EQ(back.hanName, expected.hanName);
    EXPECT_EQ(back.choName, "Me");
    EXPECT_EQ(back.day, 4);
    EXPECT_EQ(back.winner, Winner::Han);
    EXPECT_EQ(back.reason, EndReason::Score);
    EXPECT_EQ(back.removals, expected.removals);
    EXPECT_EQ(back.review, expected.review);

    g.addTurn(0, 3, 0, 4, 14);  // another game in the slot now
    // The added turn changes the bytes and so the hash; the preset name shows that a refusal
    // leaves the target alone.
    RecordInfo other;
    other.choName = "kept";
    EXPECT_FALSE(readMeta(text, g.getData(), other));
    EXPECT_EQ(other.choName, "kept");
}

TEST(RecordMeta, DamagedTextsAreRefusedOrSkippedLineByLine) {
    GiboData g;
    const auto bytes = g.getData();
    RecordInfo info;
    EXPECT_FALSE(readMeta("", bytes, info));
    EXPECT_FALSE(readMeta("something else\n", bytes, info));
    EXPECT_FALSE(readMeta(std::string(kMaxMetaBytes + 1, 'x'), bytes, info));
    std::string text = writeMeta(RecordInfo{}, bytes);
    // Each line fails its own check: 99 is off the board, x gives no number, three numbers are
    // neither 1 nor 5, and the date yields one number of three. The last key is unknown.
    text += "removal 99 99\nreview x\nreview 5 1 2\ndate 20 x\nunknown key\n";
    ASSERT_TRUE(readMeta(text, bytes, info));
    EXPECT_TRUE(info.removals.empty());
    EXPECT_TRUE(info.review.empty());
    EXPECT_EQ(info.year, 0);
}

}  // namespace
}  // namespace records
