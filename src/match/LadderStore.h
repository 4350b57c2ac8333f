// What the grade ladder and the match bookkeeping need from the application's
// save data: the grouped integer app values, the saved grade and totals, the
// play counter of the settings store with its analytics milestones, saving and
// the cloud copy. The application manager implements it over its save data and
// the host; tests use a map. Main thread.
#pragma once

class LadderStore {
  public:
    virtual ~LadderStore() = default;
    virtual int getAppValue(int group, int index) const = 0;
    virtual void setAppValue(int group, int index, int value) = 0;
    // Writes the grade ("SVDT_LEVEL") and the totals into the save data.
    virtual void saveLevel(int level) = 0;
    virtual void setWin(int wins) = 0;
    virtual void setLose(int losses) = 0;
    virtual void setDraw(int draws) = 0;
    // The play counter of the settings store ("gmplcnt").
    virtual int getGamePlayCnt() const = 0;
    virtual void setGamePlayCnt(int count) = 0;
    // The play counter reached a milestone: sends the analytics event of that
    // name ("Play1", "Play3", "Play5", "Play10", "Play20").
    virtual void sendPlayMilestone(const char* event) = 0;
    // Writes the save data files.
    virtual void save() = 0;
    // Hands the save data to the cloud copy.
    virtual void syncSavedGameData() = 0;
};

// Where the ladder reports achievements and leaderboard values: the platform
// game services (the application manager sends the commands). Main thread.
class LadderReports {
  public:
    virtual ~LadderReports() = default;
    virtual void reportAchievement(const char* name, int subvalue) = 0;
    virtual void reportLeaderBoard(const char* name, int value) = 0;
};
