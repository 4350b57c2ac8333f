/*
 * Checks the command-line and the dropped-file routes on real files in temporary folders. Each
 * test plays short games, writes them as record files and feeds them to a fresh store, then
 * compares the messages, counts and status with what should have happened.
 */
#include "app/RecordCommands.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/Files.h"
#include "base/TempFolder.h"
#include "records/RecordFiles.h"
#include "records/RecordTestGames.h"
#include "util/StreamText.h"

namespace {

class RecordCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override { vkutils::setWritablePath(m_data.path()); }
    void TearDown() override { vkutils::setWritablePath(""); }
    std::string gibFile(const std::string& name, unsigned seed) {
        const records::GameRecord game = records::testing::playGame({0, 1, 1, seed, 30});
        std::string text, error;
        EXPECT_TRUE(records::writeRecord(game, records::RecordFormat::Gib, text, error));
        const std::string path = m_files.path() + name;
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before its path is handed on.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    vkutils::TempFolder m_data;
    vkutils::TempFolder m_files;
    // A clock fixed at 1 keeps the store independent of the real time.
    GiboStore m_store{[] { return std::int64_t{1}; }};
};

TEST_F(RecordCommandsTest, ImportsThenExportsSayingWhatHappenedToEachFile) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // The unreadable file sits in the middle on purpose: the status becomes 1, yet b.gib is still
    // saved as record 2.
    const int status = janggi::desktop::runRecordCommands(
        m_store, {}, {gibFile("a.gib", 1), m_files.path() + "none.gib", gibFile("b.gib", 2)}, out,
        err);
    EXPECT_EQ(status, 1);
    const std::string said = vkutils::readAndClose(out), complaints = vkutils::readAndClose(err);
    EXPECT_NE(said.find("saved as record 1"), std::string::npos) << said;
    EXPECT_NE(said.find("saved as record 2"), std::string::npos) << said;
    EXPECT_NE(complaints.find("none.gib: cannot be read"), std::string::npos) << complaints;

    out = std::tmpfile();
    err = std::tmpfile();
    EXPECT_EQ(janggi::desktop::runRecordCommands(m_store, {{2, m_files.path() + "two.pgn"}}, {},
                                                 out, err),
              0);
    EXPECT_NE(vkutils::readAndClose(out).find("record 2 written to"), std::string::npos);
    // Read only to close the stream; its text is not checked.
    vkutils::readAndClose(err);
}

TEST_F(RecordCommandsTest, DroppedFilesWaitForAScreenWithoutAGame) {
    janggi::desktop::DroppedRecords drops;
    drops.add(gibFile("a.gib", 3));
    drops.add(m_files.path() + "notes.txt");
    std::vector<std::string> told;
    const auto report = [&](const records::ImportOutcome& o) { told.push_back(o.message); };
    // While ready() is false nothing is imported or reported, and both files stay queued for the
    // next call.
    EXPECT_EQ(drops.process([] { return false; }, m_store, report), 0);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(m_store.info().getCount(), 0);
    // Two files are taken but only one counts as imported; the refused one is still reported and
    // leaves the queue.
    EXPECT_EQ(drops.process([] { return true; }, m_store, report), 1);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[1].find("not a record file"), std::string::npos);
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(m_store.info().getCount(), 1);
}

}  // namespace
