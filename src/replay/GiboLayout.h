// Where everything of the record screen sits: the list layer and the replay
// layer (both drawn 130 units lower than the design screen, y = -130), with
// positions inside the panel that holds them, frame names and z-orders.
#pragma once

#include "engine2d/base/Geometry.h"

namespace replay::layout {

using e2d::Vec2;

inline constexpr float kLayerShift = -130;

// [List layer] the board on the layer, the rest on the board.
inline constexpr Vec2 kListBoard{360, 705};
inline constexpr Vec2 kCountLabel{353, 972};
inline constexpr float kCountScale = 22.0f / 41.0f;
inline constexpr Vec2 kListTitle{353, 1018};
inline constexpr Vec2 kListClose{655, 1010};
inline constexpr Vec2 kListPanel{353, 575};
inline constexpr Vec2 kListArea{17, 20};
inline constexpr float kListWidth = 630;
inline constexpr float kListHeight = 730;
inline constexpr float kItemWidth = 630;
inline constexpr float kItemHeight = 94;
inline constexpr float kItemMargin = 8;
inline constexpr Vec2 kItemImage{315, 47};
inline constexpr Vec2 kIndexLabel{56, 50};
inline constexpr float kIndexScale = 28.0f / 41.0f;
inline constexpr Vec2 kTimeLabel{330, 50};
inline constexpr float kTimeScale = 32.0f / 41.0f;
inline constexpr Vec2 kNewMark{592, 82};
inline constexpr Vec2 kCursor{308, 47};
inline constexpr Vec2 kViewButton{178, 95};
inline constexpr Vec2 kDeleteButton{518, 95};

// [Replay layer]
inline constexpr Vec2 kBackground{360, 640};
inline constexpr Vec2 kTopPanel{360, 1220};
inline constexpr Vec2 kTitle{54, 60};
inline constexpr Vec2 kFrame{360, 60};
// The record's number and date inside the frame (the title picture takes
// the panel's left end).
inline constexpr Vec2 kRecordNumber{150, 60};
inline constexpr Vec2 kDateLabel{370, 60};
inline constexpr Vec2 kPauseButton{670, 60};
inline constexpr float kControlY = 205;
inline constexpr float kFirstX = 70;
inline constexpr float kPrevX = 205;
inline constexpr float kAutoX = 360;
inline constexpr float kNextX = 515;
inline constexpr float kLastX = 650;
inline constexpr Vec2 kPassBox{360, 705};
inline constexpr Vec2 kPassText{360, 50};
// The two captured-piece panels, side by side in the strip above the top
// panel (the top player's on the left), at a smaller scale than in play.
inline constexpr Vec2 kTopCaptures{8, 1290};
inline constexpr Vec2 kBottomCaptures{362, 1290};
inline constexpr float kCaptureScale = 0.7f;

// [Replay pause layer]
inline constexpr Vec2 kPausePanel{353, 360};
inline constexpr Vec2 kPauseEffect{148, 505};
inline constexpr Vec2 kPauseMusic{372, 505};
inline constexpr Vec2 kPauseList{262, 370};
inline constexpr Vec2 kPauseExit{262, 235};
inline constexpr Vec2 kPauseResume{262, 100};

// [Popups] 584 x 413
inline constexpr float kPopupWidth = 584;
inline constexpr float kPopupHeight = 413;
inline constexpr int kModalZ = 1000;

// Replay timing.
inline constexpr float kAutoStepSeconds = 1.0f;
inline constexpr float kMoveTimeout = 1.5f;
inline constexpr float kPassSeconds = 0.5f;

}  // namespace replay::layout
