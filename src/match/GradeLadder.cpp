/*
 * Moves the local player's grade up or down from match results. Five stored slots hold 0 for
 * empty, 1 for a win and 2 for a loss; three wins or three losses make a change due, and a change
 * empties the slots. An online match runs onlineStart, then onlineWin or onlineLoss, which record
 * the result, then leaveWin or leaveLoss, which apply the change. A stored in-progress flag lets
 * recordAbandonedMatch count an unfinished match as a loss.
 */
#include "match/GradeLadder.h"

#include "match/GameState.h"
#include "match/PlayerInfo.h"

// Slot i lives at index i + 1 of the group; an i outside 0..4 reads as 0, like an empty slot.
int GradeLadder::getBattleInfo(int i) const {
    if (i < 0 || i > 4) return 0;
    return m_store.getAppValue(kResultGroup, i + 1);
}

void GradeLadder::setBattleInfo(int i, int v) {
    if (i < 0 || i > 4) return;
    m_store.setAppValue(kResultGroup, i + 1, v);
}

void GradeLadder::clearkBattleInfo() {
    for (int i = 0; i < 5; ++i) setBattleInfo(i, 0);
}

int GradeLadder::getTopCounter() const {
    return m_store.getAppValue(kResultGroup, kTopCounterIndex);
}

int GradeLadder::countResults(int value) const {
    int n = 0;
    for (int i = 0; i < 5; ++i) n += getBattleInfo(i) == value ? 1 : 0;
    return n;
}

// Five slots cannot hold three wins and three losses, so isLvUp and isLvDown are never true
// together.
bool GradeLadder::isLvUp() const { return countResults(1) >= 3; }
bool GradeLadder::isLvDown() const { return countResults(2) >= 3; }

void GradeLadder::pushBackBattleInfo(int result) {
    const int grade = m_local.level;
    if (grade <= 0 && result == 2) return;
    if (grade >= kTopGrade) {
        const int counter = getTopCounter();
        int lastLoss = -1;
        for (int i = 0; i < 5; ++i) {
            if (getBattleInfo(i) == 2) lastLoss = i;
        }
        if (result == 1) {
            // At the top grade a win takes no slot: it removes the loss in the highest slot,
            // turning 2,2,0,0,0 into 2,0,0,0,0, and only without losses raises the counter, up to
            // kTopCounterMax.
            if (lastLoss >= 0) {
                setBattleInfo(lastLoss, 0);
            } else {
                m_store.setAppValue(kResultGroup, kTopCounterIndex,
                                    counter < kTopCounterMax ? counter + 1 : kTopCounterMax);
            }
            return;
        }
        // The counter absorbs losses before slots fill: with a counter of 2 and empty slots, two
        // losses bring it to 0 and the next three make a demotion due.
        if (result == 2 && counter > 0) {
            m_store.setAppValue(kResultGroup, kTopCounterIndex, counter - 1);
            return;
        }
    }
    // Takes the first empty slot, so 1,2,0,0,0 and a win give 1,2,1,0,0. With no empty slot the
    // result is dropped; five filled slots already hold three of one kind.
    for (int i = 0; i < 5; ++i) {
        if (getBattleInfo(i) == 0) {
            setBattleInfo(i, result);
            return;
        }
    }
}

void GradeLadder::levelUp() {
    m_local.level = m_local.level + 1 > kTopGrade ? kTopGrade : m_local.level + 1;
    m_store.saveLevel(m_local.level);
    // Without this the same three wins would still count and promote again on the next check.
    clearkBattleInfo();
}

void GradeLadder::levelDown() {
    m_local.level = m_local.level < 2 ? 0 : m_local.level - 1;
    m_store.saveLevel(m_local.level);
    clearkBattleInfo();
}

void GradeLadder::sendAchievement(int kind, int value) {
    if (m_reports == nullptr) return;
    switch (kind) {
        case 0:
            if (value >= 1) m_reports->reportAchievement("achievement_1_multiplay1", value);
            if (value >= 10) m_reports->reportAchievement("achievement_2_multiplay10", value);
            if (value >= 100) m_reports->reportAchievement("achievement_3_multiplay100", value);
            if (value >= 1000) m_reports->reportAchievement("achievement_4_multiplay1000", value);
            break;
        case 1:
            if (value >= 1) m_reports->reportAchievement("achievement_5_levelup1", value);
            break;
        case 2:
            if (value >= 1) m_reports->reportAchievement("achievement_6_leveldown1", value);
            break;
        case 3:
            if (value >= 9) m_reports->reportAchievement("achievement_7_level9", value);
            break;
        case 4:
            if (value >= 17) m_reports->reportAchievement("achievement_8_level17", value);
            break;
        default:
            break;
    }
}

void GradeLadder::sendLeaderBoard(int board, int value) {
    if (m_reports != nullptr && board == 3)
        m_reports->reportLeaderBoard("changeleaderboard_4", value);
}

bool GradeLadder::matchInProgress() const {
    return m_store.getAppValue(kInProgressGroup, kInProgressIndex) == 1;
}

void GradeLadder::setInProgress(bool running) {
    m_store.setAppValue(kInProgressGroup, kInProgressIndex, running ? 1 : 0);
}

void GradeLadder::onlineStart() {
    const int games = m_store.getAppValue(kOnlineGamesGroup, 0) + 1;
    m_store.setAppValue(kOnlineGamesGroup, 0, games);
    sendAchievement(0, games);
    setInProgress(true);
    m_store.save();
}

void GradeLadder::onlineWin(PlayerInfo& player1, int resultInfo[5]) {
    setInProgress(false);
    ++player1.wins;
    ++m_local.wins;
    m_store.setWin(m_local.wins);
    pushBackBattleInfo(1);
    sendLeaderBoard(3, player1.wins);
    resultInfo[0] = 0;
    resultInfo[1] = countResults(1) - 1;
    // Below the top grade this is the zero-based place of the new win: the third win gives 2, and
    // the next element becomes 3 because a promotion is due. The grade itself changes in leaveWin.
    resultInfo[2] = isLvUp() ? 3 : 4;
    resultInfo[3] = 0;
    resultInfo[4] = 0;
    m_store.save();
}

void GradeLadder::onlineLoss(PlayerInfo& player1, int resultInfo[5]) {
    setInProgress(false);
    ++player1.losses;
    ++m_local.losses;
    m_store.setLose(m_local.losses);
    pushBackBattleInfo(2);
    resultInfo[0] = 1;
    resultInfo[1] = countResults(2) - 1;
    resultInfo[2] = isLvDown() ? 3 : 4;
    resultInfo[3] = 0;
    resultInfo[4] = 0;
    m_store.save();
}

void GradeLadder::gradeUpWithReports() {
    // Must come first: the tests below look at the new grade.
    levelUp();
    sendAchievement(1, 1);
    if (m_local.level == 9) sendAchievement(3, 9);
    if (m_local.level == kTopGrade) sendAchievement(4, kTopGrade);
}

void GradeLadder::gradeDownWithReports() {
    levelDown();
    sendAchievement(2, 1);
}

void GradeLadder::copyRecordTo(PlayerInfo& player1) const {
    player1.level = m_local.level;
    player1.wins = m_local.wins;
    player1.losses = m_local.losses;
    player1.draws = m_local.draws;
}

void GradeLadder::leaveWin(PlayerInfo& player1) {
    if (isLvUp()) gradeUpWithReports();
    // Copied after the grade change so that player1 carries the new level.
    copyRecordTo(player1);
    m_store.save();
}

void GradeLadder::leaveLoss(PlayerInfo& player1) {
    if (isLvDown()) gradeDownWithReports();
    copyRecordTo(player1);
    m_store.save();
}

void GradeLadder::matchEnd(int gamemode) {
    if (gamemode == MODE_ONLINE) setInProgress(false);
    m_store.save();
    m_store.syncSavedGameData();
    if (gamemode != MODE_ONLINE && gamemode != MODE_COMPUTER) return;
    // n counts the matches before this one, so 0 means the first and 9 the tenth.
    const int n = m_store.getGamePlayCnt();
    m_store.setGamePlayCnt(n + 1);
    const char* event = nullptr;
    switch (n) {
        case 0:
            event = "Play1";
            break;
        case 2:
            event = "Play3";
            break;
        case 4:
            event = "Play5";
            break;
        case 9:
            event = "Play10";
            break;
        case 19:
            event = "Play20";
            break;
        default:
            return;
    }
    m_store.sendPlayMilestone(event);
}

void GradeLadder::applyPendingChange() {
    if (isLvUp()) gradeUpWithReports();
    // Cannot also fire after a promotion, since levelUp has emptied the slots.
    if (isLvDown()) gradeDownWithReports();
}

void GradeLadder::recordAbandonedMatch() {
    if (!matchInProgress()) return;
    // Cleared here and saved below so that the same match is charged as a loss only once.
    setInProgress(false);
    ++m_local.losses;
    m_store.setLose(m_local.losses);
    pushBackBattleInfo(2);
    if (isLvDown()) gradeDownWithReports();
    m_store.save();
}
