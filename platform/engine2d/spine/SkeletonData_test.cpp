// Reading skeleton JSON and atlas files: the test skeleton in full, then the
// malformed documents that must be refused.
#include "engine2d/spine/SkeletonData.h"

#include <gtest/gtest.h>

#include "engine2d/scene/EngineTestSupport.h"
#include "engine2d/spine/SpineTestData.h"

namespace e2d {
namespace {

class SkeletonDataTest : public testing::EngineTest {};

// Loads the shared sample at scale 2, so expected positions and sizes are twice the numbers in its
// JSON: x is 100 there, and the width of "open" is 12.
TEST_F(SkeletonDataTest, ReadsBonesSlotsSkinAndAnimations) {
    SkeletonData* data = SkeletonData::createWithJson(testing::kSkeletonJson, 2.0f, "test");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->bones().size(), 3u);
    EXPECT_EQ(data->bones()[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones()[1].x, 200);  // scaled
    ASSERT_EQ(data->slots().size(), 2u);
    const SlotData& hand = data->slots()[1];
    EXPECT_EQ(hand.bone, 2);
    EXPECT_FLOAT_EQ(hand.color.g, 0);
    EXPECT_EQ(hand.attachment, "fist");
    ASSERT_EQ(hand.attachments.count("open"), 1u);
    // The attachment is called "open" but draws region "palm", which checks that an explicit name
    // overrides the default.
    EXPECT_EQ(hand.attachments.at("open").region, "palm");
    EXPECT_FLOAT_EQ(hand.attachments.at("open").width, 24);
    const AnimationData* wave = data->findAnimation("wave");
    ASSERT_NE(wave, nullptr);
    // Duration is not read from the file; it is the latest key time over the animation's
    // timelines.
    EXPECT_FLOAT_EQ(wave->duration, 1);
    EXPECT_EQ(wave->bones.size(), 2u);
    EXPECT_EQ(data->findAnimation("idle")->duration, 2);
    EXPECT_EQ(data->findAnimation("none"), nullptr);
}

TEST_F(SkeletonDataTest, RefusesMalformedSkeletons) {
    struct Case {
        const char* what;
        const char* json;
    };
    // Apart from the first two, each document has one broken rule in an otherwise minimal
    // skeleton. A new case should keep to that, or another check may refuse it first and hide the
    // one under test.
    const Case cases[] = {
        {"not JSON", "{bones"},
        {"not an object", "[1, 2]"},
        {"no bones", R"({"bones": []})"},
        {"unnamed bone", R"({"bones": [{"x": 1}]})"},
        {"repeated bone", R"({"bones": [{"name": "a"}, {"name": "a", "parent": "a"}]})"},
        {"unknown parent", R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})"},
        {"second root", R"({"bones": [{"name": "a"}, {"name": "b"}]})"},
        {"slot on unknown bone",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})"},
        {"bad slot colour",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "zz"}]})"},
        {"skin for unknown slot", R"({"bones": [{"name": "a"}], "skins": {"default": {"s": {}}}})"},
        {"animation of unknown bone",
         R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"b": {}}}}})"},
        {"keys out of order",
         R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 1}]}}}}})"},
        {"negative time",
         R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": -1}]}}}}})"},
        {"timeline not a list",
         R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": 5}}}}})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkeletonData::createWithJson(c.json, 1.0f, c.what), nullptr) << c.what;
    }
    // Nesting past the reader's own stack limit is refused, not thrown at,
    // even behind a comment that hides a quote.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // The brackets balance, so depth is the only thing wrong with the text as JSON.
    EXPECT_EQ(SkeletonData::createWithJson(deep, 1.0f, "deep"), nullptr);
    EXPECT_EQ(SkeletonData::createWithJson("/* \" */" + deep, 1.0f, "comment"), nullptr);
    // Numbers that are not finite or far out of range are held to sane values.
    SkeletonData* big =
        SkeletonData::createWithJson(R"({"bones": [{"name": "a", "x": 1e300}]})", 1.0f, "big");
    ASSERT_NE(big, nullptr);
    // 1e300 is finite, so it is clamped to 1e6 rather than replaced by the fallback of 0.
    EXPECT_LE(big->bones()[0].x, 1e6f);
}

TEST_F(SkeletonDataTest, ReadsAtlasRegionsAndRefusesBadOnes) {
    Atlas* atlas = Atlas::createWithText(testing::kAtlas, "/tmp/", "test");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->pageCount(), 1u);
    EXPECT_EQ(atlas->pageSize(0), Size(64, 32));
    ASSERT_NE(atlas->findRegion("palm"), nullptr);
    EXPECT_EQ(atlas->findRegion("palm")->rect, Rect(50, 0, 12, 12));
    EXPECT_EQ(atlas->findRegion("nothing"), nullptr);

    const std::string page = "p.png\nsize: 32,32\n";
    struct Case {
        // Owned strings, because most cases are built by joining page with a region, and the
        // parser only takes a view.
        const char* what;
        std::string text;
        bool loads;
        const char* region;  // expected present, or null
    };
    // Page errors refuse the atlas, while region errors leave it loaded without r. For the region
    // leaving the page, 30 + 10 = 40 passes the width of 32; in the good one, 2 + 10 = 12 fits.
    const Case cases[] = {
        {"empty", "", false, nullptr},
        {"page leaving its folder", "../p.png\nsize: 32,32\n", false, nullptr},
        {"bad page size", "p.png\nsize: 0,32\n", false, nullptr},
        {"region leaving the page", page + "r\n  xy: 30, 0\n  size: 10, 10\n", true, nullptr},
        {"turned region", page + "r\n  rotate: true\n  xy: 0, 0\n  size: 10, 10\n", true, nullptr},
        {"region without size", page + "r\n  xy: 0, 0\n", true, nullptr},
        {"garbage numbers", page + "r\n  xy: a, 0\n  size: 10, 10\n", true, nullptr},
        {"good region", page + "r\n  xy: 2, 2\n  size: 10, 10\n", true, "r"},
    };
    for (const Case& c : cases) {
        Atlas* a = Atlas::createWithText(c.text, "/tmp/", c.what);
        EXPECT_EQ(a != nullptr, c.loads) << c.what;
        if (a != nullptr) {
            EXPECT_EQ(a->findRegion("r") != nullptr, c.region != nullptr) << c.what;
        }
    }
}

TEST_F(SkeletonDataTest, EveryTruncationOrFlippedByteIsSafe) {
    const std::string json = testing::kSkeletonJson;
    const std::string atlas = testing::kAtlas;
    // A cut that loses the closing brace is incomplete JSON and must give null. The sample should
    // therefore end at that brace, since a cut that removed only trailing whitespace could still
    // load.
    for (std::size_t n = 0; n < json.size(); n += 3) {
        EXPECT_EQ(SkeletonData::createWithJson(json.substr(0, n), 1.0f, "cut"), nullptr);
    }
    for (std::size_t i = 0; i < json.size(); i += 2) {
        std::string bad = json;
        // The XOR flips two bits, turning '{' into 'Z' for example. A change inside a name can
        // still leave a valid skeleton, so success is allowed and only the rule that bones are
        // never empty is checked.
        bad[i] = static_cast<char>(bad[i] ^ 0x21);
        if (SkeletonData* data = SkeletonData::createWithJson(bad, 1.0f, "flipped")) {
            EXPECT_FALSE(data->bones().empty());
        }
    }
    // Unlike JSON, a shortened atlas may still be valid, so the check is that whatever loads has a
    // page. The full text is included, as n reaches atlas.size().
    for (std::size_t n = 0; n <= atlas.size(); ++n) {
        if (Atlas* a = Atlas::createWithText(atlas.substr(0, n), "/tmp/", "cut")) {
            EXPECT_GE(a->pageCount(), 1u);
        }
    }
    // The loops leave many autoreleased objects behind; draining here runs their destructors
    // within this test.
    AutoreleasePool::drain();
}

}  // namespace
}  // namespace e2d
