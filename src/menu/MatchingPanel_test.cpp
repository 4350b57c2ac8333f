/*
 * Runs a real matching panel on a click layer, with recorded services and small in-memory pictures
 * in place of the real ones. The tests push the search forward by handing its flow the service's
 * JSON texts, or by sending one through the dispatcher, and then read the result from the panel's
 * queries, the two player records and the fixture's counters. The steps build on each other:
 * start, "conserver", "sendmydata", "sendsavedata", "sendsavedata_a", then time passing until the
 * game starts.
 */
#include "menu/MatchingPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine2d/scene/Scheduler.h"
#include "online/RecordingGameServices.h"
#include "online/VkPlayGameDispatcher.h"
#include "ui/PopLayer.h"
#include "ui/UiTestSupport.h"

namespace {

// The panel on a menu-like layer, with in-memory pictures: flags of 84 x 56,
// "kr" and "jp" among them.
class MatchingPanelTest : public e2d::testing::EngineTest {
  protected:
    // The frames are registered before the panel is created because its pictures are looked up by
    // these names. The beforeShow, shownChanged and trace hooks stay empty, so every test here
    // also runs the panel without them.
    void SetUp() override {
        scene_ = runScene();
        uitest::addFrame("menuui/multi_img_matchingpanel.webp", 640, 560);
        uitest::addFrame("menuui/multi_img_cancle.webp", 260, 92);
        uitest::addFrame("common/btn_yes.webp", 180, 80);
        // Only these three flags exist here, so any other country code has to end at "none".
        for (const char* flag : {"none", "kr", "jp"}) {
            uitest::addFrame(std::string("country/") + flag + ".webp", 84, 56);
        }
        layer_ = uitest::ClickLayer::create();
        scene_->addChild(layer_);
        me_.country = "KR";
        menu::MatchingPanel::Hooks hooks;
        hooks.setMenuTouch = [this](bool on) { menuTouch_ = on; };
        hooks.startOnlineGame = [this] { ++starts_; };
        hooks.dispatcher = [this] { return &dispatcher_; };
        panel_ = menu::MatchingPanel::create(layer_, services_, me_, opp_, hooks);
        ASSERT_NE(panel_, nullptr);
        // Adding the panel to a layer of the running scene is what registers it with dispatcher_.
        layer_->addChild(panel_, 10);
    }
    e2d::Scene* scene_ = nullptr;
    uitest::ClickLayer* layer_ = nullptr;
    janggi::online::RecordingGameServices services_;
    janggi::online::VkPlayGameDispatcher dispatcher_;
    PlayerDataInfo me_, opp_;
    menu::MatchingPanel* panel_ = nullptr;
    bool menuTouch_ = true;
    int starts_ = 0;
};

// Covers the letter case ("KR" finds kr.webp), a code without a picture and a text that is a path
// rather than a code.
TEST_F(MatchingPanelTest, FlagImagesFallBackToNone) {
    EXPECT_EQ(menu::MatchingPanel::flagImage("KR"), "country/kr.webp");
    EXPECT_EQ(menu::MatchingPanel::flagImage("none"), "country/none.webp");
    EXPECT_EQ(menu::MatchingPanel::flagImage("zz"), "country/none.webp");
    EXPECT_EQ(menu::MatchingPanel::flagImage("../kr"), "country/none.webp");
    EXPECT_EQ(menu::MatchingPanel::kCountryCodes.front(), std::string("ad"));
    EXPECT_EQ(menu::MatchingPanel::kCountryCodes.back(), std::string("zw"));
    // Strictly rising order rules out duplicates as well as misplaced codes. The entries are
    // wrapped in std::string because comparing the raw pointers would compare addresses.
    for (std::size_t i = 1; i < menu::MatchingPanel::kCountryCodes.size(); ++i) {
        EXPECT_LT(std::string(menu::MatchingPanel::kCountryCodes[i - 1]),
                  std::string(menu::MatchingPanel::kCountryCodes[i]));
    }
}

TEST_F(MatchingPanelTest, ReelRunsFourFlagsASecondAndWraps) {
    panel_->flow().start(12);
    EXPECT_TRUE(panel_->isVisible());
    EXPECT_TRUE(panel_->isReelVisible());
    EXPECT_FALSE(panel_->isCancelVisible());
    // One step of the reel is a flag height and a half: 56 * 1.5 = 84.
    const float h = 56.0f * 1.5f;
    const float start = panel_->reelY();
    // Time goes through the scheduler, not a direct update() call, so the test also fails if the
    // panel is not scheduled.
    e2d::Director::getInstance().getScheduler().update(0.1f);
    // 0.1 s at four flags a second is 0.4 flags, so the strip moves 0.4 * 84 = 33.6 down.
    EXPECT_NEAR(panel_->reelY(), start - 0.4f * h, 0.01f);
    // Six more seconds make 24.4 flags in all, or 2049.6 without a wrap. The strip is only 20 * 84
    // = 1680 long, so the check below passes only if the reel wrapped.
    for (int i = 0; i < 60; ++i) e2d::Director::getInstance().getScheduler().update(0.1f);
    // Never further down than one strip of 20 flags.
    EXPECT_GT(panel_->reelY(), start - 20.0f * h - 0.01f);
}

TEST_F(MatchingPanelTest, CancelShowsOnceConnectedAndLeavesWhenTapped) {
    panel_->flow().start(12);
    panel_->flow().onSetData(R"({"setdatacom":"conserver"})");
    ASSERT_TRUE(panel_->isCancelVisible());
    // A tap on the screen rather than a call to the handler, so the button's position and the
    // touch path are tested too. It must send exactly one "leavematch".
    uitest::tap(360, 280);
    EXPECT_FALSE(panel_->isVisible());
    EXPECT_EQ(services_.commandsNamed("leavematch").size(), 1u);
}

TEST_F(MatchingPanelTest, OpponentKnownStopsTheReelAndLocksTheMenu) {
    panel_->flow().start(12);
    panel_->flow().onSetData(R"({"setdatacom":"conserver"})");
    // The opponent's name alone stops the reel; the menu is locked only by the saved data that
    // follows.
    panel_->flow().onMessage(R"({"cmd":"sendmydata","name":"opponent"})");
    EXPECT_FALSE(panel_->isReelVisible());
    panel_->flow().onMessage(R"({"cmd":"sendsavedata","lv":3,"ver":1,"country":"JP"})");
    EXPECT_FALSE(menuTouch_);
    EXPECT_FALSE(panel_->isCancelVisible());
    // The country arrived as "JP" and is kept in lower case.
    EXPECT_EQ(opp_.country, "jp");
    panel_->flow().onMessage(R"({"cmd":"sendsavedata_a"})");
    // The game starts from the flow's frame update, not from the message itself; one step of 1.5 s
    // is long enough to reach it.
    panel_->flow().update(1.5f);
    EXPECT_EQ(starts_, 1);
}

TEST_F(MatchingPanelTest, HearsTheGameMessagesOnlyWhileOnScreen) {
    panel_->startSearch(12);
    // The message takes the outer route here: "rmsg" is itself JSON packed into a string, hence
    // the escaped quotes, and the dispatcher has to unpack it and pass it to the panel.
    dispatcher_.VkPlayGameMessageEnd(
        R"({"cmd":"onsetdata","ret_code":"0","rmsg":"{\"setdatacom\":\"conserver\"}"})");
    EXPECT_TRUE(panel_->isCancelVisible());
    // The extra reference keeps the panel alive after removeChild, so the empty listener list is
    // the work of leaving the scene and not of the destructor. The release below balances it.
    panel_->retain();
    layer_->removeChild(panel_);
    EXPECT_TRUE(dispatcher_.getVkPlayGameListener().empty());
    panel_->release();
}

TEST_F(MatchingPanelTest, LostSessionShowsANotice) {
    panel_->flow().start(12);
    panel_->flow().onSetData(R"({"setdatacom":"disconroom"})");
    EXPECT_FALSE(panel_->isVisible());
    // Checked with ASSERT because back() on an empty stack is undefined.
    ASSERT_FALSE(layer_->getLayerStack().empty());
    auto* pop = dynamic_cast<PopLayer*>(layer_->getLayerStack().back()->layer);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->getMessageKey(), "roomdisconnected");
}

}  // namespace
