// The set-up panels alone: the arrangement screen of my colour, its cursors,
// the handicap editor and the start countdown.
#include "play/PlaySetupPanel.h"

#include <gtest/gtest.h>

#include "engine2d/scene/Sprite.h"
#include "play/PlayUnitTestSupport.h"

namespace {

// Builds the panel into three separate layers, in the order arrangement, handicap, start, so a
// test can check each layer's visibility by its index.
class PlaySetupPanelTest : public playtest::UnitTest {
  protected:
    void SetUp() override {
        UnitTest::SetUp();
        // The loop variable is a reference to the pointer; with a plain copy layers_ would stay
        // null and build() would receive null layers.
        for (auto*& layer : layers_) {
            layer = e2d::Layer::create();
            layer_->addChild(layer);
        }
        // The empty braces leave the click targets null: these tests call the panel's methods
        // directly and send no taps.
        setup_.build({layers_[0], layers_[1], layers_[2]}, {}, tracer());
    }
    e2d::Node* layers_[3] = {};
    play::PlaySetupPanel setup_;
};

TEST_F(PlaySetupPanelTest, TheArrangementScreenShowsMyColoursButtons) {
    setup_.showArrangement(1, 2);
    EXPECT_TRUE(setup_.isArrangementVisible());
    EXPECT_FALSE(setup_.arrangementButtons(0)->isVisible());
    EXPECT_TRUE(setup_.arrangementButtons(1)->isVisible());
    EXPECT_EQ(setup_.cursor(1)->getPosition(), e2d::Vec2(190, 400));
    EXPECT_EQ(count("arrangement_screen"), 1);
    // Opening the screen again without hiding it must swap the two button layers and write a
    // second trace line.
    setup_.showArrangement(0, 1);
    EXPECT_TRUE(setup_.arrangementButtons(0)->isVisible());
    EXPECT_FALSE(setup_.arrangementButtons(1)->isVisible());
    EXPECT_EQ(setup_.cursor(0)->getPosition(), e2d::Vec2(520, 550));
    EXPECT_EQ(count("arrangement_screen"), 2);
    setup_.hideArrangementButtons();
    EXPECT_FALSE(setup_.arrangementButtons(0)->isVisible());
    setup_.hideArrangement();
    EXPECT_FALSE(setup_.isArrangementVisible());
}

TEST_F(PlaySetupPanelTest, CursorsGoToTheChosenButtonOrTheFirst) {
    struct Case {
        int arrangement;
        e2d::Vec2 at;
    };
    // The last two cases lie just outside 0..3 on either side and must land on the first button.
    const Case cases[] = {{0, {190, 550}}, {1, {520, 550}}, {2, {190, 400}},
                          {3, {520, 400}}, {4, {190, 550}}, {-1, {190, 550}}};
    for (const Case& c : cases) {
        setup_.placeCursors(c.arrangement);
        EXPECT_EQ(setup_.cursor(0)->getPosition(), c.at) << c.arrangement;
        // Both cursors are checked, since placeCursors() moves the one of the hidden colour too.
        EXPECT_EQ(setup_.cursor(1)->getPosition(), c.at) << c.arrangement;
    }
}

TEST_F(PlaySetupPanelTest, HandicapEditorAndStartCountdownShowTheirLayers) {
    setup_.showHandicapEditor();
    EXPECT_TRUE(layers_[1]->isVisible());
    EXPECT_EQ(count("handicap_editor"), 1);
    setup_.hideHandicapEditor();
    EXPECT_FALSE(layers_[1]->isVisible());
    setup_.showStartCountdown();
    EXPECT_TRUE(layers_[2]->isVisible());
    setup_.hideStartCountdown();
    EXPECT_FALSE(layers_[2]->isVisible());
}

}  // namespace
