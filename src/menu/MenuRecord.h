// What the main menu changes in the player's saved data, apart from the
// screen: the starting grade of the first visit, the record reset, the skin,
// the daily log-in count, the gift notice, the review prompt's decision and
// the rewards that arrived while the menu was away. Each call writes the
// save data when it changes it, so nothing is lost if the app is killed on
// the menu.
//
// Plain functions over the application manager's screenless part; main thread.
#pragma once

#include <cstdint>

#include "menu/GradePanel.h"

class AppManagerCore;

namespace menu {

// Save-data app values the menu owns (group, index).
inline constexpr int kAppGroup = 0;
inline constexpr int kStartingGradeChosenIndex = 2;  // 0 not yet, 1 chosen
inline constexpr int kSkinIndex = 5;                 // 0..5
inline constexpr int kCounterGroup = 2;
inline constexpr int kGradeCounterIndex = 6;
// The two grades the first visit offers.
inline constexpr int kStartingGrades[2] = {0, 4};

// The grade panel's input from the save data.
GradeRecord gradeRecordOf(const AppManagerCore& app);

bool startingGradeChosen(const AppManagerCore& app);
// My grade and the saved grade become `grade`; chosen := 1, counter := 0; saved.
void chooseStartingGrade(AppManagerCore& app, int grade);

// Clears the last results; wins, losses, draws and grade := 0 in the save data
// and in my player data; the starting grade is to be chosen again; saved.
void resetRecord(AppManagerCore& app);

// The stored skin, brought into 0..5.
int storedSkin(const AppManagerCore& app);
void storeSkin(AppManagerCore& app, int skin);

// The first menu of a process on a new log-in day: the slot directory's day
// count + 1; with k = the old count mod 28, the 28-day tables are cleared when
// k is 0, and day k is marked. Writes the slot directory.
void countLoginDay(AppManagerCore& app);

// A notice gift waits in slot 0 or 1.
bool giftWaiting(const AppManagerCore& app);
// Takes the waiting gift: slot 0's amount goes into the gold and both slots
// are emptied (so the notice is shown once); saved. Returns the amount.
std::int64_t takeGift(AppManagerCore& app);

// Rewards for videos watched while no screen listened (`amount`, as the
// application's services hand them over) go into the gold; saved when there
// were any. Returns the amount.
int collectPendingRewards(AppManagerCore& app, int amount);

// The review prompt's decision, once per menu when the starting grade is
// chosen and no gift waits: true when the prompt is to be shown, after the
// settings and save data it changes were written (and the cloud copy sent).
bool takeReviewPrompt(AppManagerCore& app);
// The prompt's "review" button: the flags that stop further prompts.
void acceptReview(AppManagerCore& app);

}  // namespace menu
