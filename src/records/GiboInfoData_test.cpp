/*
 * Checks the record index through its own calls and through the bytes it reads and writes.
 * indexFile builds the expected files by hand instead of with getData, so an error shared by
 * reader and writer would still show. It takes the header count apart from the used slots and
 * entries, which lets the table at the end hold files that contradict themselves.
 */
#include "records/GiboInfoData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Appends the low n bytes of v, highest first: v = 250 with n = 4 gives 0, 0, 0, 250.
void putBig(std::vector<std::uint8_t>& b, std::uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Index file bytes: header, `flagBytes` flags with `used` marked, then entries.
std::vector<std::uint8_t> indexFile(std::int32_t version, std::int32_t capacity, std::int32_t count,
                                    std::size_t flagBytes, const std::vector<int>& used,
                                    const std::vector<std::pair<int, std::int64_t>>& times) {
    // The first word is in native byte order; zero reads the same in either order, so the expected
    // bytes hold on any machine.
    std::vector<std::uint8_t> b(4, 0);
    putBig(b, static_cast<std::uint32_t>(version), 4);
    for (int i = 0; i < 3; ++i) putBig(b, 0, 4);
    putBig(b, static_cast<std::uint32_t>(capacity), 4);
    putBig(b, static_cast<std::uint32_t>(count), 4);
    putBig(b, static_cast<std::uint32_t>(-1), 4);
    std::vector<std::uint8_t> flags(flagBytes, 0);
    for (int s : used) flags[static_cast<std::size_t>(s)] = 1;
    b.insert(b.end(), flags.begin(), flags.end());
    for (const auto& [slot, t] : times) {
        putBig(b, static_cast<std::uint32_t>(slot), 4);
        putBig(b, static_cast<std::uint64_t>(t), 8);
    }
    return b;
}

TEST(GiboInfoData, NewIndexValuesAndFileLayout) {
    GiboInfoData info;
    EXPECT_EQ(info.getVersion(), 1);
    EXPECT_EQ(info.getCapacity(), 250);
    EXPECT_EQ(info.getCount(), 0);
    EXPECT_EQ(info.getLastSaved(), -1);
    EXPECT_EQ(info.getFirstEmptyIndex(), 0);
    const auto bytes = info.getData();
    EXPECT_EQ(bytes, indexFile(1, 250, 0, 512, {}, {}));
}

// Slots 0 to 248 are filled first, which leaves 249 as the only free slot below the capacity; 250
// is already outside.
TEST(GiboInfoData, LastFreeSlotThenFull) {
    GiboInfoData info;
    for (int s = 0; s < 249; ++s) ASSERT_TRUE(info.saveIndex(s, 1000 + s));
    EXPECT_EQ(info.getFirstEmptyIndex(), 249);
    EXPECT_TRUE(info.saveIndex(249, 5));
    EXPECT_EQ(info.getFirstEmptyIndex(), -1);
    EXPECT_EQ(info.getCount(), 250);
    EXPECT_FALSE(info.saveIndex(250, 5));
    EXPECT_FALSE(info.saveIndex(-1, 5));
}

TEST(GiboInfoData, SavingAUsedSlotKeepsItsTime) {
    GiboInfoData info;
    ASSERT_TRUE(info.saveIndex(3, 111));
    EXPECT_FALSE(info.saveIndex(3, 222));
    std::int64_t t = 0;
    ASSERT_TRUE(info.getTime(3, t));
    EXPECT_EQ(t, 111);
    EXPECT_EQ(info.getCount(), 1);
}

TEST(GiboInfoData, DeleteThenSaveReusesLowestSlotWithNewTime) {
    GiboInfoData info;
    ASSERT_TRUE(info.saveIndex(0, 10));
    ASSERT_TRUE(info.saveIndex(1, 20));
    ASSERT_TRUE(info.saveIndex(2, 30));
    ASSERT_TRUE(info.deleteIndex(1));
    EXPECT_FALSE(info.deleteIndex(1));
    EXPECT_EQ(info.getCount(), 2);

    // The deleted slot's time is still held, so the file keeps room for it, zeroed.
    auto bytes = info.getData();
    // Three times are held, 3 * 12 = 36 bytes, though two slots are used. The entry of slot 2
    // directly follows that of slot 0, so the 12 zero bytes lie at the end and not in the middle.
    ASSERT_EQ(bytes.size(), 544u + 36u);
    EXPECT_EQ(bytes, [] {
        auto b = indexFile(1, 250, 2, 512, {0, 2}, {{0, 10}, {2, 30}});
        b.resize(544 + 36, 0);
        return b;
    }());

    EXPECT_EQ(info.getFirstEmptyIndex(), 1);
    ASSERT_TRUE(info.saveIndex(1, 99));
    std::int64_t t = 0;
    ASSERT_TRUE(info.getTime(1, t));
    EXPECT_EQ(t, 99);

    GiboInfoData back;
    bytes = info.getData();
    ASSERT_TRUE(back.setData(bytes.data(), bytes.size()));
    EXPECT_EQ(back.getCount(), 3);
    EXPECT_EQ(back.getData(), bytes);
}

TEST(GiboInfoData, VersionZeroIsReadWithCapacity250AndWrittenInTheNewLayout) {
    // The old layout takes 32 + 256 = 288 bytes before its two entries. Its capacity of 100 is not
    // taken over.
    const auto old = indexFile(0, 100, 2, 256, {5, 255}, {{5, 123456789012LL}, {255, 7}});
    ASSERT_EQ(old.size(), 288u + 24u);
    GiboInfoData info;
    ASSERT_TRUE(info.setData(old.data(), old.size()));
    EXPECT_EQ(info.getVersion(), 1);
    EXPECT_EQ(info.getCapacity(), 250);
    EXPECT_TRUE(info.isUsed(5));
    EXPECT_FALSE(info.isUsed(255));  // beyond the capacity
    std::int64_t t = 0;
    ASSERT_TRUE(info.getTime(5, t));
    EXPECT_EQ(t, 123456789012LL);
    const auto now = info.getData();
    // Both times are held, even that of slot 255, which does not count as used, so there is room
    // for two entries.
    EXPECT_EQ(now.size(), 544u + 24u);
    // The version word lies in bytes 4 to 7 and the capacity in 20 to 23, highest byte first, so
    // small values show in the last byte.
    EXPECT_EQ(now[7], 1);       // version
    EXPECT_EQ(now[23], 250);    // capacity
    EXPECT_EQ(now[32 + 5], 1);  // flag of slot 5 in the 512-flag block
}

// One file and what loading it must give. The three numbers are compared only when accepted is
// true; times counts the save times held, which can differ from the used slots in count.
struct IndexCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool accepted;
    int capacity;
    int count;
    std::size_t times;
};

class GiboInfoDataRead : public ::testing::TestWithParam<IndexCase> {};

TEST_P(GiboInfoDataRead, ReadsOnlyAsFarAsTheBytesReach) {
    const auto& c = GetParam();
    GiboInfoData info;
    // Slot 9 is a marker: it must survive a refused file and drop out of the count after an
    // accepted one.
    ASSERT_TRUE(info.saveIndex(9, 9));
    const bool ok = info.setData(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(ok, c.accepted);
    if (!ok) {
        EXPECT_TRUE(info.isUsed(9));  // a refused file leaves the index as it was
        return;
    }
    EXPECT_EQ(info.getCapacity(), c.capacity);
    EXPECT_EQ(info.getCount(), c.count);
    EXPECT_EQ(info.getTimeCount(), c.times);
    EXPECT_EQ(info.getData().size(), info.getDataSize());
    EXPECT_LE(info.getFirstEmptyIndex(), c.capacity - 1);
}

std::vector<std::uint8_t> cut(std::vector<std::uint8_t> b, std::size_t n) {
    b.resize(n);
    return b;
}

const auto kThree = indexFile(1, 250, 3, 512, {0, 1, 2}, {{0, 1}, {1, 2}, {2, 3}});

// The header count limits the entries read: count_lies_low holds two entries but gets one time,
// and a count of -3 gets none. The used slots come from the flags below the capacity, so
// negative_capacity ends with count 0 yet still holds the time of slot 0. In entry_cut, 12 + 7
// bytes follow the flags, enough for one whole entry. Slot 9999 lies past the flags and its time
// is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, GiboInfoDataRead,
    ::
        testing::
            Values(
                IndexCase{"empty", {}, false, 0, 0, 0},
                IndexCase{"header_cut", cut(kThree, 31), false, 0, 0, 0},
                IndexCase{"exact", kThree, true, 250, 3, 3},
                IndexCase{"flags_cut", cut(kThree, 40), true, 250, 3, 0},
                IndexCase{"entry_cut", cut(kThree, 544 + 12 + 7), true, 250, 3, 1},
                IndexCase{"count_lies_high", indexFile(1, 250, 400, 512, {0}, {{0, 5}}), true, 250,
                          1, 1},
                IndexCase{"count_lies_low", indexFile(1, 250, 1, 512, {0, 1}, {{0, 5}, {1, 6}}),
                          true, 250, 2, 1},
                IndexCase{"negative_count", indexFile(1, 250, -3, 512, {0}, {{0, 5}}), true, 250, 1,
                          0},
                IndexCase{"capacity_beyond_flags", indexFile(1, 100000, 1, 512, {511}, {{511, 5}}),
                          true, 512, 1, 1},
                IndexCase{
                    "negative_capacity", indexFile(1, -1, 1, 512, {0}, {{0, 5}}), true, 0, 0, 1},
                IndexCase{
                    "slot_out_of_range",
                    indexFile(1, 250, 2, 512, {0}, {{0, 5}, {9999, 6}}), true, 250, 1, 1},
                IndexCase{
                    "too_long",
                    [] {
                        auto b = kThree;
                        b.resize(b.size() + 100, 0xab);
                        return b;
                    }(),
                    true, 250, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
