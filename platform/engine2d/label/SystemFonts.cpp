/*
 * Chooses the font files for a language folder: one primary font and an ordered list of fallbacks
 * for characters it lacks. The choice is a pure function of the folder name and of paths fixed at
 * build time, and it does not check that the files exist. Applying it hands the primary to the
 * labels and the fallbacks to the font cache, so both come from the same choice.
 */
#include "engine2d/label/SystemFonts.h"

#include <algorithm>

#include "engine2d/label/Label.h"
#include "engine2d/label/TtfFont.h"

#ifndef E2D_SYSTEM_FONT_FILE
#define E2D_SYSTEM_FONT_FILE "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"
#endif
#ifndef E2D_NOTO_FONT_DIR
#define E2D_NOTO_FONT_DIR "/usr/share/fonts/truetype/noto"
#endif
#ifndef E2D_NOTO_CJK_FILE
#define E2D_NOTO_CJK_FILE "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
#endif

namespace e2d {
namespace {

std::string noto(const char* name) { return std::string(E2D_NOTO_FONT_DIR) + "/" + name; }

// Faces of NotoSansCJK-Regular.ttc: 0 Japanese, 1 Korean, 2 simplified
// Chinese, 3 traditional Chinese.
std::string cjk(int face) { return std::string(E2D_NOTO_CJK_FILE) + "#" + std::to_string(face); }

}  // namespace

SystemFontChain systemFontsFor(std::string_view folder) {
    const std::string hangul = E2D_SYSTEM_FONT_FILE;
    const std::string latin = noto("NotoSans-Regular.ttf");
    const std::string thai = noto("NotoSansThai-Regular.ttf");
    const std::string devanagari = noto("NotoSansDevanagari-Regular.ttf");
    int cjkFace = 0;
    std::string primary = latin;
    if (folder == "kor" || folder == "en") {
        primary = hangul;
        // Both folders share the Hangul primary, but "en" keeps face 0 as its CJK fallback.
        cjkFace = folder == "kor" ? 1 : 0;
    } else if (folder == "ja") {
        primary = cjk(0);
    } else if (folder == "zh_cn") {
        // Matches the primary's face, so the loop below skips it instead of adding the Japanese
        // face as a fallback.
        cjkFace = 2;
        primary = cjk(2);
    } else if (folder == "zh_tw") {
        cjkFace = 3;
        primary = cjk(3);
    } else if (folder == "th") {
        primary = thai;
    } else if (folder == "hi") {
        primary = devanagari;
    }
    SystemFontChain chain{primary, {}};
    // List order is fallback order, with CJK last. The primary and repeated paths are left out:
    // "kor" gives Latin, Thai, Devanagari and CJK face 1, while an unknown folder has Latin as
    // primary and ends with face 0.
    for (const std::string& file : {latin, hangul, thai, devanagari, cjk(cjkFace)}) {
        if (file != primary && std::find(chain.fallbacks.begin(), chain.fallbacks.end(), file) ==
                                   chain.fallbacks.end()) {
            chain.fallbacks.push_back(file);
        }
    }
    return chain;
}

void useSystemFontsFor(std::string_view folder) {
    SystemFontChain chain = systemFontsFor(folder);
    Label::setSystemFontFile(chain.primary);
    TtfFontCache::getInstance().setFallbacks(std::move(chain.fallbacks));
}

}  // namespace e2d
