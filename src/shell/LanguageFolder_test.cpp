/*
 * Checks how a language code becomes a resource folder, and the two tables built around that
 * mapping. The first suite pins single code and folder pairs. The later tests walk the language
 * choices and the resource directories by index and send language codes back through
 * languageFolderFor, so the tables and the mapping cannot drift apart. Nothing is set up
 * beforehand: each test only calls lookup functions.
 */
#include "shell/LanguageFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct LanguageCase {
    const char* code;
    const char* folder;
};

class LanguageFolderTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageFolderTest, PicksTheFolderOfTheFirstMatchingPrefix) {
    EXPECT_EQ(janggi::shell::languageFolderFor(GetParam().code), GetParam().folder)
        << GetParam().code;
}

// The rows cover letter case ("KO_kr"), both separators ("zh_TW", "zh-TW"), and two codes sharing
// one folder ("in" and "id"). The Taiwan, Hong Kong and Hant forms have to win over plain "zh",
// which is a prefix of them too. An unlisted code ("nl"), one cut short ("k") and an empty one end
// at English.
INSTANTIATE_TEST_SUITE_P(
    Codes, LanguageFolderTest,
    ::testing::Values(
        LanguageCase{"ko", "gfx/game/kor"}, LanguageCase{"KO_kr", "gfx/game/kor"},
        LanguageCase{"ja", "gfx/game/ja"}, LanguageCase{"zh", "gfx/game/zh_cn"},
        LanguageCase{"zh-hans", "gfx/game/zh_cn"}, LanguageCase{"zh_CN", "gfx/game/zh_cn"},
        LanguageCase{"zh_TW", "gfx/game/zh_tw"}, LanguageCase{"zh_hk", "gfx/game/zh_tw"},
        LanguageCase{"zh-Hant", "gfx/game/zh_tw"}, LanguageCase{"zh-hk", "gfx/game/zh_tw"},
        LanguageCase{"zh-TW", "gfx/game/zh_tw"}, LanguageCase{"ZH_tw", "gfx/game/zh_tw"},
        LanguageCase{"JA", "gfx/game/ja"}, LanguageCase{"Th_TH", "gfx/game/th"},
        LanguageCase{"es", "gfx/game/es"}, LanguageCase{"ru", "gfx/game/ru"},
        LanguageCase{"pt_BR", "gfx/game/pt"}, LanguageCase{"de", "gfx/game/de"},
        LanguageCase{"fr", "gfx/game/fr"}, LanguageCase{"it", "gfx/game/it"},
        LanguageCase{"th", "gfx/game/th"}, LanguageCase{"in", "gfx/game/in"},
        LanguageCase{"id", "gfx/game/in"}, LanguageCase{"vi", "gfx/game/vi"},
        LanguageCase{"hi", "gfx/game/hi"}, LanguageCase{"tr", "gfx/game/tr"},
        LanguageCase{"nl", "gfx/game/en"}, LanguageCase{"en_US", "gfx/game/en"},
        LanguageCase{"k", "gfx/game/en"}, LanguageCase{"", "gfx/game/en"}));

TEST(KoreanLanguageTest, AnyLetterCaseOfKoreanCodesIsKorean) {
    for (const char* code : {"ko", "KO", "Ko_KR", "ko-kr", "kO"}) {
        EXPECT_TRUE(janggi::shell::isKoreanLanguage(code)) << code;
    }
    // "kr" is the country, not the language, and "k" is too short to match, so neither may count
    // as Korean.
    for (const char* code : {"", "k", "en", "ja", "kr", "zh_TW"}) {
        EXPECT_FALSE(janggi::shell::isKoreanLanguage(code)) << code;
    }
}

TEST(LanguageChoiceTest, SixteenChoicesEachSelectingItsOwnFolder) {
    std::set<std::string> folders;
    for (int i = 0; i < janggi::shell::kLanguageChoiceCount; ++i) {
        const auto& choice = janggi::shell::languageChoice(i);
        const std::string folder = janggi::shell::languageFolderFor(choice.code);
        EXPECT_EQ(janggi::shell::languageFolderName(folder), choice.folder) << choice.code;
        // The way back from code to index must give the same entry, or the options would mark a
        // different language than the one chosen.
        EXPECT_EQ(janggi::shell::languageChoiceIndexFor(choice.code), i) << choice.code;
        folders.insert(folder);
    }
    // The set drops duplicates, so two choices sharing a folder would leave fewer than 16.
    EXPECT_EQ(folders.size(), 16u);
    EXPECT_EQ(janggi::shell::languageChoiceIndexFor("nl"),
              janggi::shell::languageChoiceIndexFor("en"));
}

TEST(SizeClassTest, EveryFrameHeightUsesTheSmallFolder) {
    // 1280 and 1281 lie on either side of the 1280 height in the resource directories; crossing it
    // must not change the folder.
    for (float height : {320.0f, 896.0f, 1280.0f, 1281.0f, 2560.0f}) {
        EXPECT_EQ(janggi::shell::sizeClassFolderFor(height), "gfx/game/small") << height;
    }
}

TEST(ResourceDirectoryTest, ThreeSizeClassesThenEveryLanguageFolderOnce) {
    std::set<std::string> languages;
    for (int i = 0; i < janggi::shell::kResourceDirectoryCount; ++i) {
        const auto& entry = janggi::shell::resourceDirectory(i);
        EXPECT_EQ(entry.width, 720.0f);
        EXPECT_EQ(entry.height, 1280.0f);
        // Entry 0 is also the one switchLanguage puts first on the search path.
        if (i < 3) {
            EXPECT_STREQ(entry.directory, "gfx/game/small");
        } else {
            languages.insert(entry.directory);
        }
    }
    EXPECT_EQ(languages.size(), 16u);
    for (const char* code : {"ko", "ja", "zh_TW", "zh", "es", "ru", "pt", "de", "fr", "it", "th",
                             "id", "vi", "hi", "tr", "en"}) {
        EXPECT_EQ(languages.count(janggi::shell::languageFolderFor(code)), 1u) << code;
    }
}

}  // namespace
