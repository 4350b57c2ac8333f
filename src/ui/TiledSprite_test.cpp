/*
 * Checks how a plain sprite and a touch button pick one frame out of a list. The fixture puts
 * three frames of different sizes in the frame cache, and the tests build their sprites from those
 * names. The plain sprite draws the chosen frame itself, while the touch button shows it on its
 * normal image. Both fall back to frame 0 for an index outside the list.
 */
#include "ui/TiledSprite.h"

#include <gtest/gtest.h>

#include "ui/TouchTiledSprite.h"
#include "ui/UiTestSupport.h"

namespace {

class TiledSpriteTest : public e2d::testing::EngineTest {
  protected:
    void SetUp() override {
        runScene();
        // The three sizes differ, so a rectangle or scale worked out from the wrong frame gives
        // other numbers.
        f0_ = uitest::addFrame("tile0", 40, 40);
        f1_ = uitest::addFrame("tile1", 50, 30);
        f2_ = uitest::addFrame("tile2", 20, 60);
    }
    e2d::SpriteFrame* f0_ = nullptr;
    e2d::SpriteFrame* f1_ = nullptr;
    e2d::SpriteFrame* f2_ = nullptr;
};

TEST_F(TiledSpriteTest, TileIndexOutOfRangeShowsFrameZero) {
    TiledSprite* sprite =
        TiledSprite::createWithSpriteFrameName({"tile0", "tile1", "missing", "tile2"});
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getFrameCount(), 3) << "names not in the cache are left out";
    const struct {
        int asked;
        int shown;
    } cases[] = {{1, 1}, {2, 2}, {0, 0}, {-1, 0}, {3, 0}, {99, 0}};
    // Each case starts from tile 2, so a fall back to 0 has to be a real change and not a leftover
    // of the case before.
    for (const auto& c : cases) {
        sprite->setTileIndex(2);
        sprite->setTileIndex(c.asked);
        EXPECT_EQ(sprite->getTileIndex(), c.shown) << c.asked;
        EXPECT_TRUE(sprite->isFrameDisplayed(sprite->getFrame(c.shown))) << c.asked;
    }
}

TEST_F(TiledSpriteTest, RectIsCentredOnTheOrigin) {
    TiledSprite* sprite = TiledSprite::createWithSpriteFrameName({"tile1"});
    // Half of the 50 x 30 frame lies on each side of the origin: -50 / 2 = -25 and -30 / 2 = -15.
    EXPECT_EQ(sprite->rect(), e2d::Rect(-25.0f, -15.0f, 50.0f, 30.0f));
}

TEST_F(TiledSpriteTest, NoFramesMeansNothingHappens) {
    TiledSprite* sprite = TiledSprite::createWithSpriteFrameName({});
    sprite->addFrame(nullptr);
    // With an empty list the index is not even stored, so it still reads 0 afterwards.
    sprite->setTileIndex(1);
    EXPECT_EQ(sprite->getFrameCount(), 0);
    EXPECT_EQ(sprite->getTileIndex(), 0);
    EXPECT_EQ(sprite->getTexture(), nullptr);
}

TEST_F(TiledSpriteTest, TouchTiledSpriteShowsTilesOnItsNormalImage) {
    TouchTiledSprite* toggle =
        TouchTiledSprite::createWithSpriteFrameName("tile0", nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getFrameCount(), 1) << "the normal frame is frame 0";
    toggle->addFrame(f1_);
    toggle->setTileIndex(1);
    auto* normal = dynamic_cast<e2d::Sprite*>(toggle->getNormalImage());
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(normal->isFrameDisplayed(f1_));
    EXPECT_EQ(toggle->getTexture(), nullptr) << "the sprite itself stays empty";
    // Only frames 0 and 1 exist, so 5 is out of range and frame 0 comes back.
    toggle->setTileIndex(5);
    EXPECT_EQ(toggle->getTileIndex(), 0);
    EXPECT_TRUE(normal->isFrameDisplayed(toggle->getFrame(0)));
}

TEST_F(TiledSpriteTest, TouchTiledSpriteFrameListEditing) {
    TouchTiledSprite* toggle =
        TouchTiledSprite::createWithSpriteFrameName("tile0", nullptr, nullptr, nullptr, nullptr);
    e2d::SpriteFrame* first = toggle->getFrame(0);
    toggle->addFrame(f2_);
    // The second argument is the position to insert at; f2 moves from 1 to 2.
    toggle->addFrame(f1_, 1);  // [first, f1, f2]
    EXPECT_EQ(toggle->getFrame(1), f1_);
    EXPECT_EQ(toggle->getFrame(2), f2_);

    toggle->replaceFrame(f1_, f0_);  // [first, f0, f2]
    EXPECT_EQ(toggle->getFrame(1), f0_);
    toggle->replaceFrame(f1_, f2_);  // f1 is gone: nothing
    toggle->replaceFrame(nullptr, f2_);
    EXPECT_EQ(toggle->getFrameCount(), 3);

    toggle->removeFrame(f1_);  // not in the list
    EXPECT_EQ(toggle->getFrameCount(), 3);
    toggle->removeFrame(f0_);  // [first, f2]
    EXPECT_EQ(toggle->getFrame(1), f2_);
    // An int removes by position. 7 is past the two remaining entries, so the list stays as it is.
    toggle->removeFrame(7);
    EXPECT_EQ(toggle->getFrameCount(), 2);
    toggle->removeFrame(0);
    EXPECT_EQ(toggle->getFrame(0), f2_);
    EXPECT_NE(first, f2_);
}

TEST_F(TiledSpriteTest, NewNormalImageBecomesFrameZero) {
    TouchTiledSprite* toggle =
        TouchTiledSprite::createWithSpriteFrameName("tile0", nullptr, nullptr, nullptr, nullptr);
    toggle->addFrame(f1_);
    toggle->setTileIndex(1);
    auto* replacement = e2d::Sprite::createWithSpriteFrame(f2_);
    // The new image takes over slot 0 instead of adding a slot, so the count stays 2 and f1 keeps
    // index 1.
    toggle->setNormalImage(replacement);
    EXPECT_EQ(toggle->getFrameCount(), 2);
    EXPECT_EQ(toggle->getFrame(0)->getTexture(), f2_->getTexture());
    EXPECT_EQ(toggle->getFrame(1), f1_);
    EXPECT_EQ(toggle->getTileIndex(), 1);
    EXPECT_TRUE(replacement->isFrameDisplayed(f1_)) << "the current tile is applied again";
}

TEST_F(TiledSpriteTest, TouchTiledSpriteAutoCreatedImages) {
    TouchTiledSprite* toggle =
        TouchTiledSprite::createWithSpriteFrameName("tile0", nullptr, nullptr, nullptr, nullptr);
    toggle->setSelectedImageAutoCreate();
    toggle->setDisabledImageAutoCreate();
    auto* pressed = toggle->getSelectedImage();
    auto* disabled = toggle->getDisabledImage();
    ASSERT_NE(pressed, nullptr);
    ASSERT_NE(disabled, nullptr);
    // The normal frame is 40 x 40 and the pressed copy is one unit smaller on each axis: (40 - 1)
    // / 40.
    EXPECT_FLOAT_EQ(pressed->getScaleX(), 39.0f / 40.0f);
    EXPECT_FLOAT_EQ(pressed->getScaleY(), 39.0f / 40.0f);
    EXPECT_EQ(pressed->getOpacity(), 200);
    EXPECT_EQ(disabled->getColor(), (e2d::Color3B{55, 55, 55}));
    EXPECT_EQ(disabled->getOpacity(), 196);
    // The disabled image replaces the normal one here because there is one to show.
    toggle->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(toggle->getNormalImage()->isVisible());
}

}  // namespace
