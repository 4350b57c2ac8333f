/*
 * Exercises the file helpers on a temporary folder that the fixture installs as the writable
 * folder and takes away again. Some tests go through saveFile and loadFile together; others plant
 * files with writeRaw to get contents or names that a save would not produce. Output lengths are
 * often preset to a wrong number, so that a call which forgets to set them is noticed. The test of
 * the size limit also reads the captured log.
 */
#include "base/Files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/LogCapture.h"
#include "base/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Small, so that a file just over the limit is quick to make.
constexpr std::size_t kCap = 1024;

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.empty());
        vkutils::setWritablePath(dir_.string());
    }
    // The writable folder outlives the test, so it is cleared before folder_ is destroyed; a later
    // test cannot write to this one's folder by accident.
    void TearDown() override { vkutils::setWritablePath(""); }
    // Writes past saveFile, without its name check or temporary file. The stream is a temporary
    // object, so the file is closed by the end of the statement.
    void writeRaw(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    vkutils::TempFolder folder_;
    // Built from folder_ and therefore declared after it.
    fs::path dir_ = fs::path(folder_.path()).parent_path();
};

// The folder given with or without the slash must end in exactly one.
TEST_F(FilesTest, WritablePathEndsWithSlash) {
    EXPECT_EQ(vkutils::getWritablePath(), dir_.string() + "/");
    vkutils::setWritablePath(dir_.string() + "/");
    EXPECT_EQ(vkutils::getWritablePath(), dir_.string() + "/");
}

TEST_F(FilesTest, SettingTheFolderRemovesWhatAKilledWriteLeft) {
    writeRaw("vksave0.sav", "whole");
    writeRaw("vksave0.sav.tmpQ7x2Lm", "half");
    // The second call stands for the next program start: the fixture's own call ran before the
    // leftover existed.
    vkutils::setWritablePath(dir_.string());
    EXPECT_FALSE(fs::exists(dir_ / "vksave0.sav.tmpQ7x2Lm"));
    std::size_t length = 0;
    EXPECT_NE(vkutils::loadFile("vksave0.sav", "rb", &length, kCap), nullptr);
}

TEST_F(FilesTest, SaveThenLoadGivesTheBytesAndATerminatingZero) {
    // The zero in the middle and the 0xff byte would expose any step that treats the data as a C
    // string or as plain text.
    const char data[] = {'a', '\0', 'b', '\xff'};
    ASSERT_TRUE(vkutils::saveFile("vksave0.sav", data, sizeof data));
    std::size_t length = 99;
    auto bytes = vkutils::loadFile("vksave0.sav", "rb", &length, kCap);
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(length, sizeof data);
    EXPECT_EQ(std::memcmp(bytes.get(), data, sizeof data), 0);
    // Index 4 is one past the four data bytes, where loadFile puts its extra zero.
    EXPECT_EQ(bytes[length], 0);
    EXPECT_TRUE(vkutils::bExistFile((dir_ / "vksave0.sav").string()));
}

TEST_F(FilesTest, SaveReplacesTheWholeFile) {
    ASSERT_TRUE(vkutils::saveFile("f", "long old contents", 17));
    // The new text is shorter than the old, so a write over the old bytes would leave "g old
    // contents" behind it.
    ASSERT_TRUE(vkutils::saveFile("f", "new", 3));
    std::size_t length = 0;
    auto bytes = vkutils::loadFile("f", "rb", &length, kCap);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.get()), length), "new");
}

TEST_F(FilesTest, MissingOrEmptyFilesGiveNull) {
    std::size_t length = 5;
    EXPECT_EQ(vkutils::loadFile("absent.sav", "rb", &length, kCap), nullptr);
    EXPECT_EQ(length, 0u);
    writeRaw("empty.sav", "");
    // Set again, because the call above has already made it 0.
    length = 5;
    EXPECT_EQ(vkutils::loadFile("empty.sav", "rb", &length, kCap), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(vkutils::bExistFile((dir_ / "absent.sav").string()));
}

TEST_F(FilesTest, NamesThatLeaveTheFolderAreRefused) {
    const char* names[] = {"", ".", "..", "../escape", "sub/file", "/etc/passwd"};
    for (const char* name : names) {
        EXPECT_FALSE(vkutils::saveFile(name, "x", 1)) << name;
        std::size_t length = 0;
        EXPECT_EQ(vkutils::loadFile(name, "rb", &length, kCap), nullptr) << name;
    }
    // "../escape" would have ended up beside the test's folder, so that is where to look.
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape"));
}

TEST_F(FilesTest, WritingModesAreNotLoadModes) {
    writeRaw("keep.sav", "keep");
    std::size_t length = 0;
    EXPECT_EQ(vkutils::loadFile("keep.sav", "wb", &length, kCap), nullptr);
    EXPECT_EQ(vkutils::loadFile("keep.sav", "r+b", &length, kCap), nullptr);
    EXPECT_EQ(vkutils::loadFile("keep.sav", nullptr, &length, kCap), nullptr);
    // A file opened with "wb" would have been cut to 0 bytes; the four of "keep" must remain.
    EXPECT_EQ(fs::file_size(dir_ / "keep.sav"), 4u);
    // A null length pointer is allowed when the caller needs only the bytes.
    EXPECT_NE(vkutils::loadFile("keep.sav", "r", nullptr, kCap), nullptr);
}

// A file larger than its kind can be, or a folder where a file should be, is
// refused before anything is read, with a line that says what is wrong.
TEST_F(FilesTest, WhatIsNotAFileOfItsKindIsRefusedInWords) {
    vkutils::LogCapture log;
    // One byte over the limit and exactly at it, 1025 and 1024: only the first is refused.
    writeRaw("big.sav", std::string(kCap + 1, 'x'));
    writeRaw("full.sav", std::string(kCap, 'x'));
    fs::create_directories(dir_ / "folder.sav");
    std::size_t length = 7;
    EXPECT_EQ(vkutils::loadFile("big.sav", "rb", &length, kCap), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(log.contains("big.sav is 1025 bytes, more than the 1024")) << log.text();
    EXPECT_EQ(vkutils::loadFile("folder.sav", "rb", &length, kCap), nullptr);
    EXPECT_TRUE(log.contains("folder.sav is a folder, not a file")) << log.text();
    EXPECT_EQ(log.text().find("9223372036854775807"), std::string::npos) << log.text();
    ASSERT_NE(vkutils::loadFile("full.sav", "rb", &length, kCap), nullptr) << "at the cap is fine";
    EXPECT_EQ(length, kCap);

    // The old text must be gone after the failed read, so a caller cannot take it for file
    // content.
    std::string text = "left as it was";
    EXPECT_FALSE(vkutils::readWholeFile((dir_ / "absent").string(), kCap, "test", &text));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(log.contains("absent")) << "a missing file is not worth a line";
}

TEST_F(FilesTest, NothingIsWrittenWithoutAWritableFolder) {
    vkutils::setWritablePath("");
    EXPECT_FALSE(vkutils::saveFile("stray.sav", "x", 1));
    // A relative path, since a save with no folder set would go to the current directory.
    EXPECT_FALSE(fs::exists("stray.sav"));
}

}  // namespace

// The list holds two names from four saves: the refused name is not reported, and the last save
// comes after the observer was removed.
TEST_F(FilesTest, TheSaveObserverHearsOfEverySaveThatWasWritten) {
    std::vector<std::string> saved;
    vkutils::setSaveObserver([&](const std::string& name) { saved.push_back(name); });
    const char bytes[] = "x";
    EXPECT_TRUE(vkutils::saveFile("vksave0.sav", bytes, 1));
    EXPECT_FALSE(vkutils::saveFile("../vksave0.sav", bytes, 1));
    EXPECT_TRUE(vkutils::saveFile("vksi.sav", bytes, 1));
    // The observer is kept for the whole process and refers to the local list, so it has to be
    // removed before the test returns.
    vkutils::setSaveObserver({});
    EXPECT_TRUE(vkutils::saveFile("vksave1.sav", bytes, 1));
    EXPECT_EQ(saved, (std::vector<std::string>{"vksave0.sav", "vksi.sav"}));
}
