/*
 * Drives PopLayer popups as a player would, with taps and keys sent through the test view, and
 * checks what comes back. The fixture puts a ScreenLayer in a running scene and pushes popups on
 * it with addLayer; button callbacks write to the screen's log, while the UI services installed in
 * SetUp record sounds and open and close notices. Removal is deferred, so tests look at a popup
 * right after the input, when it is closing but still attached, then call steps() to let the owner
 * take it off.
 */
#include "ui/PopLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/UiServices.h"
#include "ui/UiTestSupport.h"

namespace {

// The screen a popup is pushed on; its callbacks write to a log.
class ScreenLayer : public VkLayer {
  public:
    static ScreenLayer* create() {
        auto* layer = new ScreenLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    // callfunc_selector casts these to a pointer to a Ref member, so the target passed along must
    // really be a ScreenLayer. Each appends its own word, so the log shows which callbacks ran and
    // in what order.
    void onYes() { log.push_back("yes"); }
    void onNo() { log.push_back("no"); }
    void onOk() { log.push_back("ok"); }
    void onHide() { log.push_back("close"); }
    void onDismiss() { log.push_back("dismiss"); }
    void onRemovedLayer() override { ++removed; }
    std::vector<std::string> log;
    int removed = 0;
};

class PopLayerTest : public e2d::testing::EngineTest {
  protected:
    void SetUp() override {
        scene_ = runScene();
        // At 600 x 420 this frame differs from the popup's default 584 x 413, so a panel that took
        // its size from the frame would fail DefaultLayout.
        uitest::addFrame("nopolygon/popup_panel.webp", 600, 420);
        uitest::addFrame("common/btn_close.webp", 60, 60);
        uitest::addFrame("btn_yes", 120, 60);
        uitest::addFrame("btn_no", 120, 60);
        uitest::addFrame("btn_ok", 120, 60);
        screen_ = ScreenLayer::create();
        scene_->addChild(screen_);
        ui::UiServices services;
        services.playSoundEffect = [this](const std::string& name) {
            sounds_.push_back(name);
            return 1;
        };
        // Only "error" has a text; its "|" is what the message key test expects to see turned into
        // a line break.
        services.getString = [](const std::string& key) {
            return key == "error" ? std::string("No answer.|Try again later.") : std::string();
        };
        services.popupChanged = [this](const PopLayer& popup, bool opened) {
            notices_.push_back((opened ? "open:" : "close:") + popup.getMessageKey());
        };
        ui::setUiServices(services);
    }
    void TearDown() override {
        // The service lambdas capture this fixture, so they are replaced before it goes away.
        ui::setUiServices({});
        EngineTest::TearDown();
    }
    // A yes/no popup on the screen, with every callback set.
    PopLayer* yesNoPopup() {
        PopLayer* popup = PopLayer::create();
        popup->addYesBtnFrame("btn_yes", 150, 80, screen_, callfunc_selector(ScreenLayer::onYes));
        popup->addNoBtnFrame("btn_no", 430, 80, screen_, callfunc_selector(ScreenLayer::onNo));
        popup->setHideClickFunc(screen_, callfunc_selector(ScreenLayer::onHide));
        popup->setNoClickFunc(screen_, callfunc_selector(ScreenLayer::onDismiss));
        screen_->addLayer(popup, true, 100);
        return popup;
    }
    // Taps the middle of the node, worked out in its own coordinates and converted to the world:
    // (30, 30) inside the 60 x 60 close button. The node must not be null.
    static void tapNode(const e2d::Node* node) {
        const e2d::Size size = node->getContentSize();
        const e2d::Vec2 at = node->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
        uitest::tap(at.x, at.y);
    }
    // Finds a button by its z order, which works because yes, no, OK, extra and close each have
    // their own. Gives null when the popup has no child at that z.
    static e2d::Node* panelChild(PopLayer* popup, int z) {
        for (e2d::Node* child : popup->getPanel()->getChildren()) {
            if (child->getLocalZOrder() == z) return child;
        }
        return nullptr;
    }
    static void backKey() {
        uitest::view().handleKey(e2d::KeyCode::Back, true);
        // The popup overrides onKeyReleased, so the release is the half it acts on.
        uitest::view().handleKey(e2d::KeyCode::Back, false);
    }
    // Reads the popup itself, so a caller that asks after the removal must hold a reference to it.
    bool onScreen(PopLayer* popup) const { return popup->getParent() == screen_; }

    e2d::Scene* scene_ = nullptr;
    ScreenLayer* screen_ = nullptr;
    std::vector<std::string> sounds_;
    std::vector<std::string> notices_;
};

TEST_F(PopLayerTest, DefaultLayout) {
    PopLayer* popup = PopLayer::create();
    EXPECT_EQ(popup->getPopWidth(), 584.0f);
    EXPECT_EQ(popup->getPopHeight(), 413.0f);
    EXPECT_EQ(popup->getPanel()->getContentSize(), e2d::Size(584.0f, 413.0f));
    EXPECT_EQ(popup->getPanel()->getPosition(), e2d::Vec2(360.0f, 640.0f));
    EXPECT_EQ(popup->getPanel()->getLocalZOrder(), 1);
    EXPECT_EQ(popup->getCloseButton()->getPosition(), e2d::Vec2(530.0f, 359.0f));
    EXPECT_EQ(popup->getCloseButton()->getLocalZOrder(), 100);
    EXPECT_NE(popup->getCloseButton()->getSelectedImage(), nullptr);
    ASSERT_NE(popup->getMessageLabel(), nullptr);
    EXPECT_EQ(popup->getMessageLabel()->getPosition(), e2d::Vec2(292.0f, 246.5f));
    EXPECT_EQ(popup->getMessageLabel()->getDimensions().width, 474.0f);
    EXPECT_EQ(popup->getMessageLabel()->getLocalZOrder(), 7);

    // The expected values fit 49 + t * (panel size - 70): t = 0.55 gives 49 + 0.55 * 343 = 237.65
    // in height, and t = 1 gives 49 + 514 across.
    popup->setMessagePositionY(0.55f);
    EXPECT_NEAR(popup->getMessageLabel()->getPositionY(), 237.65f, 1e-3f);
    popup->setMessagePositionX(2.0f);  // clamped to 1
    EXPECT_FLOAT_EQ(popup->getMessageLabel()->getPositionX(), 49.0f + 514.0f);

    // A new size lays the children out again and drops the message positions set above. The close
    // button stays 54 in from the top and right edges (500 - 54, 300 - 54), and the message
    // returns to 40 above the middle (150 + 40).
    popup->setPopSize(500.0f, 300.0f);
    EXPECT_EQ(popup->getCloseButton()->getPosition(), e2d::Vec2(446.0f, 246.0f));
    EXPECT_EQ(popup->getMessageLabel()->getPosition(), e2d::Vec2(250.0f, 190.0f));
}

TEST_F(PopLayerTest, ButtonsSitAtTheirZOrdersWithAMadePressedImage) {
    PopLayer* popup = yesNoPopup();
    popup->addOkBtnFrame("btn_ok", 290, 80, screen_, callfunc_selector(ScreenLayer::onOk));
    for (int z : {20, 30, 40}) {
        auto* button = dynamic_cast<TouchSprite*>(panelChild(popup, z));
        ASSERT_NE(button, nullptr) << z;
        auto* pressed = button->getSelectedImage();
        ASSERT_NE(pressed, nullptr) << z;
        // The made copy is one unit narrower than the 120 wide button, hence 119 / 120.
        EXPECT_FLOAT_EQ(pressed->getScaleX(), 119.0f / 120.0f);
        EXPECT_EQ(pressed->getOpacity(), 200);
        EXPECT_EQ(pressed->getColor(), (e2d::Color3B{200, 200, 200}));
    }
    EXPECT_EQ(panelChild(popup, 20)->getPosition(), e2d::Vec2(150.0f, 80.0f));
}

TEST_F(PopLayerTest, MessageKeyGivesTheTextWithLineBreaks) {
    PopLayer* popup = PopLayer::create();
    popup->setMessageKey("error");
    EXPECT_EQ(popup->getMessage(), "No answer.\nTry again later.");
    screen_->addLayer(popup, true, 100);
    popup->close();
    steps(1);
    EXPECT_EQ(notices_, (std::vector<std::string>{"open:error", "close:error"}));
}

// What using a popup does: the callbacks in order, and whether it closed.
struct UseCase {
    const char* name;
    bool hideClose;
    bool withOk;
    const char* action;  // "yes", "no", "close", "back"
    // The exact log expected, in order; a callback that must stay silent is simply absent.
    std::vector<std::string> log;
};

TEST_F(PopLayerTest, EachWayOfClosingRunsItsCallbacksThenRemovesThePopupOnce) {
    // The fourth case has an OK callback too, yet expects only "no" and "close": the back key
    // turns to OK only when the close button is hidden.
    const std::vector<UseCase> cases = {
        {"yes button", false, false, "yes", {"yes"}},
        {"no button", false, false, "no", {"no"}},
        {"close button", false, false, "close", {"close"}},
        {"back key with the close button", false, true, "back", {"no", "close"}},
        {"back key, close hidden, no OK callback", true, false, "back", {"no"}},
        {"back key, close hidden, OK callback", true, true, "back", {"no", "ok"}},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.name);
        screen_->log.clear();
        screen_->removed = 0;
        sounds_.clear();
        PopLayer* popup = yesNoPopup();
        // Keeps the popup alive past its removal, so that onScreen can still be asked after
        // steps(1); the release at the end of the loop balances it.
        popup->retain();
        if (c.hideClose) popup->hide_Back_Btn();
        if (c.withOk)
            popup->addOkBtnFrame("btn_ok", 290, 80, screen_, callfunc_selector(ScreenLayer::onOk));
        EXPECT_FALSE(screen_->isInputEnabled());

        const std::string action = c.action;
        if (action == "back") {
            backKey();
        } else if (action == "close") {
            tapNode(popup->getCloseButton());
        } else {
            tapNode(panelChild(popup, action == "yes" ? 20 : 30));
        }
        EXPECT_EQ(screen_->log, c.log);
        EXPECT_TRUE(popup->isClosing());
        EXPECT_TRUE(onScreen(popup)) << "removed only after the event";
        // A button plays one click sound, while the back key runs its callbacks silently.
        EXPECT_EQ(sounds_.size(), action == "back" ? 0u : 1u);

        steps(1);
        EXPECT_FALSE(onScreen(popup));
        EXPECT_EQ(screen_->removed, 1);
        EXPECT_TRUE(screen_->isInputEnabled());
        EXPECT_EQ(screen_->log, c.log) << "a popup that closed itself is not dismissed";
        popup->release();
    }
}

TEST_F(PopLayerTest, EnterPressesOkElseYesAndOnlyOnTheTopPopup) {
    auto enter = [] {
        uitest::view().handleKey(e2d::KeyCode::Enter, true);
        uitest::view().handleKey(e2d::KeyCode::Enter, false);
    };
    PopLayer* yesNo = yesNoPopup();
    // Both popups are pushed at z 100, and the later one counts as the top.
    PopLayer* upper = yesNoPopup();
    upper->addOkBtnFrame("btn_ok", 290, 80, screen_, callfunc_selector(ScreenLayer::onOk));
    enter();  // the upper popup's OK; the lower one waits under it
    EXPECT_EQ(screen_->log, std::vector<std::string>{"ok"});
    EXPECT_TRUE(upper->isClosing());
    EXPECT_FALSE(yesNo->isClosing());
    EXPECT_EQ(sounds_, std::vector<std::string>{"BTN_CLICK"});
    // The lower popup gets its input back only once the upper one has been removed, so the second
    // Enter needs this frame.
    steps(1);
    enter();  // then the lower one's yes
    EXPECT_EQ(screen_->log, (std::vector<std::string>{"ok", "yes"}));
    steps(1);
    EXPECT_EQ(screen_->removed, 2);

    PopLayer* message = PopLayer::create();  // no OK and no yes: Enter does nothing
    screen_->addLayer(message, true, 100);
    enter();
    EXPECT_FALSE(message->isClosing());
}

TEST_F(PopLayerTest, TwoButtonsInOneFrameCloseOnce) {
    PopLayer* popup = yesNoPopup();
    // No frame runs between the two taps, so the popup is still attached and the second button
    // also runs its callback. Only the removal is limited to one.
    tapNode(panelChild(popup, 20));
    tapNode(panelChild(popup, 30));
    EXPECT_EQ(screen_->log, (std::vector<std::string>{"yes", "no"}));
    // A second frame gives a doubled removal the chance to show up in the count.
    steps(2);
    EXPECT_EQ(screen_->removed, 1);
}

TEST_F(PopLayerTest, APopupUnderAnotherModalPopupIgnoresItsButtons) {
    PopLayer* lower = yesNoPopup();
    // This popup has no callbacks set, so the back key closes it without adding to the log.
    PopLayer* upper = PopLayer::create();
    screen_->addLayer(upper, true, 200);
    EXPECT_FALSE(lower->isInputEnabled());
    tapNode(panelChild(lower, 20));
    EXPECT_TRUE(screen_->log.empty());
    EXPECT_FALSE(lower->isClosing());

    // The back key closes the upper popup only.
    backKey();
    EXPECT_TRUE(upper->isClosing());
    EXPECT_FALSE(lower->isClosing());
    steps(1);
    EXPECT_TRUE(lower->isInputEnabled());
    tapNode(panelChild(lower, 20));
    EXPECT_EQ(screen_->log, std::vector<std::string>{"yes"});
}

TEST_F(PopLayerTest, PopupRemovedWithoutClosingRunsOnlyTheDismissCallback) {
    PopLayer* popup = yesNoPopup();
    // removeLayer goes round close(), so the dismiss callback runs during this call, before any
    // frame. The check after steps(1) shows that it does not run again.
    screen_->removeLayer(popup);
    EXPECT_EQ(screen_->log, std::vector<std::string>{"dismiss"});
    steps(1);
    EXPECT_EQ(screen_->log, std::vector<std::string>{"dismiss"});

    // Torn down with its screen.
    screen_->log.clear();
    yesNoPopup();
    // The callback writes to the screen while the screen is being detached, and the log is read
    // afterwards, so a reference is held until then.
    screen_->retain();
    screen_->removeFromParent();
    EXPECT_EQ(screen_->log, std::vector<std::string>{"dismiss"});
    screen_->release();
}

TEST_F(PopLayerTest, ConsentLookWithItsExtraButton) {
    // Neither frame is part of SetUp. The board's 640 x 700 becomes the panel size, unlike the
    // default look, which keeps its own measure.
    uitest::addFrame("gdpr/board.webp", 640, 700);
    uitest::addFrame("gdpr/bt_close.webp", 50, 50);
    PopLayer* popup = PopLayer::createConsent();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPanel()->getContentSize(), e2d::Size(640.0f, 700.0f));
    EXPECT_EQ(popup->getCloseButton()->getPosition(), e2d::Vec2(585.0f, 580.0f));
    EXPECT_EQ(popup->getCloseButton()->getContentSize(), e2d::Size(50.0f, 50.0f));
    EXPECT_EQ(popup->getCloseButton()->getParent(), popup->getPanel());
    ASSERT_NE(popup->getMessageLabel(), nullptr);
    EXPECT_EQ(popup->getMessageLabel()->getParent(), popup->getPanel());

    popup->addExtraBtnFrame("btn_ok", 320, 200, screen_, callfunc_selector(ScreenLayer::onOk));
    screen_->addLayer(popup, true, 100);
    tapNode(panelChild(popup, 50));
    EXPECT_EQ(screen_->log, std::vector<std::string>{"ok"});
    EXPECT_TRUE(popup->isClosing());
}

TEST_F(PopLayerTest, APopupWithoutOwnerDoesNotClose) {
    PopLayer* popup = PopLayer::create();
    // Added as a plain child instead of through addLayer, the popup has no owner to ask for its
    // removal, so the close button leaves it open and attached.
    scene_->addChild(popup);
    tapNode(popup->getCloseButton());
    EXPECT_FALSE(popup->isClosing());
    EXPECT_EQ(popup->getParent(), scene_);
}

}  // namespace
