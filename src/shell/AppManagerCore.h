// The part of the application manager that needs no screen: the settings
// accessors over the engine's settings store, the save data and slot directory
// with their scrambled files and cloud sync, the game's own clock with the
// day change and gift timers, the two players' data, the saved game records,
// and the grade ladder's view of the save data. `AppManager` (with the 2D engine) derives from
// it, so every member here is reached as an `AppManager` member; tests build it
// alone, with the writable folder, the settings store, the clock and the game
// services injected.
//
// Owner: the process (through `AppManager`), from launch to teardown.
// Thread: main thread only.
//
// [SECTION] Settings accessors   (AppSettings.cpp)
// [SECTION] Save data and files  (AppSaveFiles.cpp)
// [SECTION] Clock and gifts      (AppClock.cpp)
// [SECTION] Players and records  (AppRecords.cpp)
// [SECTION] Grade ladder         (AppLadder.cpp)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "match/GradeLadder.h"
#include "match/LadderStore.h"
#include "match/PlayerDataInfo.h"
#include "online/GameServices.h"
#include "persistence/SaveData.h"
#include "persistence/SaveInfoData.h"
#include "records/GiboStore.h"
#include "util/Calendar.h"

class AppManagerCore {
  public:
    AppManagerCore();
    virtual ~AppManagerCore();
    AppManagerCore(const AppManagerCore&) = delete;
    AppManagerCore& operator=(const AppManagerCore&) = delete;

    // [SECTION] Settings accessors
    // Each getter reads its key with the key's default; each setter writes the
    // key and flushes the store at once, so every setter is durable on its own.
    static bool getMusicOn();
    static void setMusicOn(bool on);
    static bool getSoundOn();
    static void setSoundOn(bool on);
    static bool getAgree();
    static void setAgree(bool agree);
    static bool getReviewOk();
    static void setReviewOk(bool ok);
    static bool getReviewFirstOk();
    static void setReviewFirstOk(bool ok);
    static int getReviewPlayCnt();
    static void setReviewPlayCnt(int count);
    static bool getCloudRest();
    static void setCloudRest(bool reset);
    static bool getYoutubeShowOn();
    static void setYoutubeShowOn(bool on);
    static bool getVerIng();
    static void setVerIng(bool checking);
    // The language chosen in the options ("ko", "ja", "zh_TW", ...; empty:
    // none chosen, the device's is used). It replaces the device language.
    static std::string getLanguageChoice();
    static void setLanguageChoice(std::string_view code);
    static int getPlayCnt();
    static void setPlayCnt(int count);
    static int getGamePlayCnt();
    static void setGamePlayCnt(int count);
    static int getGameSpeed();
    static void setGameSpeed(int index);
    static std::string getUUID();
    static void setUUID(std::string_view uuid);
    static bool getStageOpenOn();
    static void setStageOpenOn(bool on);
    static bool getSavedPopEnd();
    static void setSavedPopEnd(bool done);
    static int getFullAdPoint();
    static void setFullAdPoint(int points);
    static bool getTutorLocalEnd(int n);
    static void setTutorLocalEnd(int n, bool done);
    static int getTutorPlayCnt(int n);
    static void setTutorPlayCnt(int n, int count);
    // The play count of tutorial 1.
    static int getTutorTotalPlayCnt();
    static bool getAchivRegistered(int n);
    static void setAchivRegistered(int n, bool registered);

    // Tutorial n is finished when the device flag or the save copy (app value
    // (1, n)) says so; asking brings both copies to true.
    bool getTutorEnd(int n);
    // Sets both copies; with `save`, writes the save data and syncs it to the host.
    void setTutorEnd(int n, bool done, bool save);

    // [SECTION] Save data and files
    SaveData& getSaveData() { return m_saveData; }
    const SaveData& getSaveData() const { return m_saveData; }
    SaveInfoData& getSaveInfoData() { return m_saveInfoData; }
    const SaveInfoData& getSaveInfoData() const { return m_saveInfoData; }
    // The number of mode-1 stages (1 after start-up; loading a save can raise it).
    int getStageCountMode1() const { return m_stageCountMode1; }
    int getCurUserIndex() const { return m_curUserIndex; }
    void setCurUserIndex(int slot) { m_curUserIndex = slot; }
    const std::string& getCurUserName() const { return m_curUserName; }
    void setCurUserName(std::string_view name) { m_curUserName = std::string(name); }

    // The save files are scrambled with the product's save key (Scramble.h).
    static void encBytes(unsigned char* buffer, std::size_t length);
    static void decBytes(unsigned char* buffer, std::size_t length);
    // "vksave<slot>.sav".
    static std::string saveFileName(int slot);
    static constexpr const char* kSaveInfoFileName = "vksi.sav";

    // What a file that is there but cannot be read is renamed to, beside it
    // ("vksave0.sav.damaged"), so that the fresh file written next does not
    // destroy it. Only the newest damaged copy of each file is kept.
    static constexpr const char* kDamagedSuffix = ".damaged";
    // Moves the writable folder's file `name` aside as name + kDamagedSuffix,
    // with a log line; false when there is no such file or it cannot be moved.
    static bool keepDamagedFile(const std::string& name);
    // The same for a file that is readable but about to be written over; `why`
    // completes the log line ("<name> <why>; kept aside as ...").
    static bool keepFileAside(const std::string& name, const char* why);

    // Each load below keeps a file that is there but cannot be read aside
    // before returning false, so that nothing written afterwards replaces it.

    // Reads "vksi.sav" into the slot directory; false when it cannot be read, is
    // empty or is not a slot directory (the directory then stays as it was).
    bool loadSaveDataInfo();
    bool saveSaveDataInfo();
    // Reads the current slot's file into the save data; false when it cannot be
    // read or is not a save record (the save data then stays as it was). A
    // record that is not newer than the one held counts as read.
    bool loadSaveData();
    // Adds 1 to the save counter, then writes the current slot's file.
    bool saveSaveData();
    // The unscrambled JSON of a slot's file; empty when it cannot be read or is
    // not a save record.
    std::string loadSaveDataIndex(int slot) const;
    // A fresh save data with the first-launch values; my player data takes its
    // (zero) grade and record.
    void initSaveData();
    // At launch, once the save is loaded: a save tied to another login's name
    // gives way to the slot (of the directory's slots) saved under the current
    // name, or else to a fresh save. The file a fresh save replaces is first
    // kept aside as name + kDamagedSuffix, so that the other login's progress
    // is not lost.
    void selectSaveSlot();
    // Adds 1 to the save counter and hands the save data to the host's cloud copy
    // ("changejavadata"); the file is not written. False when no game services
    // are set or they refuse.
    bool syncSavedGameData();
    // A save arrived from the cloud for a signed-in user.
    void checkSaveFileIdName(std::string_view userName, std::string_view json);

    // The game-services command function (not owned); null until the online
    // subsystem provides it.
    void setGameServices(janggi::online::GameServices* services) { m_gameServices = services; }
    janggi::online::GameServices* getGameServices() const { return m_gameServices; }

    // [SECTION] Clock and gifts
    // The clock is local wall-clock time counted as if it were UTC.
    static constexpr std::int64_t kGiftIntervalMs = 600000;

    // The local date and time of day now, as clock milliseconds (milliseconds 0).
    static std::int64_t localClockMs();
    void setSvrTimeMs(std::int64_t seconds);
    std::int64_t getSvrTimeMs() const { return svrTimeMs; }
    void refreshTime();
    vkutils::_timeData getTime();
    // Advances the clock by dt seconds and the gift countdown with it; the
    // manager's 1/60 s timer calls it.
    void tick(float dt);

    void setLoginTime(std::int64_t ms) { m_saveData.setLoginTime(ms); }
    std::int64_t getLoginTime() const { return m_saveData.getLoginTime(); }
    // True when a new day began since the last log-in.
    bool checkLogIn();
    void changeDay(const vkutils::_timeData& today);
    // True when now's date (year, month, day) is before, resp. after, last's.
    static bool checkLogOnTimeOldDay(const vkutils::_timeData& now, const vkutils::_timeData& last);
    static bool checkLogOnTimeDiffDay(const vkutils::_timeData& now,
                                      const vkutils::_timeData& last);

    void tickGiftElaspeTime(float dt);
    bool checkGifttime();
    void resetGiftTime();
    void addGiftElaspeTime(std::int64_t ms);
    std::int64_t getGiftElaspeTime() const { return m_saveData.getGiftElaspeTime(); }
    void setGiftElaspeTime(std::int64_t ms) { m_saveData.setGiftElaspeTime(ms); }
    bool isGiftReady() const { return m_bGiftReady; }
    std::int64_t getPendingGiftMs() const { return m_pendingGiftMs; }
    void getDayGift();

    // Asks the host to vibrate for ms milliseconds.
    static void vibrate(int ms);

    // [SECTION] Players and records
    // The local player and the current opponent; the menus fill them, the
    // match controller reads them.
    PlayerDataInfo& getMyData() { return m_myData; }
    const PlayerDataInfo& getMyData() const { return m_myData; }
    PlayerDataInfo& getOppData() { return m_oppData; }
    const PlayerDataInfo& getOppData() const { return m_oppData; }
    // My player data takes grade, wins, draws and losses from the save data.
    void copySaveDataToMyData();

    // The record index and the record buffer used for loading and saving.
    GiboStore& getGiboStore() { return m_giboStore; }
    GiboInfoData& getGiboInfoData() { return m_giboStore.info(); }
    GiboData& getGiboData() { return m_giboStore.buffer(); }
    // Writes the record buffer as the slot's record file and marks the slot
    // used with the clock's time now; the index file is written by
    // saveGiboInfo.
    bool saveGiboData(int slot);
    // Writes the index as "vkgiboinfo.sav".
    bool saveGiboInfo();
    // Reads the slot's record file into the record buffer.
    bool loadGiboData(int slot);
    // Reads "vkgiboinfo.sav" into the index. When it is missing or unreadable
    // (then kept aside), the record files found make a new index, which is
    // written; false when there are none (a new, empty index).
    bool loadGiboInfo();
    // Frees the slot in the index only: the record file stays and the index
    // file is not written.
    bool deleteGiboData(int slot);
    // Saves a finished game into the first free slot and writes the index;
    // the slot, or -1 when none is free or the files could not be written.
    int saveFinishedGame(GiboData& game);
    // The clock's time now in milliseconds, after refreshing the broken-down
    // time from it.
    std::int64_t clockNowMs();

    // [SECTION] Grade ladder
    // The save data as the ladder and the match controller see it, and where
    // they report achievements and leaderboard values (the game services).
    LadderStore& getLadderStore() { return m_ladder; }
    LadderReports& getLadderReports() { return m_ladder; }
    // A ladder over the save data and my player data.
    GradeLadder makeGradeLadder() { return GradeLadder(m_ladder, m_myData, &m_ladder); }
    // At start-up, once the save data is loaded: my player data takes its grade
    // and record, and an online match that was still running when the app
    // stopped counts as a loss.
    void onSaveDataLoaded();
    // When the main menu is built: a grade change left pending on the result
    // screen is applied and the save data written.
    void onMenuBuilt();

  private:
    // The ladder's view of the save data, the settings store's play counter
    // and the game services. Lives inside the manager, for its lifetime.
    class SaveDataLadder final : public LadderStore, public LadderReports {
      public:
        explicit SaveDataLadder(AppManagerCore& app) : m_app(app) {}
        int getAppValue(int group, int index) const override;
        void setAppValue(int group, int index, int value) override;
        void saveLevel(int level) override;
        void setWin(int wins) override;
        void setLose(int losses) override;
        void setDraw(int draws) override;
        int getGamePlayCnt() const override;
        void setGamePlayCnt(int count) override;
        void sendPlayMilestone(const char* event) override;
        void save() override;
        void syncSavedGameData() override;
        void reportAchievement(const char* name, int subvalue) override;
        void reportLeaderBoard(const char* name, int value) override;

      private:
        AppManagerCore& m_app;
    };

    void clearMonthlyCounters();
    // Sends one command to the game services; false when none are set or the
    // reply is not a success.
    bool sendGameCommand(const Json::Value& command);

    int m_stageCountMode1 = 1;
    SaveData m_saveData{&m_stageCountMode1};
    SaveInfoData m_saveInfoData;
    int m_curUserIndex = 0;
    std::string m_curUserName;
    janggi::online::GameServices* m_gameServices = nullptr;

    std::int64_t svrTimeMs = 0;
    vkutils::_timeData m_curTime;
    std::int64_t m_pendingGiftMs = 0;
    bool m_bGiftReady = false;

    PlayerDataInfo m_myData;
    PlayerDataInfo m_oppData;
    GiboStore m_giboStore{[this] { return clockNowMs(); }};
    SaveDataLadder m_ladder{*this};
};
