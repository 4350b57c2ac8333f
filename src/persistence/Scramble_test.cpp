/*
 * Checks that scrambling undoes itself and that its output matches fixed byte sequences. The round
 * trip alone would also pass with a different key or mask, so the fixed sequences are what pin the
 * file format. Those tests are skipped when the build uses other keys.
 */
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
    // Two encBytes calls restore the text too, because both functions are the same XOR.
    encBytes(data.data(), data.size());
    encBytes(data.data(), data.size());
    EXPECT_EQ(data, original);
}

// The bytes the product's files hold on disk, worked out by hand from the
// product's keys ("VKJ", 0x5A): files written by earlier releases must still
// read, so these never change with the code.
bool productKeys() {
    return std::string(janggi::keys::kSaveKey) == "VKJ" && janggi::keys::kDownloadListMask == 0x5A;
}

TEST(Scramble, SaveFilesHoldTheProductsBytes) {
    if (!productKeys()) GTEST_SKIP() << "built with other keys than the product's";
    std::vector<unsigned char> data = bytesOf("{\"lv\" : 3}\n");
    encBytes(data.data(), data.size());
    // The first byte shows the step: '{' is 0x7b and becomes 0x2d.
    EXPECT_EQ(data, bytesOf("\x2d\x69\x26\x20\x69\x6a\x6c\x6b\x79\x2b\x41"));
    unsigned char one = 'A';
    // The 11 bytes before end part way through the three-letter key, so a position carried over
    // between calls would give another result here.
    encBytes(&one, 1);
    EXPECT_EQ(one, 0x17) << "every file starts at the first key letter";
}

TEST(Scramble, DownloadListHoldsTheProductsBytes) {
    if (!productKeys()) GTEST_SKIP() << "built with other keys than the product's";
    std::vector<unsigned char> data = bytesOf("sound/a.ogg\n");
    maskDownloadList(data.data(), data.size());
    EXPECT_EQ(data, bytesOf("\x29\x35\x2f\x34\x3e\x75\x3b\x74\x35\x3d\x3d\x50"));
    maskDownloadList(data.data(), data.size());
    EXPECT_EQ(data, bytesOf("sound/a.ogg\n"));
    // A null buffer returns before the loop, even with a length that is not zero.
    maskDownloadList(nullptr, 3);
}

TEST(Scramble, EmptyAndNullAreHarmless) {
    encBytes(nullptr, 10);
    decBytes(nullptr, 0);
    unsigned char b = 7;
    // With length 0 the byte must stay as it was.
    encBytes(&b, 0);
    EXPECT_EQ(b, 7);
}

}  // namespace
