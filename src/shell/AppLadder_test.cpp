/*
 * Checks that grade changes survive from one launch to the next. Each test writes a save file,
 * lets one manager load it and play out a change, and then reads the result through a second
 * manager, so that the checks see what reached the file and not what was left in memory. Commands
 * to the game services are recorded on the way, to show that a change is reported once. In the
 * last results, 1 stands for a win, 2 for a loss and 0 for an empty place.
 */
#include <string>
#include <vector>

#include "match/GameState.h"
#include "match/PlayerInfo.h"
#include "shell/ShellCoreFixture.h"

namespace {

class AppLadderTest : public ShellCoreTest {
  protected:
    // Writes a save with this grade, record and last results (group 2,
    // indices 1..5) as the current slot's file.
    void writeSave(int level, int wins, int losses, const std::vector<int>& last,
                   bool matchRunning = false) {
        SaveData& save = manager_.getSaveData();
        save.setLevel(level);
        save.setWin(wins);
        save.setLose(losses);
        for (std::size_t i = 0; i < last.size(); ++i) {
            save.setAppDataInt(2, static_cast<int>(i) + 1, last[i]);
        }
        // Value (0, 4) marks an online match as running; a save loaded with 1 here is treated as
        // an abandoned match.
        save.setAppDataInt(0, 4, matchRunning ? 1 : 0);
        ASSERT_TRUE(manager_.saveSaveData());
        // Forgets the commands sent so far, so a test counts only those that follow its set-up.
        services_.clear();
    }

    // A manager as the next launch makes it: save loaded, start-up applied.
    void relaunch(AppManagerCore& app) {
        // The services are set before the save is applied, because onSaveDataLoaded can already
        // change the grade and report an achievement.
        app.setGameServices(&services_);
        ASSERT_TRUE(app.loadSaveData());
        app.onSaveDataLoaded();
    }

    static std::vector<int> lastResults(const SaveData& save) {
        std::vector<int> last;
        for (int i = 1; i <= 5; ++i) last.push_back(save.getAppDataInt(2, i));
        return last;
    }

    // The achievement ids sent so far, in order.
    std::vector<std::string> achievements() const {
        std::vector<std::string> ids;
        for (const Json::Value& command : services_.commandsNamed("unlockachivement")) {
            ids.push_back(command["value"].asString());
        }
        return ids;
    }
};

TEST_F(AppLadderTest, AnOnlineWinThatCompletesThreeWinsRaisesTheSavedGrade) {
    // Two wins and two losses are stored, so one more win makes three: grade 5 becomes 6, wins go
    // from 7 to 8, and the five results are cleared.
    writeSave(5, 7, 4, {1, 2, 1, 2, 0});
    {
        AppManagerCore app;
        relaunch(app);
        GradeLadder ladder = app.makeGradeLadder();
        PlayerInfo player1;
        player1.setPlayerInfo(app.getMyData());
        int resultInfo[5] = {};
        ladder.onlineStart();
        ladder.onlineWin(player1, resultInfo);
        EXPECT_EQ(resultInfo[2], 3) << "the result changes the grade";
        ladder.leaveWin(player1);
        ladder.matchEnd(MODE_ONLINE);
        EXPECT_EQ(player1.level, 6);
    }

    AppManagerCore next;
    relaunch(next);
    const SaveData& save = next.getSaveData();
    EXPECT_EQ(save.getLevel(), 6);
    EXPECT_EQ(save.getWin(), 8);
    EXPECT_EQ(save.getLose(), 4);
    EXPECT_EQ(lastResults(save), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(save.getAppDataInt(3, 0), 1) << "online games counted";
    EXPECT_EQ(save.getAppDataInt(0, 4), 0) << "no match running";
    EXPECT_EQ(next.getMyData().level, 6);
    EXPECT_EQ(AppManagerCore::getGamePlayCnt(), 1);

    EXPECT_EQ(achievements(),
              (std::vector<std::string>{"achievement_1_multiplay1", "achievement_5_levelup1"}));
    const auto boards = services_.commandsNamed("changeleaderboard_4");
    ASSERT_EQ(boards.size(), 1u);
    // The leaderboard gets the new total of wins, 7 + 1, not the single win.
    EXPECT_EQ(boards[0]["value"].asInt(), 8);
    EXPECT_EQ(services_.commandsNamed("changejavadata").size(), 1u);
    // The first counted game also sends one analytics event.
    ASSERT_EQ(host_.callsNamed("sendAnalytics").size(), 1u);
    EXPECT_NE(host_.callsNamed("sendAnalytics")[0].find("Play1"), std::string::npos);
}

TEST_F(AppLadderTest, AnOnlineMatchLeftRunningCountsOneLossAtTheNextStart) {
    // Two losses are stored and a match is marked as running. Loading books that match as the
    // third loss, so losses go from 4 to 5 and the grade drops from 3 to 2 before any menu is
    // built.
    writeSave(3, 10, 4, {2, 2, 0, 0, 0}, /*matchRunning=*/true);
    {
        AppManagerCore app;
        relaunch(app);
        EXPECT_EQ(app.getMyData().level, 2);
        EXPECT_EQ(app.getMyData().losses, 5);
    }
    EXPECT_EQ(achievements(), (std::vector<std::string>{"achievement_6_leveldown1"}));

    services_.clear();
    AppManagerCore next;
    relaunch(next);
    const SaveData& save = next.getSaveData();
    EXPECT_EQ(save.getLevel(), 2);
    // The first start cleared the running mark and saved, so this second start finds no match to
    // book.
    EXPECT_EQ(save.getLose(), 5) << "the loss is counted once";
    EXPECT_EQ(save.getAppDataInt(0, 4), 0);
    EXPECT_EQ(lastResults(save), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(achievements().empty());
}

TEST_F(AppLadderTest, TheMenuAppliesAPromotionLeftOnTheResultScreen) {
    // Three wins are stored but the grade is still 8, as if the app had closed before the
    // promotion was applied. Loading alone leaves it pending; onMenuBuilt raises it to 9 and
    // saves.
    writeSave(8, 3, 0, {1, 1, 1, 0, 0});
    {
        AppManagerCore app;
        relaunch(app);
        app.onMenuBuilt();
        EXPECT_EQ(app.getMyData().level, 9);
    }
    EXPECT_EQ(achievements(),
              (std::vector<std::string>{"achievement_5_levelup1", "achievement_7_level9"}));
    const auto sent = services_.commandsNamed("unlockachivement");
    ASSERT_EQ(sent.size(), 2u);
    // The second achievement carries the new grade as its subvalue.
    EXPECT_EQ(sent[1]["subvalue"].asInt(), 9);

    services_.clear();
    AppManagerCore next;
    relaunch(next);
    // The results were cleared with the promotion, so the ladder reports no pending change and
    // onMenuBuilt returns early.
    next.onMenuBuilt();
    EXPECT_EQ(next.getSaveData().getLevel(), 9);
    EXPECT_EQ(lastResults(next.getSaveData()), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(achievements().empty()) << "a change is applied once";
}

TEST_F(AppLadderTest, WithoutGameServicesTheLadderStillSaves) {
    writeSave(0, 0, 0, {1, 1, 1, 0, 0});
    AppManagerCore app;
    // No services are set on this manager: sendGameCommand logs a warning and returns false, and
    // the ladder goes on to save the step from grade 0 to 1.
    ASSERT_TRUE(app.loadSaveData());
    app.onSaveDataLoaded();
    app.onMenuBuilt();
    EXPECT_TRUE(services_.commands().empty());

    AppManagerCore next;
    ASSERT_TRUE(next.loadSaveData());
    EXPECT_EQ(next.getSaveData().getLevel(), 1);
}

}  // namespace
