/*
 * Checks the frame helpers on a running scene, once with a frame that exists and once with a name
 * that does not. The fixture registers a single frame and a click layer that serves as both parent
 * and click target. Placement, z-order and tag are read back from the nodes, and a real tap shows
 * that the handler is connected.
 */
#include "ui/FrameSprite.h"

#include <gtest/gtest.h>

#include "engine2d/scene/Sprite.h"
#include "ui/UiTestSupport.h"

namespace {

class FrameSpriteTest : public e2d::testing::EngineTest {
  protected:
    void SetUp() override {
        scene_ = runScene();
        // The frame is 100 wide, so a width of 100 means the image was found and a width of 0
        // means the node is empty.
        uitest::addFrame("btn_n", 100, 60, 250);
        layer_ = uitest::ClickLayer::create();
        scene_->addChild(layer_);
    }
    // Plain pointers: the scene keeps the layer alive, not the fixture.
    e2d::Scene* scene_ = nullptr;
    uitest::ClickLayer* layer_ = nullptr;
};

TEST_F(FrameSpriteTest, AFrameSpriteIsPlacedAndAMissingFrameGivesAnEmptyOne) {
    e2d::Sprite* shown = ui::addFrameSprite(layer_, "btn_n", {30, 40}, 3);
    EXPECT_EQ(shown->getParent(), layer_);
    EXPECT_EQ(shown->getPosition(), e2d::Vec2(30, 40));
    EXPECT_EQ(shown->getLocalZOrder(), 3);
    EXPECT_EQ(shown->getContentSize().width, 100.0f);

    // Separate coordinates choose the other overload; the braces above chose the one taking a
    // Vec2.
    e2d::Sprite* gap = ui::addFrameSprite(layer_, "no/such.webp", 5, 6);
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->getParent(), layer_);
    EXPECT_EQ(gap->getContentSize().width, 0.0f);
}

TEST_F(FrameSpriteTest, AFrameButtonIsPlacedTaggedAndClickable) {
    TouchSprite* button =
        ui::frameButton(layer_, "btn_n", {200, 300}, layer_,
                        click_selector(uitest::ClickLayer::onClick_Guarded), 4, 2);
    EXPECT_EQ(button->getParent(), layer_);
    EXPECT_EQ(button->getPosition(), e2d::Vec2(200, 300));
    EXPECT_EQ(button->getTag(), 4);
    EXPECT_EQ(button->getLocalZOrder(), 2);
    EXPECT_EQ(button->getContentSize().width, 100.0f);
    // The automatic pressed image is the normal frame, a little smaller.
    ASSERT_NE(button->getSelectedImage(), nullptr);
    EXPECT_LT(button->getSelectedImage()->getScaleX(), 1.0f);
    // Tapped at the button's own position, so the touch must find the button before the handler
    // can count it.
    uitest::tap(200, 300);
    EXPECT_EQ(layer_->performed, 1);
    ASSERT_FALSE(layer_->clicks.empty());
    EXPECT_EQ(layer_->clicks.back().tag, 4);
}

TEST_F(FrameSpriteTest, AButtonWithoutATagKeepsTheEnginesDefault) {
    TouchSprite* button = ui::frameButton(layer_, "btn_n", {0, 0}, nullptr, nullptr);
    EXPECT_EQ(button->getTag(), e2d::Node::kInvalidTag);
    EXPECT_EQ(button->getLocalZOrder(), 0);
}

TEST_F(FrameSpriteTest, AMissingButtonFrameGivesAnEmptyButtonNotNull) {
    TouchSprite* button = ui::frameButton(layer_, "no/such.webp", {200, 300}, layer_,
                                          click_selector(uitest::ClickLayer::onClick_Guarded), 1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getParent(), layer_);
    // No image and no width, yet position, tag and parent are set as for any other button.
    EXPECT_EQ(button->getNormalImage(), nullptr);
    EXPECT_EQ(button->getContentSize().width, 0.0f);
    EXPECT_EQ(button->getPosition(), e2d::Vec2(200, 300));
    EXPECT_EQ(button->getTag(), 1);
}

}  // namespace
