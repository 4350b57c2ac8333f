/*
 * Checks the record's byte format and its turn bookkeeping. The fixed tests write records with
 * getData, compare them with hand-built bytes and read them back with setData. The parameterised
 * test feeds setData headers whose count disagrees with the bytes that follow. The helpers header
 * and withTurns build those inputs without using the class's own writer, so a mistake made in both
 * its reader and writer would still show.
 */
#include "records/GiboData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds the 32 header bytes by hand: 20 zero bytes for the reserved words, index, count and the
// four base bytes.
std::vector<std::uint8_t> header(std::int32_t index, std::int32_t count,
                                 std::vector<std::uint8_t> base = {0, 1, 1, 2}) {
    std::vector<std::uint8_t> b(20, 0);
    auto put = [&b](std::int32_t v) {
        // Writes the highest byte first, so 249 becomes 0, 0, 0, 249. The unsigned copy gives
        // negative counts a defined bit pattern to shift.
        const auto u = static_cast<std::uint32_t>(v);
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(u >> s));
    };
    put(index);
    put(count);
    b.insert(b.end(), base.begin(), base.end());
    return b;
}

TEST(GiboData, EmptyRecordIs32BytesAndReadsBackEmpty) {
    GiboData g;
    g.setIndex(7);
    g.setBase(1, 3, 0, 2);
    const auto bytes = g.getData();
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(g.getDataSize(), 32u);
    EXPECT_EQ(bytes, header(7, 0, {1, 3, 0, 2}));

    GiboData back;
    ASSERT_TRUE(back.setData(bytes.data(), bytes.size()));
    EXPECT_EQ(back.getIndex(), 7);
    EXPECT_EQ(back.getTurnCount(), 0);
    EXPECT_EQ(back.getMyEngineBase(), 7);
    EXPECT_EQ(back.getOppEngineBase(), 0);
    EXPECT_EQ(back.getMyArrangement(), 3);
    EXPECT_EQ(back.getOppArrangement(), 2);
}

// The middle turn is a local pass: its four -1 cells are stored as bytes and come back as 255, not
// -1. Key 3 is one past the end and must zero the outputs.
TEST(GiboData, TurnsRoundTripInOrderAndLocalPassReadsAs255) {
    GiboData g;
    g.setIndex(249);
    g.addTurn(1, 9, 2, 7, 14);
    g.addTurn(-1, -1, -1, -1, 14);
    g.addTurn(4, 6, 4, 5, 9);
    const auto bytes = g.getData();
    ASSERT_EQ(bytes.size(), 32u + 15u);
    EXPECT_EQ(bytes[27], 3);  // count in the header matches the turns that follow
    const std::vector<std::uint8_t> body(bytes.begin() + 32, bytes.end());
    EXPECT_EQ(body,
              (std::vector<std::uint8_t>{1, 9, 2, 7, 14, 255, 255, 255, 255, 14, 4, 6, 4, 5, 9}));

    GiboData back;
    ASSERT_TRUE(back.setData(bytes.data(), bytes.size()));
    int fc, fr, tc, tr, cap;
    ASSERT_TRUE(back.getTurn(1, fc, fr, tc, tr, cap));
    EXPECT_EQ((std::vector<int>{fc, fr, tc, tr, cap}), (std::vector<int>{255, 255, 255, 255, 14}));
    ASSERT_TRUE(back.getTurn(2, fc, fr, tc, tr, cap));
    EXPECT_EQ((std::vector<int>{fc, fr, tc, tr, cap}), (std::vector<int>{4, 6, 4, 5, 9}));
    EXPECT_FALSE(back.getTurn(3, fc, fr, tc, tr, cap));
    EXPECT_EQ((std::vector<int>{fc, fr, tc, tr, cap}), (std::vector<int>{0, 0, 0, 0, 0}));
}

// After key 1 is removed the next key is 1 again, so the new turn must be found there.
TEST(GiboData, RemoveTurnTakesBackTheLastAndIgnoresMissingKeys) {
    GiboData g;
    g.addTurn(0, 9, 0, 8, 14);
    g.addTurn(0, 0, 0, 1, 14);
    g.removeTurn(5);
    EXPECT_EQ(g.getTurnCount(), 2);
    g.removeTurn(1);
    EXPECT_EQ(g.getTurnCount(), 1);
    EXPECT_EQ(g.getNextKey(), 1);
    g.addTurn(8, 9, 8, 8, 14);
    int fc, fr, tc, tr, cap;
    ASSERT_TRUE(g.getTurn(1, fc, fr, tc, tr, cap));
    EXPECT_EQ(fc, 8);
    g.init();
    EXPECT_EQ(g.getTurnCount(), 0);
    EXPECT_EQ(g.getDataSize(), 32u);
}

// The target starts with three turns and loads two. A leftover third turn would show in the size,
// and a next key left at 3 would put the new turn in the wrong place.
TEST(GiboData, AppendingAfterALoadContinuesTheGame) {
    GiboData g;
    g.addTurn(0, 9, 0, 8, 14);
    g.addTurn(0, 0, 0, 1, 14);
    const auto bytes = g.getData();
    GiboData back;
    back.addTurn(3, 3, 3, 3, 14);
    back.addTurn(3, 3, 3, 3, 14);
    back.addTurn(3, 3, 3, 3, 14);
    ASSERT_TRUE(back.setData(bytes.data(), bytes.size()));
    EXPECT_EQ(back.getDataSize(), bytes.size());  // earlier turns are replaced, not kept
    back.addTurn(1, 2, 3, 4, 5);
    EXPECT_EQ(back.getTurnCount(), 3);
    int fc, fr, tc, tr, cap;
    ASSERT_TRUE(back.getTurn(0, fc, fr, tc, tr, cap));
    EXPECT_EQ(fr, 9);
    ASSERT_TRUE(back.getTurn(2, fc, fr, tc, tr, cap));
    EXPECT_EQ(cap, 5);
}

TEST(GiboData, ReservedWordsReadBackUnchanged) {
    auto bytes = header(3, 0);
    // The value of this word depends on the machine's byte order, so it is checked through the
    // final byte comparison and not by number.
    bytes[0] = 0x11;  // native-order word
    bytes[4] = 0x01;  // big-endian reserved 1 = 0x01000000
    bytes[19] = 0x05;
    GiboData g;
    ASSERT_TRUE(g.setData(bytes.data(), bytes.size()));
    EXPECT_EQ(g.getReserved(1), 0x01000000);
    EXPECT_EQ(g.getReserved(4), 5);
    EXPECT_EQ(g.getData(), bytes);
}

// One input for setData. For a refused input turnsRead is not looked at.
struct ReadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool accepted;
    int turnsRead;
};

class GiboDataRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(GiboDataRead, ReadsOnlyAsFarAsTheBytesReach) {
    const auto& c = GetParam();
    // The record is filled beforehand so that a refusal can be seen to leave it alone and a
    // successful load to replace its turn.
    GiboData g;
    g.setIndex(42);
    g.addTurn(1, 1, 1, 2, 14);
    const bool ok = g.setData(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(ok, c.accepted);
    if (!ok) {
        EXPECT_EQ(g.getIndex(), 42);  // a refused file leaves the record as it was
        EXPECT_EQ(g.getTurnCount(), 1);
        return;
    }
    EXPECT_EQ(g.getTurnCount(), c.turnsRead);
    EXPECT_EQ(g.getDataSize(), 32u + 5u * static_cast<unsigned>(c.turnsRead));
    const auto again = g.getData();
    // Byte 27 is the lowest byte of the big-endian count, enough for the small counts used here.
    // It must give the turns really read, not the number the input claimed.
    EXPECT_EQ(again[27], c.turnsRead);
}

// count is what the header claims, actual the number of whole turns written and extra the loose
// bytes after them. withTurns(3, 2, 3) claims three turns but holds two and 3 bytes of another.
std::vector<std::uint8_t> withTurns(std::int32_t count, int actual, int extra = 0) {
    auto b = header(1, count);
    for (int i = 0; i < actual * 5 + extra; ++i) b.push_back(static_cast<std::uint8_t>(i % 10));
    return b;
}

// header_cut is one byte short of a header. huge_count checks that reading ends with the bytes and
// does not run through the claimed number of turns.
INSTANTIATE_TEST_SUITE_P(
    Cases, GiboDataRead,
    ::testing::Values(ReadCase{"empty", {}, false, 0},
                      ReadCase{"header_cut", std::vector<std::uint8_t>(31, 0), false, 0},
                      ReadCase{"exact", withTurns(3, 3), true, 3},
                      ReadCase{"count_lies_high", withTurns(10, 2), true, 2},
                      ReadCase{"half_turn_at_end", withTurns(3, 2, 3), true, 2},
                      ReadCase{"count_lies_low", withTurns(1, 4), true, 1},
                      ReadCase{"too_long", withTurns(2, 2, 40), true, 2},
                      ReadCase{"negative_count", withTurns(-5, 3), true, 0},
                      ReadCase{"huge_count", withTurns(0x7fffffff, 1), true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
