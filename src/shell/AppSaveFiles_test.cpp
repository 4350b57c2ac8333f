#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "base/JsonText.h"
#include "base/Log.h"
#include "base/LogCapture.h"
#include "persistence/Scramble.h"
#include "shell/ShellCoreFixture.h"

namespace {

using SaveFilesTest = ShellCoreTest;

// Takes the text by value because scrambling works in place. The result may hold zero bytes, so it
// must stay a std::string and not become a C string.
std::string scrambled(std::string text) {
    encBytes(reinterpret_cast<unsigned char*>(text.data()), text.size());
    return text;
}

// [SECTION] Writing and reading the files

TEST_F(SaveFilesTest, SavingTwiceWritesTheNextTwoCounters) {
    manager_.getSaveData().setSaveIdx(5);
    ASSERT_TRUE(manager_.saveSaveData());
    EXPECT_EQ(manager_.getSaveData().getSaveIdx(), 6);
    ASSERT_TRUE(manager_.saveSaveData());
    EXPECT_EQ(manager_.getSaveData().getSaveIdx(), 7);

    // Read back through the slot reader, which returns the text itself, so the counter seen is the
    // one in the file and not the one in memory.
    Json::Value root;
    ASSERT_TRUE(parseJsonText(manager_.loadSaveDataIndex(0), &root));
    EXPECT_EQ(root["m_saveIdx"].asInt64(), 7);
}

// A file can hold any counter; at the largest one saving and syncing must not
// wrap it negative, or the next launch would take its own save as older.
TEST_F(SaveFilesTest, TheSaveCounterStopsAtItsLargestValue) {
    SaveData top;
    top.setSaveIdx(INT64_MAX);
    top.setWin(9);
    writeFile("vksave0.sav", scrambled(top.toJsonStr()));
    ASSERT_TRUE(manager_.loadSaveData());
    // Saving and syncing raise the counter separately, so both have to stop at the limit.
    ASSERT_TRUE(manager_.saveSaveData());
    EXPECT_TRUE(manager_.syncSavedGameData());
    EXPECT_EQ(manager_.getSaveData().getSaveIdx(), INT64_MAX);

    // A fresh manager starts with a low counter, so it takes the file only if the counter in it
    // did not turn negative.
    AppManagerCore relaunched;
    ASSERT_TRUE(relaunched.loadSaveData());
    EXPECT_EQ(relaunched.getSaveData().getWin(), 9) << "the save is still taken";
}

TEST_F(SaveFilesTest, FilesHoldTheScrambledStyledJson) {
    manager_.getSaveData().setLevel(6);
    ASSERT_TRUE(manager_.saveSaveData());
    const std::string raw = readFile("vksave0.sav");
    // The member name is part of every save text, so finding it would mean that the text was
    // written as it is.
    EXPECT_EQ(raw.find("m_savename"), std::string::npos) << "the file must not be plain JSON";
    std::string text = raw;
    decBytes(reinterpret_cast<unsigned char*>(text.data()), text.size());
    // Compared after the save, when memory and file hold the same raised counter.
    EXPECT_EQ(text, manager_.getSaveData().toJsonStr());
    EXPECT_EQ(text.back(), '\n') << "no terminating zero is written";
}

TEST_F(SaveFilesTest, ASecondManagerReadsBackEverySavedValue) {
    // Slot 2 makes the test depend on the slot index too: both managers must choose the same file
    // for the load to succeed.
    manager_.setCurUserIndex(2);
    SaveData& save = manager_.getSaveData();
    save.setSaveName("player");
    save.setWin(31);
    // Larger than 32 bits can hold, so a narrowing anywhere on the way would show.
    save.setGold(123456789012LL);
    save.setSingleStageScore(1, 0, 0, 777);
    save.setAppDataInt(3, 0, 12);
    ASSERT_TRUE(manager_.saveSaveData());

    AppManagerCore other;
    other.setCurUserIndex(2);
    ASSERT_TRUE(other.loadSaveData());
    EXPECT_EQ(other.getSaveData().toJsonStr(), manager_.getSaveData().toJsonStr());
    EXPECT_EQ(other.getSaveData().getGold(), 123456789012LL);
    // The same file again changes nothing and still counts as read.
    other.getSaveData().setWin(40);
    EXPECT_TRUE(other.loadSaveData());
    // The file's counter equals the one in memory, so its 31 wins do not replace the 40 set since.
    EXPECT_EQ(other.getSaveData().getWin(), 40);
}

TEST_F(SaveFilesTest, SlotDirectoryRoundTrip) {
    SaveInfoData& info = manager_.getSaveInfoData();
    info.setAppDataInt(0, 0, 2);
    info.setAppDataInt(0, 1, 1);
    info.setUserIndexName(1, "second");
    ASSERT_TRUE(manager_.saveSaveDataInfo());
    // A key of the directory's text, absent because this file is scrambled as well.
    EXPECT_EQ(readFile("vksi.sav").find("saveidcnt"), std::string::npos);

    AppManagerCore other;
    ASSERT_TRUE(other.loadSaveDataInfo());
    EXPECT_EQ(other.getSaveInfoData().toJsonStr(), info.toJsonStr());
    EXPECT_EQ(other.getSaveInfoData().getUserName(1), "second");
}

TEST_F(SaveFilesTest, MissingFilesReadAsFalseOrEmpty) {
    EXPECT_FALSE(manager_.loadSaveData());
    EXPECT_FALSE(manager_.loadSaveDataInfo());
    EXPECT_EQ(manager_.loadSaveDataIndex(3), "");
}

// A file that is there but cannot be read leaves its record as it was and is
// moved aside whole, so that the fresh file written next does not destroy it;
// each case replaces the damaged copy of the case before (the newest is kept).
TEST_F(SaveFilesTest, UnreadableFilesAreKeptAsideAndLeaveTheRecordsAsTheyWere) {
    SaveData source;
    source.setSaveIdx(9);
    source.setLevel(5);
    const std::string good = scrambled(source.toJsonStr());
    // Each case is written both as save and as slot directory. The last one is valid JSON with a
    // counter that is a string: the save refuses it, while the directory still reads. The binary
    // noise is given with its length because it holds zero bytes.
    struct Case {
        const char* why;
        std::string bytes;
        bool directoryReads;  // as a slot directory the text still reads
    } const cases[] = {
        {"empty file", "", false},
        {"truncated", good.substr(0, good.size() / 3), false},
        {"not scrambled", source.toJsonStr(), false},
        {"one byte", "x", false},
        {"binary noise", std::string("\x00\xff\x13\x37\x00\x01", 6), false},
        {"scrambled non-JSON", scrambled("this is not a save"), false},
        {"scrambled counter of the wrong type", scrambled(R"({"m_saveIdx":"9","m_level":5})"),
         true},
    };
    vkutils::LogCapture log;
    for (const Case& c : cases) {
        // A new manager for every case keeps one case from hiding what another did to the record.
        AppManagerCore target;
        // Values that a fresh record would not have, so a load that resets the record shows up as
        // well as one that half fills it.
        target.getSaveData().setLevel(2);
        target.getSaveInfoData().setUserIndexName(0, "keep");
        const std::string saveBefore = target.getSaveData().toJsonStr();
        const std::string infoBefore = target.getSaveInfoData().toJsonStr();
        writeFile("vksave0.sav", c.bytes);
        writeFile("vksi.sav", c.bytes);
        EXPECT_FALSE(target.loadSaveData()) << c.why;
        EXPECT_EQ(target.loadSaveDataInfo(), c.directoryReads) << c.why;
        EXPECT_EQ(target.getSaveData().toJsonStr(), saveBefore) << c.why;
        EXPECT_EQ(target.getStageCountMode1(), 1) << c.why;
        // The damaged file is moved and not copied, so its old name is free for the next save.
        EXPECT_FALSE(exists("vksave0.sav")) << c.why;
        EXPECT_EQ(readFile("vksave0.sav.damaged"), c.bytes) << c.why;
        // When the directory reads, its file stays in place and the kept copy is still that of the
        // case before, so neither comparison would hold.
        if (!c.directoryReads) {
            EXPECT_EQ(target.getSaveInfoData().toJsonStr(), infoBefore) << c.why;
            EXPECT_EQ(readFile("vksi.sav.damaged"), c.bytes) << c.why;
        }
    }
    EXPECT_TRUE(log.contains("vksave0.sav cannot be read; kept aside as vksave0.sav.damaged"))
        << log.text();
}

// What start-up does with the files it reads: a damaged save, slot directory
// and record index are kept aside before the fresh ones are written beside
// them, and a save with one damaged member is taken without it.
TEST_F(SaveFilesTest, AnUnreadableSaveIsKeptAsideAndTheFreshOneWrittenBesideIt) {
    // The text breaks off after a key, so it unscrambles well and then fails as JSON.
    const std::string damagedSave = scrambled(R"({"m_saveIdx":12,"m_win":)");
    const std::string damagedIndex = "\x01\x02";
    writeFile("vksave0.sav", damagedSave);
    writeFile("vksi.sav", "not scrambled");
    writeFile("vkgiboinfo.sav", damagedIndex);

    // All three loads come before the first write. A write in front of its load would replace the
    // damaged file before it could be moved aside.
    EXPECT_FALSE(manager_.loadSaveDataInfo());
    EXPECT_FALSE(manager_.loadGiboInfo());
    // The initial values are set only after a failed load; after a good one they would wipe the
    // player's record.
    if (!manager_.loadSaveData()) {
        manager_.initSaveData();
        manager_.saveSaveData();
    }
    manager_.saveSaveDataInfo();
    manager_.saveGiboInfo();

    EXPECT_EQ(readFile("vksave0.sav.damaged"), damagedSave);
    EXPECT_EQ(readFile("vksi.sav.damaged"), "not scrambled");
    EXPECT_EQ(readFile("vkgiboinfo.sav.damaged"), damagedIndex);
    AppManagerCore relaunched;
    ASSERT_TRUE(relaunched.loadSaveData()) << "the fresh save beside the damaged one";
    // 10000 is the gold that initSaveData gives, so the file read here is the fresh one.
    EXPECT_EQ(relaunched.getSaveData().getGold(), 10000);
    EXPECT_TRUE(relaunched.loadSaveDataInfo());
    EXPECT_TRUE(relaunched.loadGiboInfo());

    // A later damage replaces the kept copy: the newest is kept.
    writeFile("vksave0.sav", "second damage");
    EXPECT_FALSE(relaunched.loadSaveData());
    // The rename replaces the copy kept earlier, so one damaged copy exists for each file name and
    // not a growing pile.
    EXPECT_EQ(readFile("vksave0.sav.damaged"), "second damage");
}

TEST_F(SaveFilesTest, ASaveWithOneDamagedMemberLoadsEverythingElse) {
    SaveData source;
    source.setSaveIdx(7);
    source.setLevel(8);
    source.setWin(31);
    source.setGold(777);
    source.setAppDataInt(2, 1, 1);
    std::string text = source.toJsonStr();
    // Depends on the exact spacing of the JSON writer. If that changes, find gives npos and
    // replace throws, so the test cannot pass without having damaged anything.
    const std::string level = "\"m_level\" : 8";
    text.replace(text.find(level), level.size(), "\"m_level\" : \"eight\"");
    writeFile("vksave0.sav", scrambled(text));

    ASSERT_TRUE(manager_.loadSaveData());
    const SaveData& save = manager_.getSaveData();
    // The text "eight" is not taken as a number, so the level is 0 and not the 8 of the source.
    EXPECT_EQ(save.getLevel(), 0);
    EXPECT_EQ(save.getWin(), 31);
    EXPECT_EQ(save.getGold(), 777);
    EXPECT_EQ(save.getAppDataInt(2, 1), 1) << "the battle history stays";
    EXPECT_EQ(save.getSaveIdx(), 7);
    // A save taken without one member counts as read, so nothing is moved aside.
    EXPECT_FALSE(exists("vksave0.sav.damaged"));
}

TEST_F(SaveFilesTest, ADamagedSlotMetInTheSlotScanIsKeptAside) {
    SaveData other;
    other.setSaveIdx(3);
    other.setSaveName("second");
    writeFile("vksave1.sav", scrambled(other.toJsonStr()));
    // Scrambled correctly around text that is no JSON, so it is the parsing that fails and not the
    // unscrambling.
    writeFile("vksave2.sav", scrambled("[broken"));
    EXPECT_NE(manager_.loadSaveDataIndex(1).find("second"), std::string::npos);
    EXPECT_EQ(manager_.loadSaveDataIndex(2), "");
    EXPECT_EQ(readFile("vksave2.sav.damaged"), scrambled("[broken"));
    EXPECT_EQ(manager_.loadSaveDataIndex(3), "");
    // Slot 3 never had a file, so there is nothing to keep.
    EXPECT_FALSE(exists("vksave3.sav.damaged")) << "a missing slot is not damage";
}

// The launch's slot choice, as start-up makes it after reading the files.
void launchChoosesTheSlot(AppManagerCore& manager) {
    manager.loadSaveDataInfo();
    manager.setCurUserIndex(static_cast<int>(manager.getSaveInfoData().getAppDataInt(0, 1)));
    manager.setCurUserName(manager.getSaveInfoData().getUserName(manager.getCurUserIndex()));
    if (!manager.loadSaveData()) manager.initSaveData();
    manager.selectSaveSlot();
}

SaveData& signedInSave(SaveData& save, const char* name) {
    save.setSaveIdx(40);
    save.setSaveName(name);
    save.setSaveSvrNameOn(true);
    save.setLevel(9);
    save.setWin(120);
    return save;
}

TEST_F(SaveFilesTest, ASaveOfAnotherLoginIsKeptAsideBeforeAFreshSaveReplacesIt) {
    // The slot directory is unreadable, so the current name falls back to
    // "local"; the save on disk was made signed in as "kim".
    SaveData kim;
    const std::string players = scrambled(signedInSave(kim, "kim").toJsonStr());
    writeFile("vksave0.sav", players);
    writeFile("vksi.sav", "not scrambled");

    launchChoosesTheSlot(manager_);

    EXPECT_EQ(readFile("vksave0.sav.damaged"), players) << "the player's progress is kept";
    EXPECT_EQ(manager_.getSaveData().getLevel(), 0) << "a fresh save for the current name";
    EXPECT_NE(readFile("vksave0.sav"), players);
}

TEST_F(SaveFilesTest, TheSlotScanStopsAtTheLargestSlotCount) {
    // A damaged directory naming 21,474,836 slots: only the first 256 are
    // looked at, so the save in slot 300 is never taken.
    SaveInfoData info;
    info.setAppDataInt(0, 0, 21474836.0f);
    writeFile("vksi.sav", scrambled(info.toJsonStr()));
    SaveData kim;
    writeFile("vksave0.sav", scrambled(signedInSave(kim, "kim").toJsonStr()));
    SaveData beyond;
    writeFile("vksave300.sav", scrambled(signedInSave(beyond, "local").toJsonStr()));

    launchChoosesTheSlot(manager_);

    EXPECT_EQ(manager_.getSaveData().getLevel(), 0);
    EXPECT_EQ(manager_.getSaveData().getWin(), 0);
}

// A save larger than any real save can be is refused before it is read, and a
// folder where a save should be is named as such, not as a size.
TEST_F(SaveFilesTest, FilesNoSaveCouldBeAreRefusedInWords) {
    SaveData source;
    source.setSaveIdx(9);
    source.setLevel(5);
    // Spaces after the value are valid JSON, so this text would parse; only its size, the cap plus
    // the save itself, can have it refused.
    const std::string padded = source.toJsonStr() + std::string(vkutils::kMaxSaveFileBytes, ' ');
    vkutils::LogCapture log;
    writeFile("vksave0.sav", scrambled(padded));
    EXPECT_FALSE(manager_.loadSaveData()) << "a save padded past the cap";
    // The source has level 5, so any other value shows that the record did not take it.
    EXPECT_NE(manager_.getSaveData().getLevel(), 5);
    EXPECT_TRUE(log.contains("vksave0.sav is ")) << log.text();
    EXPECT_TRUE(log.contains("more than the")) << log.text();

    // A folder can be opened like a file on some systems, so it needs a case of its own.
    std::filesystem::create_directories(dir_ / "vksave1.sav");
    EXPECT_EQ(manager_.loadSaveDataIndex(1), "");
    EXPECT_TRUE(log.contains("vksave1.sav is a folder, not a file")) << log.text();
    // This is the largest signed 64-bit number, which must not turn up in the log as the size of a
    // folder.
    EXPECT_EQ(log.text().find("9223372036854775807"), std::string::npos) << log.text();
}

// Seeded random damage to the bytes of a real save file, read through the
// file loader: it reads a whole record or leaves the old one untouched.
TEST_F(SaveFilesTest, RandomlyDamagedFilesNeverCorruptTheRecord) {
    SaveData source;
    source.setSaveIdx(3);
    source.setWin(8);
    source.setSingleStageScore(1, 0, 0, 99);
    const std::string good = scrambled(source.toJsonStr());
    // The fixed seed repeats the same damage on every run, so a failing round can be reproduced.
    std::mt19937 random(4242);
    // Gives 0 to n - 1. For n = 0 the subtraction would wrap to a huge bound, which is why the
    // edit loop stops as soon as the bytes are empty.
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    // Rejected files are logged as warnings, and hundreds of them would bury the test output. The
    // old level is put back after the loop.
    const janggi::log::Level level = janggi::log::level();
    janggi::log::setLevel(janggi::log::Level::Error);
    int taken = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        // One to three edits, so a round can combine several kinds of damage.
        const int edits = 1 + static_cast<int>(pick(3));
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = pick(bytes.size());
            // The four kinds are a random byte, one to six bytes cut out, the end cut off, and a
            // single flipped bit.
            switch (pick(4)) {
                case 0:
                    bytes[at] = static_cast<char>(pick(256));
                    break;
                case 1:
                    // The count may reach past the end; erase then stops at the last byte.
                    bytes.erase(at, 1 + pick(6));
                    break;
                case 2:
                    // At position 0 this empties the file and ends the edits of the round.
                    bytes.resize(at);
                    break;
                default:
                    bytes[at] = static_cast<char>(bytes[at] ^ (1 << pick(8)));
                    break;
            }
        }
        writeFile("vksave0.sav", bytes);
        AppManagerCore target;
        // A value that the source file does not have, so a rejected load that still touched the
        // record would be seen.
        target.getSaveData().setLose(4);
        const std::string before = target.getSaveData().toJsonStr();
        if (target.loadSaveData()) {
            ++taken;
            // Damage can leave valid text with other values, so the exact content cannot be
            // predicted. What must hold is that the record taken writes a text that a new record
            // applies.
            SaveData check;
            EXPECT_EQ(check.setfromJsonString(target.getSaveData().toJsonStr()),
                      SaveData::Load::Applied);
        } else {
            ASSERT_EQ(target.getSaveData().toJsonStr(), before);
        }
    }
    janggi::log::setLevel(level);
    // If no damaged file had been accepted, the check of accepted records would never have run.
    EXPECT_GT(taken, 0);
}

// [SECTION] Initial save, cloud copy

TEST_F(SaveFilesTest, InitSaveDataGivesTheFirstLaunchValues) {
    // The name comes from the directory entry of slot 0. Gold, wins and the music switch get other
    // values first, so each check below proves a change.
    manager_.getSaveInfoData().setUserIndexName(0, "local");
    manager_.getSaveData().setGold(5);
    manager_.getSaveData().setWin(9);
    AppManagerCore::setMusicOn(true);
    manager_.initSaveData();
    const SaveData& save = manager_.getSaveData();
    EXPECT_EQ(save.getSaveName(), "local");
    EXPECT_FALSE(save.getSaveSvrNameOn());
    EXPECT_EQ(save.getWin(), 0);
    EXPECT_EQ(save.getGold(), 10000);
    EXPECT_EQ(save.getRuby(), 100);
    // Setting the first values is not a save, so the counter has not moved.
    EXPECT_EQ(save.getSaveIdx(), 0);
    for (int sub = 0; sub < 9; ++sub) EXPECT_EQ(save.getAppDataInt(0, sub), sub == 3 ? 3 : 0);
    // Asked for by its stored name and as text, because a number read from a value that was never
    // set might also be 0.
    EXPECT_EQ(save.vars().GetVar("SVDT_MAINCD3SUBCD14"), "0") << "every group value is set";
    EXPECT_EQ(save.getSingleStageLocked(0, 0, 0), 1);
    EXPECT_EQ(save.getSingleStageLocked(1, 0, 0), 1);
    EXPECT_EQ(save.getSingleStageLocked(2, 0, 0), 1);
    EXPECT_FALSE(AppManagerCore::getMusicOn()) << "a first save switches the music off";
}

TEST_F(SaveFilesTest, SyncSendsTheSaveWithTheNextCounter) {
    manager_.getSaveData().setSaveIdx(10);
    EXPECT_TRUE(manager_.syncSavedGameData());
    ASSERT_EQ(services_.commands().size(), 1u);
    const Json::Value& command = services_.commands()[0];
    EXPECT_EQ(command["cmd"].asString(), "changejavadata");
    Json::Value sent;
    // The save travels as text inside the command, so it has to be parsed a second time.
    ASSERT_TRUE(parseJsonText(command["value"].asString(), &sent));
    // 10 before the call, 11 in the text: the counter is raised before the text is made.
    EXPECT_EQ(sent["m_saveIdx"].asInt64(), 11);
    EXPECT_FALSE(exists("vksave0.sav")) << "syncing does not write the file";
}

TEST_F(SaveFilesTest, SyncFailuresAreReported) {
    Json::Value refused(Json::objectValue);
    // The reply is a proper object here, so it is its code that makes the call fail.
    refused["ret_code"] = "50001";
    services_.setReply(refused);
    EXPECT_FALSE(manager_.syncSavedGameData());
    // A reply that is not even an object has to count as a failure and must not upset the check.
    services_.setReply(Json::Value("not an object"));
    EXPECT_FALSE(manager_.syncSavedGameData());
    manager_.setGameServices(nullptr);
    EXPECT_FALSE(manager_.syncSavedGameData());
    // Three failed calls, one step each, starting from 0.
    EXPECT_EQ(manager_.getSaveData().getSaveIdx(), 3) << "the counter still moves";
}

TEST_F(SaveFilesTest, ACloudSaveForASignedInUserIsTakenSavedAndSynced) {
    SaveData cloud;
    cloud.setSaveIdx(20);
    cloud.setWin(50);
    // Slot 1 shows that the name and the save both go to the current slot and not to slot 0.
    manager_.setCurUserIndex(1);
    manager_.checkSaveFileIdName("gamer", cloud.toJsonStr());
    EXPECT_EQ(manager_.getCurUserName(), "gamer");
    EXPECT_EQ(manager_.getSaveInfoData().getUserName(1), "gamer");
    EXPECT_TRUE(exists("vksi.sav"));
    EXPECT_EQ(manager_.getSaveData().getWin(), 50);
    // 20 from the cloud becomes 21 in the file and 22 in the text sent.
    EXPECT_EQ(manager_.getSaveData().getSaveIdx(), 22) << "saved (+1) and synced (+1)";
    EXPECT_TRUE(exists("vksave1.sav"));
    EXPECT_EQ(services_.commandsNamed("changejavadata").size(), 1u);

    SaveData older;
    // One below the 22 now in memory, so just old enough to be refused.
    older.setSaveIdx(21);
    older.setWin(1);
    // The old text is passed over, yet the call still saves and syncs the record in memory.
    manager_.checkSaveFileIdName("gamer", older.toJsonStr());
    EXPECT_EQ(manager_.getSaveData().getWin(), 50) << "an older cloud text is ignored";
}

// [SECTION] Atomic writes

// A child saves in a loop and is killed at a random moment; the file must
// always hold a whole save, either one of the child's or the one before.
TEST_F(SaveFilesTest, KillingTheWriterNeverLeavesATornSave) {
    manager_.getSaveData().setWin(0);
    // The first save gets counter 1, which is where lastIdx starts. Its wins are 0 and do not
    // follow the child's pattern.
    ASSERT_TRUE(manager_.saveSaveData());
    std::mt19937 random(99);
    // The test is bounded by time and not by rounds, so its length hardly depends on the speed of
    // the disk.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int kills = 0;
    int advanced = 0;  // kills after which the file held a newer save than before
    std::int64_t lastIdx = 1;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child stays in its endless loop until it is killed, so it never runs the parent's
        // checks or returns to the test framework.
        if (child == 0) {
            AppManagerCore writer;
            // Continues from the counter on disk, so the counter grows from one child to the next.
            writer.loadSaveData();
            // Every value follows from the counter, so a torn mix of two saves shows.
            for (;;) {
                // The number that saveSaveData is about to give this save. With 7 the save holds
                // 21 wins, 7000 gold and a name of 7 letters.
                const std::int64_t next = writer.getSaveData().getSaveIdx() + 1;
                writer.getSaveData().setWin(static_cast<int>(next * 3));
                writer.getSaveData().setGold(next * 1000);
                // The length runs from 0 to 49, so saves differ in size and the rest of a longer
                // one would show behind a shorter one.
                writer.getSaveData().setSaveName(
                    std::string(static_cast<std::size_t>(next % 50), 'n'));
                writer.saveSaveData();
            }
        }
        // Kill only once the child is in its saving loop (its first save is on
        // disk), so a slow or busy machine still kills mid-save.
        const auto started = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The limit checked here lies five seconds ahead, so a child that never manages to save
        // cannot hang the test.
        for (;;) {
            // A new manager for each look has no newer record in memory, so the counter it reports
            // is the one in the file.
            AppManagerCore peek;
            if (peek.loadSaveData() && peek.getSaveData().getSaveIdx() > lastIdx) break;
            if (std::chrono::steady_clock::now() > started) break;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        // A random delay between 0.2 and 5 ms spreads the kills over the different stages of a
        // write.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(200, 5000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child has been waited for it can write nothing more, so the file checked below
        // no longer changes.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ++kills;

        AppManagerCore reader;
        ASSERT_TRUE(reader.loadSaveData()) << "torn save after kill " << kills;
        const SaveData& save = reader.getSaveData();
        const std::int64_t idx = save.getSaveIdx();
        // Equal is allowed: the kill may come before the next save is complete, and the earlier
        // one must then still be there.
        ASSERT_GE(idx, lastIdx) << "a killed write lost an earlier save";
        if (idx > lastIdx) ++advanced;
        lastIdx = idx;
        // Counter 1 is the save made before the first child and does not follow the pattern.
        if (idx > 1) {
            ASSERT_EQ(save.getWin(), idx * 3) << "mixed save after kill " << kills;
            ASSERT_EQ(save.getGold(), idx * 1000);
            // Counter 53 gives a name of 3 letters. At a multiple of 50 the name written is empty,
            // and five characters are expected back instead.
            ASSERT_EQ(save.getSaveName().size(),
                      static_cast<std::size_t>(idx % 50 == 0 ? 5 : idx % 50));
        }
    }
    // Guards against a run so slow that hardly any write was interrupted.
    EXPECT_GE(kills, 5);
    // Most kills must land while the child is saving, or the test proves nothing.
    EXPECT_GT(advanced, kills / 2) << advanced << " of " << kills;
    // Recorded in the test report, so a weak run can be told from a thorough one.
    RecordProperty("kills", kills);
    RecordProperty("saves", static_cast<int>(lastIdx));
}

}  // namespace
