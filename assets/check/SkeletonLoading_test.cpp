// Loads every skeletal animation of the inventory through the engine's
// skeleton cache, as the play screen does, for each language: the skeleton
// and atlas parse, the set-up pose shows nothing (a node reset to it is
// invisible), and each animation the game plays exists and, played through,
// shows pictures whose regions and page textures all load.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "assets/check/AssetInventory.h"
#include "engine2d/base/AutoreleasePoolGuard.h"
#include "engine2d/renderer/Texture2D.h"
#include "engine2d/spine/SkeletonAnimation.h"
#include "engine2d/spine/SkeletonCache.h"

namespace {

using e2d::Atlas;
using e2d::SkeletonAnimation;
using e2d::SkeletonCache;

// Turns each line of spine.txt into an entry, builds one node per entry and steps it through every
// listed animation, once for each language. What is visible is judged from the slots' colours and
// attachments rather than from pixels, by the same count at the set-up pose, during play and after
// the reset. The fixture chooses the language's search path before a run and empties the caches
// after it.
struct SkeletonEntry {
    std::string skeleton, atlas;
    std::vector<std::string> animations;
};

// The first two words of a line are the skeleton and atlas files, the rest animation names. A line
// with just two words gives an empty animation list, which the test rejects.
std::vector<SkeletonEntry> skeletons() {
    std::vector<SkeletonEntry> out;
    for (const std::string& line : assetcheck::inventory("spine.txt")) {
        std::istringstream words(line);
        SkeletonEntry entry;
        words >> entry.skeleton >> entry.atlas;
        std::string name;
        while (words >> name) entry.animations.push_back(name);
        out.push_back(entry);
    }
    return out;
}

// Slots the node would draw now; a shown region that cannot be drawn fails.
int drawnSlots(SkeletonAnimation& node, const std::string& what) {
    const e2d::Skeleton& skeleton = node.getSkeleton();
    Atlas* atlas = node.getAtlas();
    int drawn = 0;
    for (std::size_t s = 0; s < skeleton.slots().size(); ++s) {
        const e2d::RegionAttachment* attachment = skeleton.attachmentOf(s);
        // An alpha that would round to 0 in a byte counts as hidden: 0.001 gives 0.255 and is
        // skipped, 0.002 gives 0.51 and is counted.
        if (attachment == nullptr || skeleton.slots()[s].color.a * 255.0f < 0.5f) continue;
        const e2d::AtlasRegion* region = atlas->findRegion(attachment->region);
        EXPECT_NE(region, nullptr) << what << ": no region " << attachment->region;
        // EXPECT_NE records the failure but carries on, so the null region must be skipped before
        // its page is read.
        if (region == nullptr) continue;
        EXPECT_NE(atlas->pageTexture(region->page), nullptr)
            << what << ": page of " << region->name;
        EXPECT_GT(attachment->width, 0.0f) << what << ": " << attachment->name;
        ++drawn;
    }
    return drawn;
}

class SkeletonLoading : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { assetcheck::useLanguage(GetParam()); }
    // File names are the same for every language, so cached data left here could be served to the
    // next one.
    void TearDown() override {
        SkeletonCache::getInstance().cleanupCache();
        e2d::TextureCache::destroyInstance();
        e2d::FileUtils::destroyInstance();
        e2d::AutoreleasePool::drain();
    }
};

TEST_P(SkeletonLoading, EveryAnimationTheGamePlaysLoadsAndShowsPictures) {
    e2d::AutoreleasePoolGuard pool;
    const std::vector<SkeletonEntry> entries = skeletons();
    ASSERT_EQ(entries.size(), 3u);
    for (const SkeletonEntry& entry : entries) {
        SkeletonAnimation* node =
            SkeletonCache::getInstance().createWithFile(entry.skeleton, entry.atlas);
        ASSERT_NE(node, nullptr) << entry.skeleton;
        EXPECT_EQ(drawnSlots(*node, entry.skeleton + " set-up pose"), 0) << entry.skeleton;
        ASSERT_FALSE(entry.animations.empty()) << entry.skeleton;
        for (const std::string& name : entry.animations) {
            const std::string what = entry.skeleton + " " + name;
            const e2d::AnimationData* data = node->getSkeletonData()->findAnimation(name);
            ASSERT_NE(data, nullptr) << what;
            EXPECT_GT(data->duration, 0.3f) << what;
            // Played once, not looped, so that isComplete can be checked at the end.
            ASSERT_TRUE(node->setAnimation(0, name, false)) << what;
            int most = 0;
            // Runs a little past the end: a duration of 1.0 gets at least 22 steps, 1.1 seconds in
            // all.
            for (float t = 0; t <= data->duration + 0.1f; t += 0.05f) {
                node->advance(0.05f);
                // Keeps the fullest moment, since an animation may start or end with nothing
                // shown.
                most = std::max(most, drawnSlots(*node, what));
            }
            EXPECT_GE(most, 2) << what << " shows almost nothing";
            EXPECT_TRUE(node->getState().isComplete(0)) << what;
            node->setToSetupPose();
            EXPECT_EQ(drawnSlots(*node, what + " reset"), 0) << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SkeletonLoading, ::testing::ValuesIn(assetcheck::kLanguages));

}  // namespace
