/*
 * Turns a player's record into ready-to-draw values for the grade panel, and maps grades and help
 * pages to places and numbers. makeGradePanelView counts the recent results first, because both
 * the marks and the top-grade gauge are built from that count. Grades are brought into 0..17
 * before they name a picture or index a table.
 */
#include "menu/GradePanel.h"

#include <algorithm>
#include <cstdio>

namespace menu {

namespace {

constexpr float kGaugeBase = 57.0f;
// A counter of 0 after losses gives 57; 5 gives 57 + 95 = 152, exactly full, and -3 gives 0,
// exactly empty.
constexpr float kGaugePerStep = 19.0f;
// The gauge picture's full width.
constexpr float kGaugeMax = 152.0f;

std::string number(int v) { return std::to_string(v); }

}  // namespace

std::string gradeImageName(int level) {
    char name[40];
    std::snprintf(name, sizeof name, "common/grade_img_%02d.webp", std::clamp(level, 0, kTopGrade));
    return name;
}

GradePanelView makeGradePanelView(const GradeRecord& r) {
    GradePanelView v;
    int recentLosses = 0;
    for (int result : r.results) {
        if (result == 1) ++v.winMarks;
        if (result == 2) ++v.lossMarks;
    }
    // Kept before the cap below: five losses show three marks but still take five steps off the
    // gauge.
    recentLosses = v.lossMarks;
    v.winMarks = std::min(v.winMarks, kMarksPerKind);
    v.lossMarks = std::min(v.lossMarks, kMarksPerKind);

    v.total = r.wins + r.losses + r.draws;
    v.totalText = number(v.total);
    v.winsText = number(r.wins);
    v.lossesText = number(r.losses);
    v.drawsText = number(r.draws);
    // Integer division drops the fraction, and the test keeps an empty record from dividing by
    // zero.
    const int rate = v.total > 0 ? r.wins * 100 / v.total : 0;
    v.winRateText = number(rate) + "%";

    const int level = std::clamp(r.level, 0, kTopGrade);
    v.gradeImage = gradeImageName(level);
    if (level > 0) v.previousImage = gradeImageName(level - 1);
    if (level <= kTopGrade - 1) v.nextImage = gradeImageName(level + 1);
    if (level == 0) {
        v.variant = GradePanelVariant::Lowest;
    } else if (level < kTopGrade) {
        v.variant = GradePanelVariant::Middle;
    } else {
        v.variant = GradePanelVariant::Top;
        const float width =
            kGaugeBase + kGaugePerStep * static_cast<float>(r.topCounter - recentLosses);
        v.gaugeWidth = std::clamp(width, 0.0f, kGaugeMax);
    }
    return v;
}

CursorPlace gradeCursorPlace(int level) {
    static constexpr float kRowA[5] = {102, 230, 353, 478, 602};
    // Stored right to left, so grade 6 takes kRowB[1] = 417, the second place from the right.
    static constexpr float kRowB[4] = {542, 417, 293, 167};
    const int l = std::clamp(level, 0, kTopGrade);
    if (l <= 4) return {kRowA[l], 133};
    if (l <= 8) return {kRowB[l - 5], 259};
    if (l <= 13) return {kRowA[l - 9], 386};
    return {kRowB[l - 14], 508};
}

int stepHelpPage(int page, int delta) { return std::clamp(page + delta, 0, kHelpPages - 1); }

}  // namespace menu
