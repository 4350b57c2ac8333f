// Seeded mutation fuzzing of the two record readers: valid files are cut,
// grown, and have bytes flipped and counts rewritten; every result must read
// without a crash (the sanitizer run checks the memory accesses) and whatever
// was read must write back as a self-consistent file.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/Log.h"
#include "records/GiboData.h"
#include "records/GiboInfoData.h"

namespace {

// Thousands of damaged files would log thousands of warnings; keep the run quiet.
class GiboReadersFuzz : public ::testing::Test {
  protected:
    void SetUp() override {
        m_saved = janggi::log::level();
        janggi::log::setLevel(janggi::log::Level::Off);
    }
    void TearDown() override { janggi::log::setLevel(m_saved); }

  private:
    janggi::log::Level m_saved = janggi::log::Level::Info;
};

std::vector<std::uint8_t> mutate(std::vector<std::uint8_t> b, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 4);
    std::uniform_int_distribution<int> byte(0, 255);
    switch (kind(rng)) {
        case 0:  // cut
            b.resize(b.empty() ? 0 : static_cast<std::size_t>(rng() % b.size()));
            break;
        case 1:  // grow
            b.resize(b.size() + rng() % 64, static_cast<std::uint8_t>(byte(rng)));
            break;
        case 2:  // flip a few bytes
            for (int i = 0; i < 4 && !b.empty(); ++i) {
                b[rng() % b.size()] = static_cast<std::uint8_t>(byte(rng));
            }
            break;
        default:  // rewrite one of the header words (counts, capacity, version)
            if (b.size() >= 32) {
                const std::size_t at = 4 * (1 + rng() % 7);
                for (std::size_t i = 0; i < 4; ++i)
                    b[at + i] = static_cast<std::uint8_t>(byte(rng));
            }
            break;
    }
    return b;
}

TEST_F(GiboReadersFuzz, MutatedRecordsNeverBreakTheReader) {
    std::mt19937 rng(20240611);
    GiboData seed;
    seed.setBase(1, 2, 0, 3);
    for (int i = 0; i < 40; ++i) seed.addTurn(i % 9, i % 10, (i + 1) % 9, (i + 3) % 10, 14);
    const auto valid = seed.getData();
    for (int round = 0; round < 3000; ++round) {
        auto bytes = valid;
        for (int m = 0; m <= round % 3; ++m) bytes = mutate(std::move(bytes), rng);
        GiboData g;
        if (!g.setData(bytes.data(), bytes.size())) {
            EXPECT_LT(bytes.size(), GiboData::kHeaderSize);
            continue;
        }
        const auto out = g.getData();
        ASSERT_EQ(out.size(), g.getDataSize());
        ASSERT_LE(out.size(), bytes.size() < 32 ? 32 : bytes.size());
        GiboData again;
        ASSERT_TRUE(again.setData(out.data(), out.size()));
        ASSERT_EQ(again.getData(), out);
    }
}

TEST_F(GiboReadersFuzz, MutatedIndexesNeverBreakTheReader) {
    std::mt19937 rng(77);
    GiboInfoData seed;
    for (int s = 0; s < 30; ++s) ASSERT_TRUE(seed.saveIndex(s * 3, 1700000000000LL + s));
    ASSERT_TRUE(seed.deleteIndex(6));
    const auto valid = seed.getData();
    for (int round = 0; round < 3000; ++round) {
        auto bytes = valid;
        for (int m = 0; m <= round % 3; ++m) bytes = mutate(std::move(bytes), rng);
        GiboInfoData info;
        if (!info.setData(bytes.data(), bytes.size())) {
            EXPECT_LT(bytes.size(), GiboInfoData::kHeaderSize);
            continue;
        }
        ASSERT_GE(info.getCapacity(), 0);
        ASSERT_LE(info.getCapacity(), 512);
        ASSERT_GE(info.getCount(), 0);
        ASSERT_LE(info.getCount(), info.getCapacity());
        const int free = info.getFirstEmptyIndex();
        ASSERT_LT(free, info.getCapacity());
        if (free >= 0) {
            ASSERT_TRUE(info.saveIndex(free, 1));
        }
        const auto out = info.getData();
        ASSERT_EQ(out.size(), info.getDataSize());
        GiboInfoData again;
        ASSERT_TRUE(again.setData(out.data(), out.size()));
        ASSERT_EQ(again.getCount(), info.getCount());
    }
}

}  // namespace
