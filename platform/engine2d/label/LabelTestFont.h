// A small bitmap font written to a temporary folder for the label tests:
// "A" and "B" 8 x 16 and "가" 16 x 16, solid white on a 64 x 32 page, line
// height 20, and the pair "AB" kerned by -2.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine2d/base/Image.h"

namespace e2d::testing {

inline std::filesystem::path testFontFolder() {
    return std::filesystem::temp_directory_path() /
           ("e2d_label_test_font_" + std::to_string(::getpid()));
}

inline void removeTestFont() {
    std::error_code ignored;
    std::filesystem::remove_all(testFontFolder(), ignored);
}

inline std::string writeTestFont() {
    const std::filesystem::path dir = testFontFolder();
    std::filesystem::create_directories(dir);
    Image page;
    page.width = 64;
    page.height = 32;
    page.rgba.assign(64 * 32 * 4, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            for (int k = 0; k < 4; ++k) {
                page.rgba[(static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4 +
                          static_cast<std::size_t>(k)] = 255;
            }
        }
    }
    if (!savePng(page, (dir / "test.png").string())) return {};
    std::ofstream fnt(dir / "test.fnt", std::ios::trunc);
    fnt << "info face=\"Test\" size=16\n"
           "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1 packed=0\n"
           "page id=0 file=\"test.png\"\n"
           "chars count=3\n"
           "char id=65 x=0 y=0 width=8 height=16 xoffset=0 yoffset=2 xadvance=10 page=0\n"
           "char id=66 x=8 y=0 width=8 height=16 xoffset=0 yoffset=2 xadvance=10 page=0\n"
           "char id=44032 x=16 y=0 width=16 height=16 xoffset=0 yoffset=2 xadvance=18 page=0\n"
           "kernings count=1\n"
           "kerning first=65 second=66 amount=-2\n";
    fnt.close();
    return (dir / "test.fnt").string();
}

}  // namespace e2d::testing
