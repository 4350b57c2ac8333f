// The grade ladder of online play: the five last results, the top-grade
// counter, grade changes with their achievements, the win/loss totals, the
// online games counter and the match-in-progress marker, and the play counter
// with its analytics events. A light object over the application's save data
// (LadderStore) and the local player's data; the match controller makes one per
// match, the menu and the start-up code make their own. Main thread.
#pragma once

#include "match/LadderStore.h"
#include "match/PlayerDataInfo.h"

struct PlayerInfo;

class GradeLadder {
  public:
    static constexpr int kTopGrade = 17;
    static constexpr int kTopCounterMax = 27;

    // Save-data app values the ladder uses (group, index).
    static constexpr int kResultGroup = 2;  // indices 1..5: last results; 6: top counter
    static constexpr int kTopCounterIndex = 6;
    static constexpr int kOnlineGamesGroup = 3;  // index 0
    static constexpr int kInProgressGroup = 0;   // index 4
    static constexpr int kInProgressIndex = 4;

    GradeLadder(LadderStore& store, PlayerDataInfo& local, LadderReports* reports)
        : m_store(store), m_local(local), m_reports(reports) {}

    // [Last results] i = 0..4; values 0 empty, 1 win, 2 loss.
    int getBattleInfo(int i) const;
    void setBattleInfo(int i, int v);
    void clearkBattleInfo();
    void pushBackBattleInfo(int result);
    bool isLvUp() const;
    bool isLvDown() const;
    int countResults(int value) const;

    // [Grade] Both save the grade and clear the last results.
    void levelUp();
    void levelDown();
    int getTopCounter() const;

    // [Reports] kind 0 online games, 1 level up, 2 level down, 3 grade 9, 4 grade 17.
    void sendAchievement(int kind, int value);
    // Board 3 is the wins leaderboard; other boards report nothing.
    void sendLeaderBoard(int board, int value);

    // [Match bookkeeping]
    // Start of an online match: count it, report its achievements, mark it running.
    void onlineStart();
    // Result of an online match, recorded when the result is entered. Fills the
    // five result-panel integers.
    void onlineWin(PlayerInfo& player1, int resultInfo[5]);
    void onlineLoss(PlayerInfo& player1, int resultInfo[5]);
    // Grade change when an online result is left; player1 then takes the
    // local data's grade and totals.
    void leaveWin(PlayerInfo& player1);
    void leaveLoss(PlayerInfo& player1);
    // End of every match: save, the cloud copy, and the play counter for online
    // and vs-computer matches.
    void matchEnd(int gamemode);
    // The menu applies a grade change left pending on the result screen.
    void applyPendingChange();
    // At start-up: an online match that never ended counts as a loss.
    void recordAbandonedMatch();

    bool matchInProgress() const;

  private:
    void setInProgress(bool running);
    void gradeUpWithReports();
    void gradeDownWithReports();
    void copyRecordTo(PlayerInfo& player1) const;

    LadderStore& m_store;
    PlayerDataInfo& m_local;
    LadderReports* m_reports;
};
