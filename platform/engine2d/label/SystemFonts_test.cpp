// The system font's fallback chain and shaping, with the Debian font files:
// texts in scripts the first face lacks are drawn by a fallback face that is
// opened only then; Thai marks stack on their consonant and Devanagari
// conjuncts join (HarfBuzz through SDL2_ttf); each language gets the face
// of its own script first.
#include "engine2d/label/SystemFonts.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine2d/label/Label.h"
#include "engine2d/label/TtfFont.h"
#include "engine2d/label/Utf8.h"
#include "engine2d/scene/EngineTestSupport.h"

namespace e2d {
namespace {

bool fileExists(const std::string& spec) {
    return std::ifstream(spec.substr(0, spec.rfind(".tt") + 4)).good();
}

class SystemFontsTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        const SystemFontChain chain = systemFontsFor("en");
        for (const std::string& file : chain.fallbacks) {
            if (!fileExists(file)) GTEST_SKIP() << file << " is not installed";
        }
        TtfFontCache::getInstance().purge();
        useSystemFontsFor("en");
    }
    void TearDown() override {
        TtfFontCache::getInstance().purge();
        TtfFontCache::getInstance().setFallbacks({});
        Label::setSystemFontFile(E2D_SYSTEM_FONT_FILE);
        testing::EngineTest::TearDown();
    }
    static int coveredPixels(const Label* label) {
        const Texture2D* texture = label->getRenderedTexture();
        if (texture == nullptr) return 0;
        int count = 0;
        const Image& pixels = texture->pixels();
        for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) count += pixels.rgba[i] > 128;
        return count;
    }
    // Rows of the rendered texture (from the top) holding any ink.
    static std::pair<int, int> inkRows(const Label* label) {
        const Image& p = label->getRenderedTexture()->pixels();
        int first = -1;
        int last = -1;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                if (p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3] > 64) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
            }
        }
        return {first, last};
    }
};

TEST_F(SystemFontsTest, EachLanguageStartsWithTheFaceOfItsScript) {
    struct Case {
        const char* folder;
        const char* primaryPart;
    };
    for (const Case& c : {Case{"kor", "Nanum"}, Case{"en", "Nanum"}, Case{"ru", "NotoSans-"},
                          Case{"vi", "NotoSans-"}, Case{"th", "Thai"}, Case{"hi", "Devanagari"},
                          Case{"ja", "CJK-Regular.ttc#0"}, Case{"zh_cn", "CJK-Regular.ttc#2"},
                          Case{"zh_tw", "CJK-Regular.ttc#3"}, Case{"xx", "NotoSans-"}}) {
        const SystemFontChain chain = systemFontsFor(c.folder);
        EXPECT_NE(chain.primary.find(c.primaryPart), std::string::npos) << c.folder;
        // Every other script is still covered, and nothing twice.
        EXPECT_EQ(chain.fallbacks.size(), 4u) << c.folder;
        for (const std::string& f : chain.fallbacks) EXPECT_NE(f, chain.primary) << c.folder;
    }
}

TEST_F(SystemFontsTest, FallbackFacesOpenOnlyForTextsThatNeedThem) {
    const TtfFont* font = TtfFontCache::getInstance().font(Label::getSystemFontFile(), 28);
    ASSERT_NE(font, nullptr);
    Label* english = Label::createWithSystemFont("Janggi 2 players", "", 28);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(font->openFaceCount(), 1) << "an English text needs no other face";

    Label* japanese = Label::createWithSystemFont("対局", "", 28);
    ASSERT_NE(japanese, nullptr);
    EXPECT_GT(coveredPixels(japanese), 150) << "kanji drawn by the CJK face, not as blanks";
    EXPECT_GE(font->openFaceCount(), 2);
    EXPECT_GT(japanese->getContentSize().width, 50.0f);
}

TEST_F(SystemFontsTest, LinesSplitIntoRunsOfOneFaceAndScript) {
    const TtfFont* font = TtfFontCache::getInstance().font(Label::getSystemFontFile(), 28);
    ASSERT_NE(font, nullptr);
    const std::u32string text = utf8ToUtf32("Cho ที่นี่ 2 नमस्ते 日本");
    const std::vector<TtfFont::Run> runs = font->runs(text);
    std::vector<std::string> scripts;
    for (const TtfFont::Run& r : runs) scripts.emplace_back(r.script);
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(scripts.front(), "Zyyy");
    EXPECT_NE(std::find(scripts.begin(), scripts.end(), "Thai"), scripts.end());
    EXPECT_NE(std::find(scripts.begin(), scripts.end(), "Deva"), scripts.end());
    // The runs cover the text exactly once, in order, and a mark never
    // starts a run.
    std::size_t at = 0;
    for (const TtfFont::Run& r : runs) {
        EXPECT_EQ(r.from, at);
        EXPECT_FALSE(isCombiningMark(text[r.from]));
        at = r.to;
    }
    EXPECT_EQ(at, text.size());
}

TEST_F(SystemFontsTest, ThaiMarksStackOnTheirConsonant) {
    useSystemFontsFor("th");
    Label* base = Label::createWithSystemFont("ท", "", 40);
    Label* stacked = Label::createWithSystemFont("ที่", "", 40);  // tho thahan, sara i, mai ek
    ASSERT_NE(base, nullptr);
    ASSERT_NE(stacked, nullptr);
    // The vowel and the tone mark take no room of their own...
    EXPECT_NEAR(stacked->getContentSize().width, base->getContentSize().width, 2.0f);
    // ...they are drawn above the consonant.
    EXPECT_LT(inkRows(stacked).first, inkRows(base).first - 4);
    EXPECT_GT(coveredPixels(stacked), coveredPixels(base) + 20);
}

TEST_F(SystemFontsTest, DevanagariConjunctsAreShaped) {
    useSystemFontsFor("hi");
    const TtfFont* font = TtfFontCache::getInstance().font(Label::getSystemFontFile(), 40);
    ASSERT_NE(font, nullptr);
    // KA + VIRAMA + SSA joins into one conjunct glyph: narrower than the
    // two letters side by side with a visible virama.
    const float conjunct = font->lineWidth(utf8ToUtf32("क्ष"));
    const float apart = font->lineWidth(utf8ToUtf32("क")) + font->lineWidth(utf8ToUtf32("्")) +
                        font->lineWidth(utf8ToUtf32("ष"));
    EXPECT_GT(conjunct, 10.0f);
    EXPECT_LT(conjunct, apart - 5.0f);
    Label* label = Label::createWithSystemFont("क्षत्रिय", "", 40);
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->getContentSize().width, std::ceil(font->lineWidth(utf8ToUtf32("क्षत्रिय"))),
                1.0f);
}

TEST_F(SystemFontsTest, TurkishAndVietnameseLettersComeFromOneFace) {
    useSystemFontsFor("tr");
    const TtfFont* font = TtfFontCache::getInstance().font(Label::getSystemFontFile(), 28);
    ASSERT_NE(font, nullptr);
    for (const char* text : {"İstanbul ılık ŞAH", "Tiếng Việt chiếu tướng"}) {
        const std::vector<TtfFont::Run> runs = font->runs(utf8ToUtf32(text));
        EXPECT_EQ(runs.size(), 1u) << text << ": every letter in the first face";
    }
    EXPECT_EQ(font->openFaceCount(), 1);
}

}  // namespace
}  // namespace e2d
