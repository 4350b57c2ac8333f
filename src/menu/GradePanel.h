// What the menu's grade panel shows, worked out from the player's record: the
// marks of the five last results (up to three wins and three losses), the
// totals and win rate, the current, previous and next grade pictures, the
// panel variant of the grade and, at the top grade, the width of the gauge.
// Also the place of the grade cursor on the record information popup.
// Plain values; main thread.
#pragma once

#include <array>
#include <string>

namespace menu {

inline constexpr int kTopGrade = 17;
inline constexpr int kResultSlots = 5;
inline constexpr int kMarksPerKind = 3;

struct GradeRecord {
    int level = 0;
    int wins = 0;
    int losses = 0;
    int draws = 0;
    // The last results, in slot order: 0 empty, 1 win, 2 loss.
    std::array<int, kResultSlots> results{};
    // The top-grade counter (used only at grade 17).
    int topCounter = 0;
};

enum class GradePanelVariant { Lowest, Middle, Top };

struct GradePanelView {
    int winMarks = 0;   // 0..3, filled in slot order
    int lossMarks = 0;  // 0..3
    int total = 0;
    std::string totalText;
    std::string winsText;
    std::string lossesText;
    std::string drawsText;
    std::string winRateText;  // "%d%%"
    std::string gradeImage;
    std::string previousImage;  // empty at grade 0
    std::string nextImage;      // empty at grades 17 and above
    GradePanelVariant variant = GradePanelVariant::Lowest;
    // Width of the top-grade gauge picture; 0 below grade 17.
    float gaugeWidth = 0.0f;
};

// "common/grade_img_%02d.webp" with the level brought into 0..17.
std::string gradeImageName(int level);

GradePanelView makeGradePanelView(const GradeRecord& record);

struct CursorPlace {
    float x = 0.0f;
    float y = 0.0f;
};
// The grade cursor on the record information popup ("menu/gradepanel.webp"),
// rows of 5, 4, 5, 4 grades running left to right, then right to left.
CursorPlace gradeCursorPlace(int level);

// Help pages 0..8: the arrows step and stop at the ends.
inline constexpr int kHelpPages = 9;
int stepHelpPage(int page, int delta);

}  // namespace menu
