// Test fixtures for the play and replay screens under the headless engine
// (ui/ScreenTestSupport.h), with the containers of the play screen at their
// asset sizes. Tests only.
#pragma once

#include <string>
#include <vector>

#include "ui/ScreenTestSupport.h"

namespace playtest {

using screentest::allFrameNames;
using screentest::FrameSize;
using screentest::inventoryLines;

// Frames whose size places their children on the play and replay screens.
inline const std::vector<FrameSize> kContainerSizes = {
    {"gameui/board.webp", 712, 866},
    {"gameui/ingame_textbox.webp", 720, 136},
    {"gameui/ingame_panel.webp", 720, 130},
    {"gameui/ingame_time_gauge0.webp", 700, 16},
    {"nopolygon/ingame_time_gauge1.webp", 700, 16},
    {"nopolygon/popup_panel.webp", 584, 413},
    {"bg/pause_panel1.webp", 524, 470},
    {"gameui/result_img_panel1.webp", 700, 380},
    {"gameui/result_img_onlinebattle_panel.webp", 700, 640},
    {"menu/select_img_panel.webp", 690, 330},
};

inline void registerFakeFrames() { screentest::registerFakeFrames(kContainerSizes); }

class ScreenTest : public screentest::ScreenTest {
  protected:
    ScreenTest() : screentest::ScreenTest(kContainerSizes) {}
};

}  // namespace playtest
