#include "util/Random.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "util/Uuid.h"

namespace {

TEST(Random, SeedZeroStartsWithTheMixingConstant) {
    vkutils::srand(0);
    EXPECT_EQ(vkutils::rand(), 0x49616e42u);
}

TEST(Random, FollowsTheRecurrence) {
    vkutils::srand(12345);
    std::uint32_t a = 12345, b = 12345u ^ 0x49616e42u;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t r = (a >> 2) + (a << 2) + b;
        a = r;
        b += r;
        ASSERT_EQ(vkutils::rand(), r);
    }
}

TEST(Random, SameSeedSameSequence) {
    vkutils::srand(777);
    const std::uint32_t first = vkutils::rand();
    const std::uint32_t second = vkutils::rand();
    vkutils::srand(777);
    EXPECT_EQ(vkutils::rand(), first);
    EXPECT_EQ(vkutils::rand(), second);
}

bool isUpperHex(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
}

void expectUuidShape(const char* uuid) {
    ASSERT_EQ(std::strlen(uuid), 36u) << uuid;
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(uuid[i], '-') << uuid;
        } else {
            EXPECT_TRUE(isUpperHex(uuid[i])) << uuid;
        }
    }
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
    const std::uint64_t times[] = {0, 0x01B21DD213814000ull, 0x0FFFFFFFFFFFFFFFull,
                                   0xFFFFFFFFFFFFFFFFull};
    const std::uint32_t seeds[] = {0, 1, 0x7FFF, 0xFFFFFFFFu, 1767000000u};
    for (std::uint64_t t : times) {
        for (std::uint32_t seed : seeds) {
            char buffer[37];
            vkutils::makeUuidText(buffer, t, seed, seed + 1);
            expectUuidShape(buffer);
        }
    }
    char buffer[37];
    vkutils::makeUuidText(buffer, 0x0123456789ABCDEFull, 0, 0);
    EXPECT_EQ(std::string(buffer, 18), "89ABCDEF-4567-1123");
}

TEST(Uuid, DifferentSeedsGiveDifferentNodes) {
    std::set<std::string> nodes;
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        char buffer[37];
        vkutils::makeUuidText(buffer, 1, seed, seed);
        nodes.insert(std::string(buffer + 24));
    }
    EXPECT_EQ(nodes.size(), 50u);
}

}  // namespace
