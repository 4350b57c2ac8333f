/*
 * Checks the packed text digit by digit, then the round trip, the narrowing of wide fields and the
 * answers to damaged texts. The literal text fixes the layout, which a round trip alone could not
 * do, since packing and unpacking might share the same mistake.
 */
#include "persistence/StageBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StageBlock, OneStageIsThirtyFourDigits) {
    const std::string hex = packStageBlock({{3, 1200, 1, 7, 1}});
    // One stage takes 8 + 9 = 17 bytes, so the size field is 0x11 and the text has 34 digits. The
    // score 1200 is 0x4b0.
    EXPECT_EQ(hex,
              "00000001"
              "00000011"
              "03"
              "000004b0"
              "01"
              "0007"
              "01");
    EXPECT_EQ(hex.size(), 34u);
}

TEST(StageBlock, RoundTrips) {
    const std::vector<StageRecord> records = {
        {0, 0, 0, 0, 0}, {3, 2147483647, 1, 65535, 1}, {255, -5, 0, 12, 0}};
    std::vector<StageRecord> back;
    ASSERT_EQ(unpackStageBlock(packStageBlock(records), &back), StageBlockStatus::Ok);
    EXPECT_EQ(back, records);
    // back still holds three records here, so the empty result also shows that unpacking clears
    // it.
    ASSERT_EQ(unpackStageBlock(packStageBlock({}), &back), StageBlockStatus::Ok);
    EXPECT_TRUE(back.empty());
}

TEST(StageBlock, NarrowFieldsKeepTheirLowBytes) {
    std::vector<StageRecord> back;
    ASSERT_EQ(unpackStageBlock(packStageBlock({{300, 0, 2, 70000, 257}}), &back),
              StageBlockStatus::Ok);
    // 300 comes back as 44, 70000 as 4464 and 257 as 1.
    EXPECT_EQ(back[0].starPoint, 300 & 0xFF);
    EXPECT_EQ(back[0].playCount, 70000 & 0xFFFF);
    EXPECT_EQ(back[0].cleared, 1);
}

TEST(StageBlock, DamagedBlocksTable) {
    const std::string good = packStageBlock({{3, 1200, 1, 7, 1}});
    // The huge count is 0x10000000: times 9 plus 8 it gives exactly the size field 0x90000008, so
    // just the count limit can refuse it. The count 0x1001 is 4097, one past the limit, again with
    // a matching size of 0x9011. The truncated text has 15 of the 17 bytes it announces.
    struct Case {
        const char* why;
        std::string hex;
        StageBlockStatus status;
    } const cases[] = {
        {"empty", "", StageBlockStatus::Absent},
        {"fifteen digits", good.substr(0, 15), StageBlockStatus::Absent},
        {"odd length", good.substr(0, 33), StageBlockStatus::Malformed},
        {"bad digit", "0000000100000011g3000004b001000701", StageBlockStatus::Malformed},
        {"size lies", "0000000100000012" + good.substr(16), StageBlockStatus::Malformed},
        {"truncated records", good.substr(0, 30), StageBlockStatus::Malformed},
        {"negative count", "ffffffff00000000", StageBlockStatus::Malformed},
        {"huge count with matching size", "1000000090000008", StageBlockStatus::Malformed},
        {"count past the limit",
         "00001001"
         "00009011",
         StageBlockStatus::Malformed},
        {"upper-case digits",
         "0000000100000011"
         "03000004B001000701",
         StageBlockStatus::Ok},
        {"trailing bytes", good + "ff", StageBlockStatus::Ok},
        {"zero stages", "0000000000000008", StageBlockStatus::Ok},
    };
    for (const Case& c : cases) {
        std::vector<StageRecord> records;
        EXPECT_EQ(unpackStageBlock(c.hex, &records), c.status) << c.why;
        if (c.status != StageBlockStatus::Ok) {
            EXPECT_TRUE(records.empty()) << c.why;
        }
    }
}

}  // namespace
