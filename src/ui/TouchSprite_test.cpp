/*
 * Sends press, move and release gestures to buttons and checks which clicks the handler hears and
 * which image shows. Each test gets a new scene, three cached frames and a click layer that notes
 * the calls, plus a sound service that notes names instead of playing. The raw handler gives the
 * answer set on the layer, so a test can accept or refuse presses. The guarded one goes through
 * the click guard and counts the clicks it acts on.
 */
#include "ui/TouchSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/UiServices.h"
#include "ui/UiTestSupport.h"

namespace {

using uitest::Click;

// A 100 x 60 button centred at (200, 300) on a layer of its own.
class TouchSpriteTest : public e2d::testing::EngineTest {
  protected:
    void SetUp() override {
        scene_ = runScene();
        uitest::addFrame("btn_n", 100, 60, 250);
        uitest::addFrame("btn_p", 100, 60, 120);
        uitest::addFrame("btn_d", 100, 60, 60);
        layer_ = uitest::ClickLayer::create();
        scene_->addChild(layer_);
        ui::UiServices services;
        // Keeps the names in order, so a test can tell both which sound was asked for and how
        // often.
        services.playSoundEffect = [this](const std::string& name) {
            sounds_.push_back(name);
            return 1;
        };
        ui::setUiServices(services);
    }
    void TearDown() override {
        // The sound function holds a plain `this`, so it is taken out before the fixture goes
        // away.
        ui::setUiServices({});
        EngineTest::TearDown();
    }
    TouchSprite* button(SEL_ClickHandler handler, const char* pressed = "btn_p",
                        const char* disabled = "btn_d") {
        auto* sprite =
            TouchSprite::createWithSpriteFrameName("btn_n", pressed, disabled, layer_, handler);
        // With the centre here the 100 x 60 button covers x from 150 to 250 and y from 270 to 330;
        // the touch points in the tests are chosen against these edges.
        sprite->setPosition(200.0f, 300.0f);
        // The tag comes back in each reported click, which is why the expected clicks carry a 7.
        sprite->setTag(7);
        layer_->addChild(sprite);
        return sprite;
    }
    // Which image shows: "normal", "pressed", "disabled", or "none".
    static std::string showing(const TouchSprite* sprite) {
        std::string shown;
        auto note = [&](const e2d::Node* image, const char* name) {
            // Names are joined, so two images showing at once give "normal+pressed" and fail the
            // comparison. Only the image's own flag is read; a hidden button can still report
            // "normal".
            if (image != nullptr && image->isVisible())
                shown += shown.empty() ? name : "+" + std::string(name);
        };
        note(sprite->getNormalImage(), "normal");
        note(sprite->getSelectedImage(), "pressed");
        note(sprite->getDisabledImage(), "disabled");
        return shown.empty() ? "none" : shown;
    }

    e2d::Scene* scene_ = nullptr;
    uitest::ClickLayer* layer_ = nullptr;
    std::vector<std::string> sounds_;
};

TEST_F(TouchSpriteTest, ImagesAreChildrenWithTheirZOrdersAndTags) {
    TouchSprite* sprite = button(click_selector(uitest::ClickLayer::onClick_Guarded));
    EXPECT_EQ(sprite->getContentSize(), e2d::Size(100.0f, 60.0f));
    const struct {
        e2d::Node* image;
        int z;
        int tag;
    } images[] = {{sprite->getNormalImage(), -30, 10},
                  {sprite->getSelectedImage(), -20, 20},
                  {sprite->getDisabledImage(), -10, 30}};
    for (const auto& expected : images) {
        ASSERT_NE(expected.image, nullptr);
        EXPECT_EQ(expected.image->getParent(), sprite);
        EXPECT_EQ(expected.image->getLocalZOrder(), expected.z);
        EXPECT_EQ(expected.image->getTag(), expected.tag);
        EXPECT_EQ(expected.image->getAnchorPoint(), e2d::Vec2(0.0f, 0.0f));
    }
    // The three images exist from the start, but only the normal one may show before the first
    // touch.
    EXPECT_EQ(showing(sprite), "normal");
    EXPECT_TRUE(sprite->getTouchEnable());
    EXPECT_TRUE(sprite->isEnabled());
    EXPECT_FALSE(sprite->isSelected());
}

// A gesture, the clicks the raw handler hears and what the button shows.
struct GestureCase {
    const char* name;
    bool answer;                                    // what the handler returns
    std::vector<std::pair<char, e2d::Vec2>> steps;  // 'p'ress, 'm'ove, 'r'elease
    // Each entry is event id, tag, inside: {2, 7, false} is a release outside the button with tag
    // 7.
    std::vector<Click> clicks;
    std::string showingAfter;
};

TEST_F(TouchSpriteTest, ClickContractReportsEachStepOfTheTrackedFinger) {
    const e2d::Vec2 in{210.0f, 310.0f};
    const e2d::Vec2 out{400.0f, 310.0f};
    // The right and top edges are at 250 and 330, so this point is one unit inside both.
    const e2d::Vec2 edge{249.0f, 329.0f};  // just inside the 100 x 60 rectangle
    const std::vector<GestureCase> cases = {
        {"tap inside", true, {{'p', in}, {'r', in}}, {{0, 7, true}, {2, 7, true}}, "normal"},
        {"press at the edge",
         true,
         {{'p', edge}, {'r', edge}},
         {{0, 7, true}, {2, 7, true}},
         "normal"},
        {"press outside sends nothing", true, {{'p', out}, {'r', in}}, {}, "normal"},
        {"refused press is not tracked",
         false,
         {{'p', in}, {'m', out}, {'r', out}},
         {{0, 7, true}},
         "normal"},
        {"drag out, back in, release inside",
         true,
         {{'p', in}, {'m', out}, {'m', in}, {'r', in}},
         {{0, 7, true}, {1, 7, false}, {1, 7, true}, {2, 7, true}},
         "normal"},
        {"release outside",
         true,
         {{'p', in}, {'m', out}, {'r', out}},
         {{0, 7, true}, {1, 7, false}, {2, 7, false}},
         "normal"},
    };
    // The refused press hears one click and no more: its move and release find no tracked finger.
    // A press outside does not reach the handler at all, even when the finger is lifted inside.
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The layer is shared by the cases, so the clicks of the one before must go first.
        layer_->clicks.clear();
        layer_->answer = c.answer;
        TouchSprite* sprite = button(click_selector(uitest::ClickLayer::onClick_Raw));
        for (const auto& [kind, at] : c.steps) {
            if (kind == 'p') uitest::press(at.x, at.y);
            if (kind == 'm') uitest::move(at.x, at.y);
            if (kind == 'r') uitest::release(at.x, at.y);
        }
        EXPECT_EQ(layer_->clicks, c.clicks);
        EXPECT_EQ(showing(sprite), c.showingAfter);
        EXPECT_FALSE(sprite->isTracking());
        // A case without clicks would still find the sender of an earlier case here.
        if (!c.clicks.empty()) {
            EXPECT_EQ(layer_->lastSender, sprite);
        }
        // The next case puts its button on the same spot, so this one must not stay to take the
        // touches.
        sprite->removeFromParent();
    }
}

TEST_F(TouchSpriteTest, PressedImageFollowsTheFingerInAndOut) {
    TouchSprite* sprite = button(click_selector(uitest::ClickLayer::onClick_Guarded));
    uitest::press(200.0f, 300.0f);
    EXPECT_EQ(showing(sprite), "pressed");
    EXPECT_TRUE(sprite->isSelected());
    // Far past the right edge at 250. The finger is still tracked, so coming back shows the
    // pressed image again.
    uitest::move(500.0f, 300.0f);
    EXPECT_EQ(showing(sprite), "normal");
    uitest::move(205.0f, 300.0f);
    EXPECT_EQ(showing(sprite), "pressed");
    uitest::release(205.0f, 300.0f);
    EXPECT_EQ(showing(sprite), "normal");
    EXPECT_EQ(layer_->performed, 1);
    // Four steps reach the handler, but the guard plays the sound only for the release inside.
    EXPECT_EQ(sounds_, std::vector<std::string>{"BTN_CLICK"});
}

TEST_F(TouchSpriteTest, GuardedHandlerDoesNothingOnReleaseOutside) {
    button(click_selector(uitest::ClickLayer::onClick_Guarded));
    uitest::press(200.0f, 300.0f);
    uitest::move(500.0f, 300.0f);
    // The handler hears this release with inside false, and the guard refuses it before it gets to
    // the sound.
    uitest::release(500.0f, 300.0f);
    EXPECT_EQ(layer_->performed, 0);
    EXPECT_TRUE(sounds_.empty());
}

TEST_F(TouchSpriteTest, ModalLayerOverTheOwnerBlocksItsButtons) {
    TouchSprite* sprite = button(click_selector(uitest::ClickLayer::onClick_Guarded));
    // The new layer is modal and turns off the input of layer_, which is the owner the guard asks
    // about.
    layer_->addLayer(VkLayer::create(), true, 10);
    uitest::press(200.0f, 300.0f);
    // The button's own listener still hears the press; the guard refuses it.
    ASSERT_EQ(layer_->clicks.size(), 1u);
    EXPECT_FALSE(sprite->isTracking());
    uitest::release(200.0f, 300.0f);
    // The refused press was not tracked, so the release adds no click.
    EXPECT_EQ(layer_->clicks.size(), 1u);
    EXPECT_EQ(layer_->performed, 0);
    EXPECT_EQ(showing(sprite), "normal");
}

TEST_F(TouchSpriteTest, PressesAreRefusedUnlessEnabledVisibleAndHandled) {
    struct Case {
        const char* name;
        void (*prepare)(TouchSprite*);
    };
    // Each entry breaks one condition for a press. The raw handler has no guard, so an empty click
    // list shows that the sprite itself refused. Clearing the callback also turns touch off, as
    // there is no target any more.
    const Case cases[] = {
        {"disabled", [](TouchSprite* s) { s->setEnabled(false); }},
        {"hidden", [](TouchSprite* s) { s->setVisible(false); }},
        {"parent hidden", [](TouchSprite* s) { s->getParent()->setVisible(false); }},
        {"touch not enabled", [](TouchSprite* s) { s->setTouchEnable(false); }},
        {"no handler", [](TouchSprite* s) { s->setCallBack(nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer_->clicks.clear();
        // Each case has a parent of its own, so "parent hidden" does not hide the layer the other
        // cases use.
        auto* holder = e2d::Node::create();
        layer_->addChild(holder);
        auto* sprite = TouchSprite::createWithSpriteFrameName(
            "btn_n", "btn_p", nullptr, layer_, click_selector(uitest::ClickLayer::onClick_Raw));
        sprite->setPosition(200.0f, 300.0f);
        holder->addChild(sprite);
        c.prepare(sprite);
        uitest::tap(200.0f, 300.0f);
        EXPECT_TRUE(layer_->clicks.empty());
        EXPECT_FALSE(sprite->isSelected());
        holder->removeFromParent();
    }
}

TEST_F(TouchSpriteTest, DisabledImageShowsOnlyWhenThereIsOne) {
    TouchSprite* with = button(click_selector(uitest::ClickLayer::onClick_Guarded));
    with->setEnabled(false);
    EXPECT_EQ(showing(with), "disabled");
    // Hiding and showing sets the flags of all images, so the disabled one has to be chosen again
    // afterwards.
    with->setVisible(false);
    with->setVisible(true);
    EXPECT_EQ(showing(with), "disabled") << "setVisible(true) keeps the disabled look";
    with->setEnabled(true);
    EXPECT_EQ(showing(with), "normal");

    TouchSprite* without =
        button(click_selector(uitest::ClickLayer::onClick_Guarded), "btn_p", nullptr);
    // With no disabled image to put in its place, the normal one must stay visible.
    without->setEnabled(false);
    EXPECT_EQ(showing(without), "normal");
}

TEST_F(TouchSpriteTest, DisablingDuringAPressEndsItOnRelease) {
    TouchSprite* sprite = button(click_selector(uitest::ClickLayer::onClick_Raw));
    uitest::press(200.0f, 300.0f);
    // Tracking goes on after this call. The release still ends the press, but acceptsTouches now
    // keeps it from the handler, so the press remains the only click.
    sprite->setEnabled(false);
    uitest::release(200.0f, 300.0f);
    EXPECT_FALSE(sprite->isTracking());
    EXPECT_FALSE(sprite->isSelected());
    EXPECT_EQ(showing(sprite), "disabled");
    EXPECT_EQ(layer_->clicks.size(), 1u) << "a disabled button's handler hears no release";
}

TEST_F(TouchSpriteTest, OnlyTheTrackedFingerMovesAndReleases) {
    button(click_selector(uitest::ClickLayer::onClick_Raw));
    uitest::press(200.0f, 300.0f, 1);
    // The second finger lands outside the button, so the first stays the tracked one. Its release
    // carries id 2, finds no match and is not reported.
    uitest::press(600.0f, 900.0f, 2);
    uitest::release(600.0f, 900.0f, 2);
    EXPECT_EQ(layer_->clicks.size(), 1u);
    uitest::release(200.0f, 300.0f, 1);
    EXPECT_EQ(layer_->clicks.back(), (Click{2, 7, true}));
}

TEST_F(TouchSpriteTest, AnAcceptedPressStopsTheTouchReachingNodesBelow) {
    // Two buttons on the same spot: the one drawn on top takes the press.
    TouchSprite* below = button(click_selector(uitest::ClickLayer::onClick_Raw));
    // Both have the same z order, so the one added later is drawn on top and gets the touch first.
    TouchSprite* above = button(click_selector(uitest::ClickLayer::onClick_Raw));
    below->setTag(1);
    above->setTag(2);
    uitest::tap(200.0f, 300.0f);
    // A tap is a press and a release, and both go to the upper button: the accepted press stops
    // there and the lower one tracks nothing.
    ASSERT_EQ(layer_->clicks.size(), 2u);
    EXPECT_EQ(layer_->clicks[0].tag, 2);
    EXPECT_EQ(layer_->clicks[1].tag, 2);

    // A refused press goes on to the button below.
    layer_->clicks.clear();
    layer_->answer = false;
    uitest::press(200.0f, 300.0f);
    // Each button is asked once, the upper one first, and neither takes the press.
    ASSERT_EQ(layer_->clicks.size(), 2u);
    EXPECT_EQ(layer_->clicks[0].tag, 2);
    EXPECT_EQ(layer_->clicks[1].tag, 1);
}

TEST_F(TouchSpriteTest, HitRectangleFollowsTheAnchor) {
    TouchSprite* sprite = button(click_selector(uitest::ClickLayer::onClick_Raw));
    EXPECT_EQ(sprite->rect(), e2d::Rect(-50.0f, -30.0f, 100.0f, 60.0f));
    // The rectangle now runs from x 200 to 300 and y 300 to 360. The point (160, 300) was inside
    // before and is outside now; (290, 350) is the other way round.
    sprite->setAnchorPoint(e2d::Vec2(0.0f, 0.0f));
    EXPECT_EQ(sprite->rect(), e2d::Rect(0.0f, 0.0f, 100.0f, 60.0f));
    uitest::tap(160.0f, 300.0f);  // left of the origin now
    EXPECT_TRUE(layer_->clicks.empty());
    uitest::tap(290.0f, 350.0f);
    EXPECT_EQ(layer_->clicks.size(), 2u);
}

TEST_F(TouchSpriteTest, ImageSetters) {
    // Starts with the normal image alone, so a pressed or disabled image seen later comes from the
    // setters under test.
    TouchSprite* sprite = button(click_selector(uitest::ClickLayer::onClick_Raw), nullptr, nullptr);
    e2d::Node* normal = sprite->getNormalImage();
    sprite->setSelectedImage(normal);
    EXPECT_EQ(sprite->getSelectedImage(), nullptr) << "the normal image cannot be the pressed one";

    sprite->setSelectedImageAutoCreate();
    auto* pressed = dynamic_cast<e2d::Sprite*>(sprite->getSelectedImage());
    ASSERT_NE(pressed, nullptr);
    // The normal image is 100 x 60 and the copy is one unit smaller each way, so the two scales
    // differ slightly.
    EXPECT_FLOAT_EQ(pressed->getScaleX(), 99.0f / 100.0f);
    EXPECT_FLOAT_EQ(pressed->getScaleY(), 59.0f / 60.0f);
    EXPECT_EQ(pressed->getOpacity(), 230);
    EXPECT_EQ(pressed->getColor(), (e2d::Color3B{196, 196, 196}));
    EXPECT_EQ(pressed->getTag(), 20);
    EXPECT_FALSE(pressed->isVisible());

    sprite->setDisabledImageAutoCreate();
    ASSERT_NE(sprite->getDisabledImage(), nullptr);
    EXPECT_EQ(sprite->getDisabledImage()->getLocalZOrder(), -10);

    auto* bigger = e2d::Sprite::createWithSpriteFrameName("btn_p");
    // Cut to another size than the old 100 x 60, so the content size check below can tell whether
    // the new image was measured.
    bigger->setTextureRect(e2d::Rect(0.0f, 0.0f, 80.0f, 40.0f));
    sprite->setNormalImage(bigger);
    EXPECT_EQ(sprite->getNormalImage(), bigger);
    // The replaced image is taken out of the button, not just hidden.
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), e2d::Size(80.0f, 40.0f));
    EXPECT_EQ(bigger->getTag(), 10);
}

TEST_F(TouchSpriteTest, OpacityAndColourReachEveryImage) {
    TouchSprite* sprite = button(click_selector(uitest::ClickLayer::onClick_Raw));
    sprite->setOpacity(90);
    sprite->setColor(e2d::Color3B{1, 2, 3});
    // Two of the three images are hidden at this point; they must get the values too, or the look
    // would jump at the next press.
    for (e2d::Node* image :
         {sprite->getNormalImage(), sprite->getSelectedImage(), sprite->getDisabledImage()}) {
        EXPECT_EQ(image->getOpacity(), 90);
        EXPECT_EQ(image->getColor(), (e2d::Color3B{1, 2, 3}));
    }
}

}  // namespace
