// A small skeleton for the tests: root, arm (100 right of root) and hand (50
// along the arm); a body slot on the root and a hand slot with two
// attachments; animations "wave", "idle" and "spin"; and its atlas, written
// with a 64 x 32 page to a temporary folder of this process when the files
// are wanted.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine2d/base/Image.h"

namespace e2d::testing {

inline constexpr const char* kSkeletonJson = R"({
  "skeleton": {"width": 200, "height": 100},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 100},
    {"name": "hand", "parent": "arm", "x": 50}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "hand", "color": "ff0000ff", "attachment": "fist"}
  ],
  "skins": {"default": {
    "body": {"body": {"width": 40, "height": 20}},
    "hand": {"fist": {"width": 10, "height": 10},
             "open": {"name": "palm", "width": 12, "height": 12, "rotation": 90}}
  }},
  "animations": {
    "wave": {
      "bones": {
        "arm": {
          "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
          "translate": [{"time": 0, "x": 0, "y": 0},
                        {"time": 0.5, "x": 0, "y": 20, "curve": "stepped"},
                        {"time": 1, "x": 0, "y": 40}]
        },
        "hand": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 2, "y": 3}]}
      },
      "slots": {
        "hand": {
          "color": [{"time": 0, "color": "ff0000ff"}, {"time": 1, "color": "0000ff00"}],
          "attachment": [{"time": 0.5, "name": "open"}, {"time": 0.75, "name": null}]
        }
      }
    },
    "idle": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0},
                                              {"time": 2, "x": 10, "y": 0}]}}},
    "spin": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 170},
                                          {"time": 1, "angle": -170}]}}}
  }
})";

inline constexpr const char* kAtlas =
    "\n"
    "test.png\n"
    "size: 64,32\n"
    "format: RGBA8888\n"
    "filter: Linear,Linear\n"
    "repeat: none\n"
    "body\n"
    "  rotate: false\n"
    "  xy: 0, 0\n"
    "  size: 40, 20\n"
    "  orig: 40, 20\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "fist\n"
    "  rotate: false\n"
    "  xy: 40, 0\n"
    "  size: 10, 10\n"
    "palm\n"
    "  xy: 50, 0\n"
    "  size: 12, 12\n";

// Writes test.json, test.atlas and test.png; returns the folder (with '/').
inline std::filesystem::path skeletonFolder() {
    return std::filesystem::temp_directory_path() /
           ("e2d_spine_test_" + std::to_string(::getpid()));
}

inline void removeSkeletonFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(skeletonFolder(), ignored);
}

inline std::string writeSkeletonFiles() {
    const std::filesystem::path dir = skeletonFolder();
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "test.json", std::ios::trunc) << kSkeletonJson;
    std::ofstream(dir / "test.atlas", std::ios::trunc) << kAtlas;
    Image page;
    page.width = 64;
    page.height = 32;
    page.rgba.assign(64 * 32 * 4, 255);
    if (!savePng(page, (dir / "test.png").string())) return {};
    return dir.string() + "/";
}

}  // namespace e2d::testing
