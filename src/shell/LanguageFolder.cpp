/*
 * Maps a language code to an asset folder by testing prefixes in a fixed order, with English as
 * the last resort. The Korean check and the lookup of a player's choice both build on that
 * mapping, so they cannot disagree with the folder actually chosen. Two tables hold the rest: the
 * directory records and the choices in display order.
 */
#include "shell/LanguageFolder.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace janggi::shell {
namespace {

// The order matters: sizeClassFolderFor reads records 0 to 2 as small, medium and large. The
// language records follow in another order than kChoices, so an index into one table does not fit
// the other.
constexpr std::array<ResourceDirectory, kResourceDirectoryCount> kDirectories{{
    {720, 1280, "gfx/game/small"}, {720, 1280, "gfx/game/small"}, {720, 1280, "gfx/game/small"},
    {720, 1280, "gfx/game/de"},    {720, 1280, "gfx/game/en"},    {720, 1280, "gfx/game/es"},
    {720, 1280, "gfx/game/fr"},    {720, 1280, "gfx/game/it"},    {720, 1280, "gfx/game/ja"},
    {720, 1280, "gfx/game/kor"},   {720, 1280, "gfx/game/pt"},    {720, 1280, "gfx/game/ru"},
    {720, 1280, "gfx/game/tr"},    {720, 1280, "gfx/game/zh_tw"}, {720, 1280, "gfx/game/hi"},
    {720, 1280, "gfx/game/in"},    {720, 1280, "gfx/game/th"},    {720, 1280, "gfx/game/vi"},
    {720, 1280, "gfx/game/zh_cn"},
}};

// True when `text` starts with `prefix`, ignoring letter case.
bool startsWith(std::string_view text, std::string_view prefix) {
    // A shorter text cannot match, and returning here also keeps the loop inside it.
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char may
        // hold for non-ASCII bytes.
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(prefix[i]);
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

// Several prefixes may share a folder, as "in" and "id", the old and new codes for Indonesian, do.
struct PrefixFolder {
    const char* prefix;
    const char* folder;
};

// Two-letter prefixes tried after Korean, Japanese and Chinese.
constexpr std::array<PrefixFolder, 12> kTwoLetter{{
    {"es", "gfx/game/es"},
    {"ru", "gfx/game/ru"},
    {"pt", "gfx/game/pt"},
    {"de", "gfx/game/de"},
    {"fr", "gfx/game/fr"},
    {"it", "gfx/game/it"},
    {"th", "gfx/game/th"},
    {"in", "gfx/game/in"},
    {"id", "gfx/game/in"},
    {"vi", "gfx/game/vi"},
    {"hi", "gfx/game/hi"},
    {"tr", "gfx/game/tr"},
}};

}  // namespace

std::string languageFolderFor(std::string_view language) {
    if (startsWith(language, "ko")) return "gfx/game/kor";
    if (startsWith(language, "ja")) return "gfx/game/ja";
    // Chinese needs more than two letters: "zh_HK" and "zh-Hant-TW" give zh_tw, while a bare "zh"
    // or "zh-Hans" gives zh_cn.
    if (startsWith(language, "zh")) {
        if (startsWith(language, "zh_CN")) return "gfx/game/zh_cn";
        // "zh-TW" is how command lines and web pages write "zh_TW".
        if (startsWith(language, "zh_TW") || startsWith(language, "zh_HK") ||
            startsWith(language, "zh-hant") || startsWith(language, "zh-hk") ||
            startsWith(language, "zh-tw")) {
            return "gfx/game/zh_tw";
        }
        return "gfx/game/zh_cn";
    }
    for (const PrefixFolder& entry : kTwoLetter) {
        // Only the start is compared, so "pt_BR" gives the pt folder.
        if (startsWith(language, entry.prefix)) return entry.folder;
    }
    // Unlisted languages and an empty code end here.
    return "gfx/game/en";
}

// For "gfx/game/kor" the last slash is at 8 and the name starts at 9; text without a slash comes
// back whole. The result is a view into the argument, so the caller must keep that text alive.
std::string_view languageFolderName(std::string_view folder) {
    const std::size_t slash = folder.rfind('/');
    return slash == std::string_view::npos ? folder : folder.substr(slash + 1);
}

bool isKoreanLanguage(std::string_view language) {
    return languageFolderFor(language) == "gfx/game/kor";
}

namespace {

// Each code must lead languageFolderFor to the folder beside it, or a choice would load another
// language. The folder "in" is therefore paired with "id", which maps back to it.
constexpr std::array<LanguageChoice, kLanguageChoiceCount> kChoices{{
    {"kor", "ko"},
    {"en", "en"},
    {"ja", "ja"},
    {"zh_cn", "zh_CN"},
    {"zh_tw", "zh_TW"},
    {"de", "de"},
    {"es", "es"},
    {"fr", "fr"},
    {"it", "it"},
    {"pt", "pt"},
    {"ru", "ru"},
    {"tr", "tr"},
    {"in", "id"},
    {"vi", "vi"},
    {"th", "th"},
    {"hi", "hi"},
}};

}  // namespace

const LanguageChoice& languageChoice(int index) {
    // An index out of range gives the nearest end: -1 the first entry, 99 the last.
    return kChoices[static_cast<std::size_t>(std::clamp(index, 0, kLanguageChoiceCount - 1))];
}

int languageChoiceIndexFor(std::string_view language) {
    // Held in a local because languageFolderName returns a view into it; a temporary would be gone
    // before the loop.
    const std::string folder = languageFolderFor(language);
    for (int i = 0; i < kLanguageChoiceCount; ++i) {
        if (languageFolderName(folder) == kChoices[static_cast<std::size_t>(i)].folder) return i;
    }
    // Entry 1 is English, the same default as languageFolderFor, so this number must follow if the
    // choices are reordered.
    return 1;
}

std::string sizeClassFolderFor(float frameHeight) {
    const ResourceDirectory& small = kDirectories[0];
    const ResourceDirectory& medium = kDirectories[1];
    const ResourceDirectory& large = kDirectories[2];
    // The comparisons are strict: a height of exactly 1280 gives the small record and 1281 the
    // large one.
    if (frameHeight > medium.height) return large.directory;
    if (frameHeight > small.height) return medium.directory;
    return small.directory;
}

// The index must be from 0 to 18; unlike languageChoice, this lookup does not clamp it.
const ResourceDirectory& resourceDirectory(int index) {
    return kDirectories[static_cast<std::size_t>(index)];
}

}  // namespace janggi::shell
