/*
 * Pins the random generator to exact outputs and checks the UUID text digit by digit. The
 * generator's state is shared by the whole process, so each Random test seeds it first and depends
 * on no other test. The UUID tests go through makeUuidText() with chosen times and seeds, except
 * one that uses the real clock.
 */
#include "util/Random.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "util/Uuid.h"

namespace {

TEST(Random, SeedZeroStartsWithTheMixingConstant) {
    // Seed 0 leaves a at 0, so the first result is b alone.
    vkutils::srand(0);
    EXPECT_EQ(vkutils::rand(), 0x49616e42u);
}

// The first numbers after a seed, fixed: a change to the generator changes
// every game that replays from a seed.
TEST(Random, KnownSeedsGiveKnownSequences) {
    const struct {
        std::uint32_t seed;
        std::vector<std::uint32_t> first;
    } cases[] = {
        {12345u, {0x49622b6du, 0xcaa4c277u, 0xbaa486d8u, 0x3148104du, 0x1ac728cbu, 0xd5ea79adu}},
        {1u, {0x49616e47u, 0xcaa0f137u, 0xba8fceeau, 0x30d6cc0du, 0x185b4befu, 0xc8a9b75eu}},
    };
    for (const auto& c : cases) {
        vkutils::srand(c.seed);
        std::vector<std::uint32_t> got;
        for (std::size_t i = 0; i < c.first.size(); ++i) got.push_back(vkutils::rand());
        EXPECT_EQ(got, c.first) << "seed " << c.seed;
    }
}

TEST(Random, SameSeedSameSequence) {
    vkutils::srand(777);
    const std::uint32_t first = vkutils::rand();
    const std::uint32_t second = vkutils::rand();
    // Seeding sets both words, so nothing of the two earlier draws carries over.
    vkutils::srand(777);
    EXPECT_EQ(vkutils::rand(), first);
    EXPECT_EQ(vkutils::rand(), second);
}

bool isUpperHex(char c) {
    // The cast matters because isdigit() is undefined for a negative char.
    return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
}

void expectUuidShape(const char* uuid) {
    // The length comes first because the checks below index up to 35. A failed ASSERT leaves only
    // this helper, not the test that called it.
    ASSERT_EQ(std::strlen(uuid), 36u) << uuid;
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(uuid[i], '-') << uuid;
        } else {
            EXPECT_TRUE(isUpperHex(uuid[i])) << uuid;
        }
    }
    // Index 14 opens the third group and index 19 the fourth, after the dashes at 13 and 18.
    EXPECT_EQ(uuid[14], '1') << "version digit: " << uuid;
    EXPECT_NE(std::strchr("89AB", uuid[19]), nullptr) << "variant digit: " << uuid;
}

TEST(Uuid, MadeNowHasTheTimeBasedLayout) {
    char buffer[37];
    M_Create_UUID(buffer);
    expectUuidShape(buffer);
    // The node's first byte carries the multicast bit.
    const std::string node(buffer + 24, 2);
    EXPECT_EQ(std::stoi(node, nullptr, 16) & 1, 1);
}

TEST(Uuid, LayoutHoldsForAnyTimeAndSeed) {
    // The third value fills the 60 time bits that are kept; the last also sets the top four, which
    // must not reach the version digit.
    const std::uint64_t times[] = {0, 0x01B21DD213814000ull, 0x0FFFFFFFFFFFFFFFull,
                                   0xFFFFFFFFFFFFFFFFull};
    const std::uint32_t seeds[] = {0, 1, 0x7FFF, 0xFFFFFFFFu, 1767000000u};
    for (std::uint64_t t : times) {
        for (std::uint32_t seed : seeds) {
            char buffer[37];
            // For seed 0xFFFFFFFF, seed + 1 wraps to 0.
            vkutils::makeUuidText(buffer, t, seed, seed + 1);
            expectUuidShape(buffer);
        }
    }
    char buffer[37];
    vkutils::makeUuidText(buffer, 0x0123456789ABCDEFull, 0, 0);
    // The first 18 characters are the three time groups, low bits first; the leading 0 of 0123
    // gives way to the version digit 1.
    EXPECT_EQ(std::string(buffer, 18), "89ABCDEF-4567-1123");
}

TEST(Uuid, DifferentSeedsGiveDifferentNodes) {
    std::set<std::string> nodes;
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        char buffer[37];
        vkutils::makeUuidText(buffer, 1, seed, seed);
        // Offset 24 is where the 12 node digits start. The time is fixed, and one bit of the first
        // byte is forced, so the other bits must tell the seeds apart.
        nodes.insert(std::string(buffer + 24));
    }
    EXPECT_EQ(nodes.size(), 50u);
}

}  // namespace
