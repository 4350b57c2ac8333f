/*
 * Checks lookup order, refused names, read limits and plist round trips on real files in a
 * temporary folder. The fixture writes a small tree and points the shared FileUtils instance at it
 * before each test, then destroys that instance so no search path or cached result reaches the
 * next test.
 */
#include "engine2d/base/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/TempFolder.h"

namespace e2d {
namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With an empty root the writes below would land in the current folder, so set-up stops
        // here.
        ASSERT_FALSE(root_.empty());
        write("gfx/game/small/a.txt", "small");
        write("gfx/game/en/a.txt", "en");
        write("gfx/game/en/b.txt", "en-b");
        write("raw/c.txt", "root-c");
        FileUtils::getInstance().setDefaultResourceRootPath(root_.string());
        FileUtils::getInstance().setSearchPaths({"gfx/game/small", "gfx/game/en"});
    }
    void TearDown() override { FileUtils::destroyInstance(); }
    void write(const std::string& name, const std::string& text) {
        // ofstream does not create folders, so they are made first. The temporary stream closes at
        // the end of its statement, leaving the text on disk.
        fs::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name) << text;
    }
    vkutils::TempFolder folder_;
    // Must stay declared after folder_, because members are initialised in declaration order and
    // this reads folder_.path().
    fs::path root_ = fs::path(folder_.path()).parent_path();
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    FileUtils& files = FileUtils::getInstance();
    EXPECT_EQ(files.getStringFromFile("a.txt"), "small");
    EXPECT_EQ(files.getStringFromFile("b.txt"), "en-b");
    EXPECT_EQ(files.getStringFromFile("raw/c.txt"), "root-c");
    EXPECT_EQ(files.fullPathForFilename("missing.txt"), "");
    EXPECT_TRUE(files.getDataFromFile("missing.txt").empty());

    // "a.txt" is already cached as the "small" copy, so this also checks that adding a path clears
    // the cache.
    files.addSearchPath("gfx/game/en", true);
    EXPECT_EQ(files.getStringFromFile("a.txt"), "en");
}

TEST_F(FileUtilsTest, RefusesParentComponentsAndFolders) {
    FileUtils& files = FileUtils::getInstance();
    EXPECT_EQ(files.fullPathForFilename("../raw/c.txt"), "");
    // This path leads to an existing file, so only the ".." check can refuse it.
    EXPECT_EQ(files.fullPathForFilename("raw/../raw/c.txt"), "");
    EXPECT_EQ(files.fullPathForFilename("raw"), "");
    const std::string absolute = (root_ / "raw/c.txt").string();
    EXPECT_EQ(files.fullPathForFilename(absolute), absolute);
}

TEST_F(FileUtilsTest, ReadFileRespectsTheLimit) {
    std::vector<std::uint8_t> data;
    const std::string path = (root_ / "raw/c.txt").string();
    EXPECT_TRUE(FileUtils::readFile(path, data));
    EXPECT_EQ(data.size(), 6u);
    // The file holds the six bytes of "root-c", one over this limit.
    EXPECT_FALSE(FileUtils::readFile(path, data, 5));
    EXPECT_TRUE(data.empty());
}

TEST_F(FileUtilsTest, ReadFileRefusesAFifoInsteadOfBlockingOnIt) {
    const std::string path = (root_ / "kdownlist.lst").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Starts non-empty to show that out is cleared even when the file is refused before opening.
    std::vector<std::uint8_t> data{1, 2, 3};
    EXPECT_FALSE(FileUtils::readFile(path, data));
    EXPECT_TRUE(data.empty());
}

TEST_F(FileUtilsTest, DictionaryFileRoundTripInTheWritableFolder) {
    FileUtils& files = FileUtils::getInstance();
    files.setWritablePath((root_ / "data").string());
    fs::create_directories(root_ / "data");
    EXPECT_EQ(files.getWritablePath(), (root_ / "data").string() + "/");

    ValueMap map;
    map["BTN_CLICK"] = Value("click.wav");
    const std::string path = files.getWritablePath() + "effects.plist";
    ASSERT_TRUE(files.writeValueMapToFile(map, path));
    const ValueMap back = files.getValueMapFromFile(path);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.at("BTN_CLICK").asString(), "click.wav");

    write("raw/bad.plist", "<plist><dict><key>x</key>");
    EXPECT_TRUE(files.getValueMapFromFile("raw/bad.plist").empty());
}

}  // namespace
}  // namespace e2d
