// The system-font labels' faces for each language: the first face made for
// the language's script, then a fallback chain that covers every script the
// game shows (Hangul, Latin with its accents, Cyrillic, Vietnamese, Thai,
// Devanagari, kana and Chinese characters), so a name or a text in another
// language is still drawn. The fallback faces open only when a text needs
// them (label/TtfFont.h).
//
// Font files are the Debian packages' (fonts-nanum, fonts-noto-core,
// fonts-noto-cjk), set at build time. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace e2d {

struct SystemFontChain {
    std::string primary;
    std::vector<std::string> fallbacks;
};

// For a language folder name ("kor", "en", "ja", "zh_cn", "zh_tw", "th",
// "hi", ...); any other name gets the Latin chain. Collections name their
// face as "file.ttc#N": Chinese characters are drawn in the Japanese,
// Korean, simplified or traditional forms the language reads.
SystemFontChain systemFontsFor(std::string_view languageFolder);

// Makes the chain of the language the system font of every label made from
// now on (labels already made keep theirs).
void useSystemFontsFor(std::string_view languageFolder);

}  // namespace e2d
