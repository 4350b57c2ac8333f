/*
 * Exercises saving and loading against a real temporary folder, which the fixture creates and
 * makes the writable folder before each test and removes afterwards. Files that saveFile would not
 * produce, such as empty ones or leftovers, are written directly with writeRaw.
 */
#include "util/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep apart test programs running at the same time, and
        // the tests within one program.
        dir_ = fs::temp_directory_path() /
               ("files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder of the same name may remain from an earlier run that
        // ended early.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        vkutils::setWritablePath(dir_.string());
    }
    void TearDown() override {
        // The writable folder is process-wide; clearing it keeps later code from using a folder
        // that is about to be deleted.
        vkutils::setWritablePath("");
        fs::remove_all(dir_);
    }
    void writeRaw(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

TEST_F(FilesTest, WritablePathEndsWithSlash) {
    EXPECT_EQ(vkutils::getWritablePath(), dir_.string() + "/");
    // A slash that is already there must not be doubled.
    vkutils::setWritablePath(dir_.string() + "/");
    EXPECT_EQ(vkutils::getWritablePath(), dir_.string() + "/");
}

TEST_F(FilesTest, SettingTheFolderRemovesWhatAKilledWriteLeft) {
    writeRaw("vksave0.sav", "whole");
    // The name has the form the atomic writer gives its temporary files: the target's name, ".tmp"
    // and six characters.
    writeRaw("vksave0.sav.tmpQ7x2Lm", "half");
    vkutils::setWritablePath(dir_.string());
    EXPECT_FALSE(fs::exists(dir_ / "vksave0.sav.tmpQ7x2Lm"));
    std::size_t length = 0;
    EXPECT_NE(vkutils::loadFile("vksave0.sav", "rb", &length), nullptr);
}

TEST_F(FilesTest, SaveThenLoadGivesTheBytesAndATerminatingZero) {
    // A zero in the middle and a byte above 127 show that the contents are handled as raw bytes
    // and not as text.
    const char data[] = {'a', '\0', 'b', '\xff'};
    ASSERT_TRUE(vkutils::saveFile("vksave0.sav", data, sizeof data));
    // Starts at a wrong value, so the check below proves that loadFile set it.
    std::size_t length = 99;
    auto bytes = vkutils::loadFile("vksave0.sav", "rb", &length);
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(length, sizeof data);
    EXPECT_EQ(std::memcmp(bytes.get(), data, sizeof data), 0);
    EXPECT_EQ(bytes[length], 0);
    EXPECT_TRUE(vkutils::bExistFile((dir_ / "vksave0.sav").string()));
}

TEST_F(FilesTest, SaveReplacesTheWholeFile) {
    // The first text is 17 bytes and the second 3, so any remains of the longer one would show in
    // the length or the contents.
    ASSERT_TRUE(vkutils::saveFile("f", "long old contents", 17));
    ASSERT_TRUE(vkutils::saveFile("f", "new", 3));
    std::size_t length = 0;
    auto bytes = vkutils::loadFile("f", "rb", &length);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.get()), length), "new");
}

TEST_F(FilesTest, MissingOrEmptyFilesGiveNull) {
    std::size_t length = 5;
    EXPECT_EQ(vkutils::loadFile("absent.sav", "rb", &length), nullptr);
    EXPECT_EQ(length, 0u);
    writeRaw("empty.sav", "");
    // Set to a non-zero value again, to show that this failure clears it too.
    length = 5;
    EXPECT_EQ(vkutils::loadFile("empty.sav", "rb", &length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(vkutils::bExistFile((dir_ / "absent.sav").string()));
}

TEST_F(FilesTest, NamesThatLeaveTheFolderAreRefused) {
    const char* names[] = {"", ".", "..", "../escape", "sub/file", "/etc/passwd"};
    for (const char* name : names) {
        EXPECT_FALSE(vkutils::saveFile(name, "x", 1)) << name;
        std::size_t length = 0;
        EXPECT_EQ(vkutils::loadFile(name, "rb", &length), nullptr) << name;
    }
    // "../escape" would have landed in the parent of the test folder, so that is where to look for
    // it.
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape"));
}

TEST_F(FilesTest, WritingModesAreNotLoadModes) {
    writeRaw("keep.sav", "keep");
    std::size_t length = 0;
    EXPECT_EQ(vkutils::loadFile("keep.sav", "wb", &length), nullptr);
    EXPECT_EQ(vkutils::loadFile("keep.sav", "r+b", &length), nullptr);
    EXPECT_EQ(vkutils::loadFile("keep.sav", nullptr, &length), nullptr);
    // The size is still 4, so asking for "wb" did not empty the file.
    EXPECT_EQ(fs::file_size(dir_ / "keep.sav"), 4u);
    // A null length pointer is allowed when the caller does not need the size.
    EXPECT_NE(vkutils::loadFile("keep.sav", "r", nullptr), nullptr);
}

TEST_F(FilesTest, NothingIsWrittenWithoutAWritableFolder) {
    vkutils::setWritablePath("");
    EXPECT_FALSE(vkutils::saveFile("stray.sav", "x", 1));
    // With an empty folder the bare name would resolve against the current directory, so that is
    // where a stray file would appear.
    EXPECT_FALSE(fs::exists("stray.sav"));
}

}  // namespace
