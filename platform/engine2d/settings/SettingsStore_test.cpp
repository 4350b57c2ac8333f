/*
 * Exercises the settings store against real files in a temporary folder: defaults, round trips,
 * type mismatches, damaged input and the process-wide instance. Most tests write or flush a file,
 * then build a second store on the same path, because only a fresh load shows what reached the
 * disk. The fixture resets the shared instance and the writable folder after each test, so no
 * state leaks into the next one.
 */
#include "engine2d/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/Files.h"
#include "base/LogCapture.h"
#include "base/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
  protected:
    // Stops a test before it touches the disk when no temporary folder could be made.
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }
    void TearDown() override {
        // The store and the writable path are process-wide. The instance keeps the path it was
        // created with, so it has to be dropped along with the folder setting.
        e2d::SettingsStore::destroyInstance();
        vkutils::setWritablePath("");
    }
    // The temporary stream closes at the end of the statement, so the text is on file before a
    // store opens it. Earlier content is truncated, and binary mode keeps the bytes exact.
    void writeFile(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
    vkutils::TempFolder folder_;
    // For a path ending in a separator, parent_path() removes just that separator. The members
    // initialise in declaration order, so folder_ must stay before dir_, and dir_ before file_.
    fs::path dir_ = fs::path(folder_.path()).parent_path();
    std::string file_ = (dir_ / "settings.json").string();
};

TEST_F(SettingsStoreTest, FreshStoreAnswersDefaults) {
    e2d::SettingsStore store(file_);
    EXPECT_TRUE(store.getBool("music_on", true));
    EXPECT_FALSE(store.getBool("agree", false));
    EXPECT_EQ(store.getInt("plcnt", 0), 0);
    EXPECT_EQ(store.getString("UUID", "0123456789012345"), "0123456789012345");
    EXPECT_FALSE(fs::exists(file_)) << "reading alone writes nothing";
}

TEST_F(SettingsStoreTest, FlushedValuesSurviveAReload) {
    {
        e2d::SettingsStore store(file_);
        store.setBool("music_on", false);
        store.setInt("plcnt", 3);
        store.setInt("neg", INT_MIN);
        // Holds a three-byte UTF-8 character, quotes and a newline, which the JSON writer must
        // escape or keep intact.
        store.setString("UUID", "AB12-\xea\xb0\x80 \"quoted\"\n");
        store.setString("empty", "");
        ASSERT_TRUE(store.flush());
    }
    e2d::SettingsStore again(file_);
    EXPECT_FALSE(again.getBool("music_on", true));
    EXPECT_EQ(again.getInt("plcnt", 0), 3);
    EXPECT_EQ(again.getInt("neg", 0), INT_MIN);
    EXPECT_EQ(again.getString("UUID", ""), "AB12-\xea\xb0\x80 \"quoted\"\n");
    // A stored empty text is a value, not an absent key, so the fallback "x" must not appear.
    EXPECT_EQ(again.getString("empty", "x"), "");
}

TEST_F(SettingsStoreTest, UnflushedValuesAreNotKept) {
    {
        e2d::SettingsStore store(file_);
        store.setInt("plcnt", 1);
        ASSERT_TRUE(store.flush());
        // Stays in memory only: destroying a store does not flush it.
        store.setInt("plcnt", 2);
    }
    EXPECT_EQ(e2d::SettingsStore(file_).getInt("plcnt", 0), 1);
}

TEST_F(SettingsStoreTest, ValuesOfAnotherTypeGiveTheFallback) {
    e2d::SettingsStore store(file_);
    store.setString("snd_on", "true");
    store.setInt("agree", 1);
    store.setBool("plcnt", true);
    EXPECT_TRUE(store.getBool("snd_on", true));
    EXPECT_FALSE(store.getBool("agree", false));
    // A fallback of 7 tells a refusal apart from true converted to 1.
    EXPECT_EQ(store.getInt("plcnt", 7), 7);
    EXPECT_EQ(store.getString("agree", "d"), "d");
    store.erase("agree");
    EXPECT_TRUE(store.getBool("agree", true));
}

TEST_F(SettingsStoreTest, DamagedFilesStartFromDefaults) {
    // The last text is a valid flat object, so it loads, and the getters refuse its values one by
    // one: 4.5 is not an integer, 5000000000 does not fit an int, and 5 is not a text. The others
    // are refused as a whole by the constructor.
    const std::string texts[] = {
        "",
        "{",
        "not json",
        "[1,2]",
        "{\"plcnt\": 4} trailing",
        "{\"plcnt\": {\"nested\": 1}}",
        std::string(10000, '['),
        "{\"plcnt\": 4.5, \"big\": 5000000000, \"s\": 5}",
    };
    for (const std::string& text : texts) {
        writeFile(text);
        e2d::SettingsStore store(file_);
        EXPECT_EQ(store.getInt("plcnt", -1), -1) << text.substr(0, 40);
        EXPECT_EQ(store.getInt("big", -1), -1);
        EXPECT_EQ(store.getString("s", "d"), "d");
        store.setInt("plcnt", 2);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(e2d::SettingsStore(file_).getInt("plcnt", 0), 2) << "a flush repairs the file";
    }
}

// A damaged file is moved aside whole before anything writes over it; only
// the newest damaged copy is kept, and a missing file is no damage.
TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideBeforeTheNextFlush) {
    const std::string aside = file_ + ".damaged";
    vkutils::LogCapture log;
    // The file does not exist yet, so the constructor finds nothing to rename and the flush
    // creates it.
    ASSERT_TRUE(e2d::SettingsStore(file_).flush());
    EXPECT_FALSE(fs::exists(aside)) << "a first launch has nothing to keep";
    // The second round needs damaged text again, since the first flush left a valid file. Its
    // rename replaces the first copy, so each round compares the copy with its own text.
    for (const std::string text : {"{\"plcnt\": 7", "{\"plcnt\": \"x\"} and more"}) {
        writeFile(text);
        e2d::SettingsStore store(file_);
        store.setInt("plcnt", 1);
        ASSERT_TRUE(store.flush());
        std::ifstream in(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    }
    EXPECT_TRUE(log.contains("kept the unreadable settings aside")) << log.text();
    EXPECT_EQ(e2d::SettingsStore(file_).getInt("plcnt", 0), 1);
}

// Texts a hostile or damaged file could hold. None may abort the game, and
// whatever a load takes from them, the next flush must write a file that
// reads back to the same values.
TEST_F(SettingsStoreTest, WhatLoadsIsWhatTheNextLaunchReads) {
    // The quotes sit inside comments. A depth scan that knows strings but not comments would take
    // everything between them as one string and miss the 999 brackets.
    const std::string deepBehindComments = "{\"a\":/*\"*/" + std::string(999, '[') + "/*\"*/";
    const struct {
        const char* why;
        std::string text;
    } cases[] = {
        {"a comment hiding deep nesting from the depth check", deepBehindComments},
        {"an unterminated comment after the object", "{\"music_on\":false}/*/"},
        {"a comment after the object", "{\"music_on\":false}/* x */"},
        {"a line comment inside the object", "{\"music_on\":false // x\n}"},
        {"a plain file", "{\"music_on\":false,\"plcnt\":3}"},
    };
    for (const auto& c : cases) {
        writeFile(c.text);
        // These are only starting values; what the first load answers becomes the expectation for
        // the second, whether the text was accepted or refused.
        bool music = true;
        int count = 0;
        {
            e2d::SettingsStore store(file_);
            music = store.getBool("music_on", true);
            count = store.getInt("plcnt", 0);
            ASSERT_TRUE(store.flush()) << c.why;
        }
        e2d::SettingsStore again(file_);
        EXPECT_EQ(again.getBool("music_on", true), music) << c.why;
        EXPECT_EQ(again.getInt("plcnt", 0), count) << c.why;
    }
    // The loop would also pass if every text were refused, so this proves that a plain file really
    // loads.
    writeFile("{\"music_on\":false,\"plcnt\":3}");
    EXPECT_FALSE(e2d::SettingsStore(file_).getBool("music_on", true)) << "plain files still load";
}

TEST_F(SettingsStoreTest, FilesThatAreNotSettingsAreRefusedInWords) {
    vkutils::LogCapture log;
    // A folder at the settings path exists but cannot be read as a file. The constructor tries to
    // rename it aside like a damaged file, and remove_all clears it if it is still there, so the
    // next writeFile can create a file.
    fs::create_directories(file_);
    EXPECT_TRUE(e2d::SettingsStore(file_).getBool("music_on", true));
    EXPECT_TRUE(log.contains("is a folder, not a file")) << log.text();
    fs::remove_all(file_);

    // The object is valid and followed only by spaces, so size is the sole ground for refusal: its
    // 18 characters put the text 18 bytes over the limit.
    writeFile("{\"music_on\":false}" + std::string(vkutils::kMaxSettingsFileBytes, ' '));
    EXPECT_TRUE(e2d::SettingsStore(file_).getBool("music_on", true)) << "far larger than settings";
    EXPECT_TRUE(log.contains("more than the")) << log.text();
}

TEST_F(SettingsStoreTest, TheSharedStoreLivesInTheWritableFolder) {
    // Must come before the first getInstance(), which fixes the store's path when it creates the
    // store.
    vkutils::setWritablePath(dir_.string());
    e2d::SettingsStore::getInstance().setInt("plcnt", 9);
    ASSERT_TRUE(e2d::SettingsStore::getInstance().flush());
    EXPECT_EQ(e2d::SettingsStore::getInstance().path(), file_);
    // Forces the next getInstance() to read the file again; without the flush before it, the 9
    // would be lost.
    e2d::SettingsStore::destroyInstance();
    EXPECT_EQ(e2d::SettingsStore::getInstance().getInt("plcnt", 0), 9);
}

TEST_F(SettingsStoreTest, WithoutAFolderNothingIsWritten) {
    // An empty path skips loading and makes flush() fail, yet the map still works in memory.
    e2d::SettingsStore store("");
    store.setInt("plcnt", 1);
    EXPECT_EQ(store.getInt("plcnt", 0), 1);
    EXPECT_FALSE(store.flush());
    // The parent folder does not exist, so this store has a path but the write itself fails.
    e2d::SettingsStore unwritable((dir_ / "missing" / "settings.json").string());
    unwritable.setInt("plcnt", 1);
    EXPECT_FALSE(unwritable.flush());
}

}  // namespace
