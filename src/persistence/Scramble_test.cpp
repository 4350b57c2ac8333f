#include "persistence/Scramble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "janggi/ProductKeys.h"

namespace {

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(Scramble, TwiceGivesBackTheBytes) {
    std::vector<unsigned char> data = bytesOf("{\n   \"m_savename\" : \"local\"\n}\n");
    const auto original = data;
    encBytes(data.data(), data.size());
    EXPECT_NE(data, original);
    decBytes(data.data(), data.size());
    EXPECT_EQ(data, original);
    encBytes(data.data(), data.size());
    encBytes(data.data(), data.size());
    EXPECT_EQ(data, original);
}

TEST(Scramble, KeyRepeatsEveryThreeBytes) {
    std::vector<unsigned char> zeros(7, 0);
    encBytes(zeros.data(), zeros.size());
    const char* key = janggi::keys::kSaveKey;
    for (std::size_t i = 0; i < zeros.size(); ++i) {
        EXPECT_EQ(zeros[i], static_cast<unsigned char>(key[i % 3])) << "byte " << i;
    }
}

TEST(Scramble, OneByteUsesOnlyTheFirstKeyLetter) {
    unsigned char one = 0x41;
    encBytes(&one, 1);
    EXPECT_EQ(one, 0x41 ^ static_cast<unsigned char>(janggi::keys::kSaveKey[0]));
}

TEST(Scramble, DownloadListMaskIsOneByte) {
    std::vector<unsigned char> data = bytesOf("sound/a.ogg\nsound/b.ogg\n");
    const auto original = data;
    maskDownloadList(data.data(), data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        EXPECT_EQ(data[i], original[i] ^ janggi::keys::kDownloadListMask);
    }
    maskDownloadList(data.data(), data.size());
    EXPECT_EQ(data, original);
    maskDownloadList(nullptr, 3);
}

TEST(Scramble, EmptyAndNullAreHarmless) {
    encBytes(nullptr, 10);
    decBytes(nullptr, 0);
    unsigned char b = 7;
    encBytes(&b, 0);
    EXPECT_EQ(b, 7);
}

}  // namespace
