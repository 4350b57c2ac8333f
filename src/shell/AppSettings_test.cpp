/*
 * Checks the settings accessors against the real settings file in the fixture's directory. Tables
 * of function pointers drive the plain bool and int keys, while numbered keys and the doubly kept
 * tutorial end have their own tests. Writes are mostly followed by relaunchSettings, so that the
 * next read has to come from the file. The last test kills a child process to prove that setters
 * flush.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/ShellCoreFixture.h"

namespace {

using Manager = AppManagerCore;

// Ties a key's spelling to its accessors. The key is written out again here so that renaming it in
// the accessors fails a test; a renamed key would no longer find values already stored.
struct BoolKey {
    const char* key;
    bool fallback;
    bool (*get)();
    void (*set)(bool);
};

const BoolKey kBoolKeys[] = {
    {"music_on", true, &Manager::getMusicOn, &Manager::setMusicOn},
    {"snd_on", true, &Manager::getSoundOn, &Manager::setSoundOn},
    {"agree", false, &Manager::getAgree, &Manager::setAgree},
    {"rvwk", false, &Manager::getReviewOk, &Manager::setReviewOk},
    {"rvwfsk", false, &Manager::getReviewFirstOk, &Manager::setReviewFirstOk},
    {"clorest", false, &Manager::getCloudRest, &Manager::setCloudRest},
    {"ytbshwn", false, &Manager::getYoutubeShowOn, &Manager::setYoutubeShowOn},
    {"vrfyxprded", false, &Manager::getVerIng, &Manager::setVerIng},
    {"STAGE_OPEN_ON", false, &Manager::getStageOpenOn, &Manager::setStageOpenOn},
    {"SVD_POP_END", false, &Manager::getSavedPopEnd, &Manager::setSavedPopEnd},
};

// Has no fallback column because these counters and indexes all default to 0.
struct IntKey {
    const char* key;
    int (*get)();
    void (*set)(int);
};

const IntKey kIntKeys[] = {
    {"reviewplay", &Manager::getReviewPlayCnt, &Manager::setReviewPlayCnt},
    {"plcnt", &Manager::getPlayCnt, &Manager::setPlayCnt},
    {"gmplcnt", &Manager::getGamePlayCnt, &Manager::setGamePlayCnt},
    {"GMSPDIDX", &Manager::getGameSpeed, &Manager::setGameSpeed},
    {"FULLADPNT", &Manager::getFullAdPoint, &Manager::setFullAdPoint},
};

using SettingsTest = ShellCoreTest;

TEST_F(SettingsTest, FreshInstallDefaults) {
    for (const BoolKey& k : kBoolKeys) EXPECT_EQ(k.get(), k.fallback) << k.key;
    for (const IntKey& k : kIntKeys) EXPECT_EQ(k.get(), 0) << k.key;
    EXPECT_EQ(Manager::getUUID(), "0123456789012345");
    EXPECT_FALSE(Manager::getTutorLocalEnd(3));
    EXPECT_EQ(Manager::getTutorPlayCnt(1), 0);
    EXPECT_FALSE(Manager::getAchivRegistered(2));
    // Checked after all the getters have run, so a getter that stored its default would show up as
    // a created file.
    EXPECT_FALSE(exists("settings.json")) << "reading writes nothing";
}

TEST_F(SettingsTest, EverySetterWritesItsKeyThrough) {
    for (const BoolKey& k : kBoolKeys) {
        // The opposite of the fallback is written, since a value equal to it could not be told
        // from a missing key.
        k.set(!k.fallback);
        relaunchSettings();
        EXPECT_EQ(k.get(), !k.fallback) << k.key;
        // A separate store on the same file reads the key by name, which catches a getter and
        // setter that agree on a wrong key.
        e2d::SettingsStore file((dir_ / "settings.json").string());
        EXPECT_EQ(file.getBool(k.key, k.fallback), !k.fallback) << k.key;
    }
    int value = 1;
    for (const IntKey& k : kIntKeys) {
        // The increment comes first, so the five keys get 2 to 6: none equals the default 0, and
        // no two are alike.
        k.set(++value);
        relaunchSettings();
        EXPECT_EQ(k.get(), value) << k.key;
        EXPECT_EQ(e2d::SettingsStore((dir_ / "settings.json").string()).getInt(k.key, 0), value);
    }
    Manager::setUUID("89ABCDEF0123");
    relaunchSettings();
    EXPECT_EQ(Manager::getUUID(), "89ABCDEF0123");
}

TEST_F(SettingsTest, NumberedKeys) {
    Manager::setTutorLocalEnd(3, true);
    Manager::setTutorPlayCnt(1, 4);
    Manager::setTutorPlayCnt(2, 9);
    Manager::setAchivRegistered(12, true);
    relaunchSettings();
    e2d::SettingsStore file((dir_ / "settings.json").string());
    EXPECT_TRUE(file.getBool("TTRLCND3", false));
    EXPECT_EQ(file.getInt("TTRPLYCNT1", 0), 4);
    EXPECT_TRUE(file.getBool("USERACHIV12", false));
    // Only tutorial 3 was marked, so tutorial 2 must still read false: the number is part of the
    // key.
    EXPECT_FALSE(Manager::getTutorLocalEnd(2));
    EXPECT_EQ(Manager::getTutorTotalPlayCnt(), 4) << "the total is tutorial 1's count";
}

TEST_F(SettingsTest, TutorialEndCombinesBothCopies) {
    struct Case {
        bool local, saved, result;
    } const cases[] = {
        {false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        // The two copies are set one by one, not through setTutorEnd, which would make them equal.
        Manager::setTutorLocalEnd(2, c.local);
        manager_.getSaveData().setAppDataInt(1, 2, c.saved ? 1 : 0);
        // Drops earlier commands, so the check at the end sees only what getTutorEnd sent.
        services_.clear();
        EXPECT_EQ(manager_.getTutorEnd(2), c.result) << c.local << c.saved;
        // After the question both copies hold the result: {false, true} ends as true and 1.
        EXPECT_EQ(Manager::getTutorLocalEnd(2), c.result);
        EXPECT_EQ(manager_.getSaveData().getAppDataInt(1, 2), c.result ? 1 : 0);
        EXPECT_FALSE(exists(AppManagerCore::saveFileName(0))) << "asking never writes the save";
        EXPECT_TRUE(services_.commands().empty());
    }
}

TEST_F(SettingsTest, SetTutorEndWithSaveWritesAndSyncs) {
    manager_.setTutorEnd(4, true, true);
    EXPECT_TRUE(Manager::getTutorLocalEnd(4));
    EXPECT_TRUE(exists(AppManagerCore::saveFileName(0)));
    EXPECT_EQ(services_.commandsNamed("changejavadata").size(), 1u);
    // Clears both copies without saving; had either stayed set, the next line would read true.
    manager_.setTutorEnd(4, false, false);
    EXPECT_FALSE(manager_.getTutorEnd(4));
}

// SIGKILL cannot be caught, so no destructor or exit handler gets a chance to flush for the
// setters.
TEST_F(SettingsTest, ASetterSurvivesAKillRightAfterIt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Manager::setPlayCnt(7);
        Manager::setMusicOn(false);
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms that the child died by the signal and did not reach _exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    // The child wrote to its own copy of the memory, so the parent sees the values only by loading
    // the file again.
    relaunchSettings();
    EXPECT_EQ(Manager::getPlayCnt(), 7);
    EXPECT_FALSE(Manager::getMusicOn());
}

}  // namespace
