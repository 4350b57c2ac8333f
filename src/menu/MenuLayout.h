// Where everything of the main menu sits: positions on the 720 x 1280 design
// screen (y up) or inside the panel that holds them, frame names and
// z-orders, in one place so the screen can be checked against a screenshot.
#pragma once

#include "engine2d/base/Geometry.h"

namespace menu::layout {

using e2d::Vec2;

// [Main screen]
inline constexpr Vec2 kCentre{360, 640};
inline constexpr Vec2 kOnlineButton{360, 590};
inline constexpr Vec2 kComputerButton{360, 340};
inline constexpr Vec2 kTwoPlayerButton{200, 175};
inline constexpr Vec2 kRecordsButton{520, 175};
inline constexpr Vec2 kInfoButton{574, 665};
// Below the top bar, whose buttons they would otherwise overlap.
inline constexpr Vec2 kExitButton{678, 1145};
inline constexpr Vec2 kSkinButton{50, 1145};
// The top bar: a strip across the top, buttons at y 37 inside it.
inline constexpr float kTopBarY = 1280 - 74;
inline constexpr float kTopButtonY = 37;
inline constexpr float kTopGoogleX = 36;
inline constexpr float kTopAchieveX = 166;
inline constexpr float kTopLeaderX = 295;
inline constexpr float kTopShareX = 426;
inline constexpr float kTopMoreX = 558;
inline constexpr float kTopOptionX = 685;

// [Grade panel] centred above the online button.
inline constexpr float kGradeY = 930;
inline constexpr Vec2 kGradeCurrent{360, kGradeY};
inline constexpr Vec2 kGradePrevious{122, kGradeY};
inline constexpr Vec2 kGradeNext{598, kGradeY};
inline constexpr float kSideGradeScale = 0.75f;
inline constexpr float kLossMarkX[3] = {256, 228, 200};
inline constexpr float kWinMarkX[3] = {464, 492, 520};
inline constexpr float kMarkY = kGradeY;
inline constexpr Vec2 kGauge{360, kGradeY - 95};
inline constexpr float kStatsY = 760;
inline constexpr float kStatX[5] = {88, 224, 360, 496, 632};

// [Popups] shared
inline constexpr int kPopupZ = 50;
inline constexpr int kBackdropZ = 40;
inline constexpr int kSlideBackdropZ = 60;
inline constexpr int kSlideZ = 70;

// [Vs-computer set-up] the board, then panels on it and buttons in them.
inline constexpr Vec2 kComputerBoard{360, 640};
inline constexpr Vec2 kComputerTitle{353, 1223};
inline constexpr Vec2 kComputerClose{660, 1213};
inline constexpr Vec2 kHandicapPanel{353, 1065};
inline constexpr Vec2 kEvenButton{170, 80};
inline constexpr Vec2 kHandicapButton{495, 80};
inline constexpr Vec2 kLevelPanel{353, 860};
inline constexpr float kLevelX[6] = {63, 171, 279, 387, 495, 603};
inline constexpr float kLevelY = 63;
// The master strength's button on the board, between the level and the
// colour panels: the wooden panel made small, with its name on it.
inline constexpr Vec2 kMasterButton{353, 765};
inline constexpr float kMasterScaleX = 0.42f;
inline constexpr float kMasterScaleY = 0.44f;
inline constexpr float kMasterFontSize = 30;
inline constexpr Vec2 kColourPanel{353, 655};
inline constexpr Vec2 kChoButton{170, 80};
inline constexpr Vec2 kHanButton{495, 80};
inline constexpr Vec2 kArrangementPanel{353, 360};
inline constexpr Vec2 kArrangementButtons[4] = {{170, 222}, {490, 222}, {170, 82}, {490, 82}};
inline constexpr Vec2 kStartButton{353, 95};

// [Two-player set-up]
inline constexpr Vec2 kTwoPlayerBoard{360, 705};
inline constexpr Vec2 kTwoPlayerTitle{353, 1008};
inline constexpr Vec2 kTwoPlayerClose{660, 998};
inline constexpr Vec2 kHanArrangementPanel{353, 768};
inline constexpr Vec2 kChoArrangementPanel{353, 360};
// The side's emblem above the left end of its panel, clear of the buttons and
// the popup's title.
inline constexpr Vec2 kPanelTitle{60, 332};
inline constexpr float kPanelTitleScale = 0.75f;

// [Record information, help, skin, starting grade]
inline constexpr Vec2 kRecordInfoPanel{360, 640};
// In the panel's top-right corner (the panel is 704 x 640).
inline constexpr Vec2 kRecordInfoClose{660, 596};
inline constexpr Vec2 kHelpBoard{360, 705};
inline constexpr Vec2 kHelpPage{360, 705};
inline constexpr Vec2 kHelpPrevArrow{260, 13};
inline constexpr Vec2 kHelpNextArrow{440, 13};
inline constexpr Vec2 kHelpClose{660, 1045};
inline constexpr Vec2 kSkinPanel{360, 640};
inline constexpr Vec2 kSkinButtons[6] = {{125, 350}, {345, 350}, {565, 350},
                                         {125, 180}, {345, 180}, {565, 180}};
inline constexpr Vec2 kSkinClose{645, 515};
inline constexpr Vec2 kStartGradePanel{360, 640};
inline constexpr Vec2 kStartGradeText{292, 300};
inline constexpr Vec2 kStartGradeButtons[2] = {{172, 150}, {412, 150}};

// [Slides] x of the slide node when hidden and shown, at y 75.
inline constexpr float kSlideY = 75;
inline constexpr float kOptionsHiddenX = 720;
inline constexpr float kOptionsShownX = 198;
inline constexpr float kServicesHiddenX = -522;
inline constexpr float kServicesShownX = 0;
inline constexpr float kSlideWidth = 522;
inline constexpr float kSlideHeight = 1160;
inline constexpr float kSlideSeconds = 0.25f;
inline constexpr Vec2 kOptionsClose{486, 1120};
inline constexpr Vec2 kEffectSwitch{145, 1010};
inline constexpr Vec2 kMusicSwitch{375, 1010};
inline constexpr Vec2 kLinkButton{261, 860};
inline constexpr Vec2 kReviewButton{261, 710};
inline constexpr Vec2 kSupportButton{261, 570};
inline constexpr Vec2 kShareButton{261, 420};
// The consent button shares the top row with the slide's close button.
inline constexpr Vec2 kConsentButton{200, 1120};
inline constexpr float kConsentScale = 0.7f;
// The language button, between the consent button and the close button.
inline constexpr Vec2 kLanguageButton{400, 1120};
// The language popup: on the help board, the title at the top, the sixteen
// languages in two columns of eight, the close button at the top right.
inline constexpr Vec2 kLanguageBoard{360, 640};
inline constexpr Vec2 kLanguageTitle{360, 1095};
inline constexpr Vec2 kLanguageClose{665, 1130};
inline constexpr float kLanguageColumnX[2] = {200, 520};
inline constexpr float kLanguageTopRowY = 985;
inline constexpr float kLanguageRowStep = 102;
inline constexpr Vec2 kGuideButton{261, 270};
inline constexpr Vec2 kResetButton{261, 120};
inline constexpr Vec2 kVersionLabel{31, 31};
inline constexpr Vec2 kSoundSourceLabel{490, 31};
inline constexpr Vec2 kServicesAchieve{261, 1010};
inline constexpr Vec2 kServicesLeader{261, 860};
inline constexpr Vec2 kServicesSign{261, 120};
inline constexpr Vec2 kServicesClose{36, 1120};

// [Message popups] 584 x 413, positions in the panel.
inline constexpr float kPopupWidth = 584;
inline constexpr float kPopupHeight = 413;
inline constexpr int kModalZ = 1000;
inline constexpr Vec2 kPopupText{292, 250};
inline constexpr Vec2 kPopupYes{438, 107};
inline constexpr Vec2 kPopupNo{146, 107};
inline constexpr Vec2 kPopupMoreGames{292, 335};
inline constexpr Vec2 kGiftPlate{292, 330};
inline constexpr Vec2 kGiftYes{292, 90};
// The consent popup (640 x 640).
inline constexpr float kConsentWidth = 640;
inline constexpr float kConsentHeight = 640;
inline constexpr Vec2 kConsentTitle{320, 565};
inline constexpr Vec2 kConsentText{320, 380};
inline constexpr Vec2 kConsentLearnMore{320, 215};
inline constexpr Vec2 kConsentAgree{475, 95};
inline constexpr Vec2 kConsentDisagree{165, 95};

}  // namespace menu::layout
