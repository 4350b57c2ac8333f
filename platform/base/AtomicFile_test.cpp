/*
 * Runs writeFileAtomic and removeLeftoverTempFiles against a real folder on disk. Each test gets
 * its own fixture with its own TempFolder, which lets the tests count directory entries to show
 * that no temporary file stays behind. The last test plants files under near-miss names to pin
 * down what the cleanup may delete.
 */
#include "base/AtomicFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    vkutils::TempFolder folder_;
    // Initialised from folder_, so it must stay declared after it. For a path ending in '/',
    // parent_path() only drops the slash.
    fs::path dir_ = fs::path(folder_.path()).parent_path();
};

TEST_F(AtomicFileTest, ReplacesContentsAndLeavesNoTemporaryFile) {
    const fs::path file = dir_ / "save.sav";
    ASSERT_TRUE(vkutils::writeFileAtomic(file, "first version", 13));
    ASSERT_TRUE(vkutils::writeFileAtomic(file, "2nd", 3));
    EXPECT_EQ(read(file), "2nd");
    // One entry means just save.sav: a temporary file left by either write would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, EmptyDataWritesAnEmptyFile) {
    const fs::path file = dir_ / "empty";
    // A null pointer goes with length 0 here, as there is nothing to read through it.
    ASSERT_TRUE(vkutils::writeFileAtomic(file, nullptr, 0));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(AtomicFileTest, FailedReplaceLeavesTargetAndNoTemporaryFile) {
    // A non-empty folder in the target's place makes the final rename fail.
    const fs::path target = dir_ / "busy";
    fs::create_directories(target / "inside");
    EXPECT_FALSE(vkutils::writeFileAtomic(target, "new", 3));
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, MissingFolderFails) {
    EXPECT_FALSE(vkutils::writeFileAtomic(dir_ / "no" / "such" / "file", "x", 1));
}

TEST_F(AtomicFileTest, LeftoverTemporaryFilesAreRemovedAndNothingElse) {
    struct Case {
        const char* name;
        bool removed;
    } const cases[] = {
        {"vksave0.sav.tmpA1b2C3", true}, {"settings.json.tmp000000", true},
        {"vksave0.sav", false},          {"notes.tmp", false},
        {"x.tmpABCDE", false},           {"x.tmpABCDEFG", false},
        {"x.tmpAB-C12", false},          {".tmpABCDEF", false},
        {"x.TMPABCDEF", false},          {"x.tmpABCDEF.sav", false},
    };
    for (const Case& c : cases) std::ofstream(dir_ / c.name) << "partial";
    fs::create_directories(dir_ / "folder.tmpABCDEF");  // only files are removed

    // Just the first two names have exactly six letters or digits after ".tmp" and a name before
    // it. Five, seven, a '-', "TMP" in capitals or a further suffix keep the file.
    EXPECT_EQ(vkutils::removeLeftoverTempFiles(dir_.string()), 2u);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir_ / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.tmpABCDEF"));
    EXPECT_EQ(vkutils::removeLeftoverTempFiles((dir_ / "missing").string()), 0u);
}

}  // namespace
