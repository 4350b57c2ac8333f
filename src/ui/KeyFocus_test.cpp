/*
 * Checks keyboard focus end to end: key events enter through the view, reach the active layer and
 * move or press its focus. The fixture lays out reachable buttons beside ones that are hidden or
 * parked off screen, and the click layer records what each press delivers. The tests cover the
 * order of the walk, presses that go through the click path, and a popup taking the keys from the
 * screen below it.
 */
#include "ui/KeyFocus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/PopLayer.h"
#include "ui/UiServices.h"
#include "ui/UiTestSupport.h"

namespace {

// Four buttons on a screen layer: two in a top row (the right one placed
// first), one below, one hidden.
class KeyFocusTest : public e2d::testing::EngineTest {
  protected:
    void SetUp() override {
        scene_ = runScene();
        uitest::addFrame("btn", 100, 60, 250);
        // The panel and close button frames that PopLayer looks up when the last test creates a
        // popup.
        uitest::addFrame("nopolygon/popup_panel.webp", 600, 420);
        uitest::addFrame("common/btn_close.webp", 60, 60);
        layer_ = uitest::ClickLayer::create();
        scene_->addChild(layer_);
        ui::UiServices services;
        services.playSoundEffect = [this](const std::string& name) {
            sounds_.push_back(name);
            return 1;
        };
        ui::setUiServices(services);
        // The right button is 10 lower than the left one. That is under the row tolerance of 24,
        // so the two share a row and x decides: the order is tags 1, 2, 3 although 2 was added
        // first.
        topRight_ = add(500, 1000, 2);
        topLeft_ = add(200, 1010, 1);
        below_ = add(360, 600, 3);
        hidden_ = add(360, 300, 4);
        hidden_->setVisible(false);
        add(900, 600, 5);  // parked right of the screen, as a closed slide's
        // Below the bottom edge, so out of reach like the one to the right.
        add(360, -80, 6);
        steps(1);
    }
    void TearDown() override {
        // The sound service captures this fixture, so it has to be replaced before the fixture is
        // gone.
        ui::setUiServices({});
        EngineTest::TearDown();
    }
    TouchSprite* add(float x, float y, int tag) {
        auto* sprite = TouchSprite::createWithSpriteFrameName(
            "btn", nullptr, nullptr, layer_, click_selector(uitest::ClickLayer::onClick_Guarded));
        sprite->setPosition(x, y);
        sprite->setTag(tag);
        layer_->addChild(sprite);
        return sprite;
    }
    // Press and release together, because a layer passes its key releases on to the focus.
    static void key(e2d::KeyCode code) {
        uitest::view().handleKey(code, true);
        uitest::view().handleKey(code, false);
    }
    std::vector<int> performedTags() const {
        std::vector<int> tags;
        for (const auto& c : layer_->clicks) {
            // The layer records events by their id; counting just the ended ones gives one entry
            // for one completed tap.
            if (c.eventId == CLICK_EVENT_ENDED) tags.push_back(c.tag);
        }
        return tags;
    }

    e2d::Scene* scene_ = nullptr;
    uitest::ClickLayer* layer_ = nullptr;
    TouchSprite *topRight_ = nullptr, *topLeft_ = nullptr, *below_ = nullptr, *hidden_ = nullptr;
    std::vector<std::string> sounds_;
};

TEST_F(KeyFocusTest, TabWalksTheVisibleButtonsTopToBottomLeftToRightAndRound) {
    EXPECT_EQ(layer_->getKeyFocus().buttons(),
              (std::vector<TouchSprite*>{topLeft_, topRight_, below_}));
    // Goes 1, 2, 3, round to 1, then back over the edge to 3 and on to 2, so wrapping is tested in
    // both directions.
    const std::vector<std::pair<e2d::KeyCode, TouchSprite*>> steps = {
        {e2d::KeyCode::Tab, topLeft_},     {e2d::KeyCode::Tab, topRight_},
        {e2d::KeyCode::DownArrow, below_}, {e2d::KeyCode::RightArrow, topLeft_},
        {e2d::KeyCode::LeftArrow, below_}, {e2d::KeyCode::UpArrow, topRight_},
    };
    for (const auto& [code, expected] : steps) {
        key(code);
        EXPECT_EQ(layer_->getKeyFocus().focused(), expected) << static_cast<int>(code);
    }
    EXPECT_TRUE(topRight_->isSelected()) << "the focused button shows as pressed";
    EXPECT_GT(topRight_->getScaleX(), 1.0f) << "and larger";
    EXPECT_FALSE(topLeft_->isSelected());
    EXPECT_EQ(topLeft_->getScaleX(), 1.0f) << "its own scale back once it lost the focus";
}

TEST_F(KeyFocusTest, EnterAndSpacePressTheFocusedButtonThroughTheClickContract) {
    key(e2d::KeyCode::Enter);  // nothing focused: nothing pressed
    EXPECT_TRUE(performedTags().empty());
    key(e2d::KeyCode::Tab);
    key(e2d::KeyCode::Tab);
    key(e2d::KeyCode::Enter);
    key(e2d::KeyCode::Space);
    // Two Tabs reach tag 2. Enter drops the focus for the tap and takes it back afterwards, which
    // is why Space presses the same button again.
    EXPECT_EQ(performedTags(), (std::vector<int>{2, 2}));
    EXPECT_EQ(layer_->performed, 2);
    EXPECT_EQ(layer_->getKeyFocus().focused(), topRight_) << "the focus stays";
    layer_->setInputEnabled(false);  // a screen that takes no input takes no keys
    key(e2d::KeyCode::Enter);
    EXPECT_EQ(layer_->performed, 2);
}

TEST_F(KeyFocusTest, APopupOnTopOwnsTheKeysAndItsButtons) {
    key(e2d::KeyCode::Tab);
    PopLayer* popup = PopLayer::create();
    popup->addYesBtnFrame("btn", 150, 80, nullptr, nullptr);
    layer_->addLayer(popup, true, 100);
    steps(1);
    EXPECT_EQ(layer_->getKeyFocus().buttons().size(), 3u) << "the popup's buttons are its own";
    EXPECT_EQ(popup->getKeyFocus().buttons().size(), 2u);  // yes and the close button
    // The popup had no focus yet, so this first Tab lands on the front of its own list.
    key(e2d::KeyCode::Tab);
    EXPECT_EQ(popup->getKeyFocus().focused(), popup->getKeyFocus().buttons().front());
    EXPECT_EQ(layer_->getKeyFocus().focused(), topLeft_) << "the screen's focus waits under it";
}

}  // namespace
