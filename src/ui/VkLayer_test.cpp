/*
 * Checks how a layer keeps a stack of pushed layers and how that stack decides who receives touch
 * and key input. The fixture runs a scene, puts a counting owner on it and prepares four layers, A
 * to D, which the tests push and remove through the owner. The largest test walks a table of push
 * and remove sequences and compares the input state once each sequence has ended. The others look
 * at parent links and hooks, removal of a layer that is not stacked, delayed removal, screen
 * scaling and key delivery.
 */
#include "ui/VkLayer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine2d/scene/EngineTestSupport.h"
#include "ui/UiServices.h"

namespace {

// Replaces the notification hooks with counters, so a test can tell a hook that ran once from one
// that ran twice or not at all.
class CountingLayer : public VkLayer {
  public:
    // The caller gets an autoreleased pointer it does not own. A test that reads the layer after
    // taking it off its parent must retain it first, as the last test does.
    static CountingLayer* create() {
        auto* layer = new CountingLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onAddedLayer() override { ++added; }
    void onRemovedLayer() override { ++removed; }
    // Records releases; a press adds nothing here, so a press and release pair gives one entry.
    void onKeyReleased(e2d::KeyCode key, e2d::Event*) override { keys.push_back(key); }
    int added = 0;
    int removed = 0;
    std::vector<e2d::KeyCode> keys;
};

class VkLayerTest : public e2d::testing::EngineTest {
  protected:
    void SetUp() override {
        scene_ = runScene();
        fresh();
    }
    // A new owner on the scene and new layers to push.
    void fresh() {
        // owner_ is null on the first call, made from SetUp. Later calls come once per table case
        // and take the old owner off the scene, so its stack has no part in the next case.
        if (owner_ != nullptr) owner_->removeFromParent();
        owner_ = CountingLayer::create();
        scene_->addChild(owner_);
        // Replaces the pointers under the same four names, so a pointer fetched before fresh() is
        // not the one layer() returns afterwards.
        for (const char* name : {"A", "B", "C", "D"}) layers_[name] = VkLayer::create();
    }
    void TearDown() override {
        ui::setUiServices({});
        EngineTest::TearDown();
    }
    // "O" stands for the owner, which is not in the map. For an unknown name at() throws, so a
    // typo in a table fails the test instead of pushing a null layer.
    VkLayer* layer(const std::string& name) { return name == "O" ? owner_ : layers_.at(name); }

    e2d::Scene* scene_ = nullptr;
    CountingLayer* owner_ = nullptr;
    std::map<std::string, VkLayer*> layers_;
};

// One step of a stack case: push (modal or not) or remove a layer.
struct Op {
    enum Kind { PushModal, Push, Remove } kind;
    const char* layer;
};
// The map names the owner and the layers still stacked at the end; a removed layer is left out,
// and its state goes unchecked.
struct StackCase {
    const char* name;
    std::vector<Op> ops;
    // Expected input state of the owner "O" and each pushed layer.
    std::map<std::string, bool> enabled;
};

// The expected states follow one rule: a layer has input when no modal entry lies above it, and
// the owner counts as lying below the whole stack. With [A modal, B, C modal] left after D is
// removed, C is on, while B, A and the owner are off because C covers them.
TEST_F(VkLayerTest, ModalStackDecidesWhoReceivesInput) {
    const std::vector<StackCase> cases = {
        {"modal A", {{Op::PushModal, "A"}}, {{"O", false}, {"A", true}}},
        {"non-modal B over modal A changes nothing",
         {{Op::PushModal, "A"}, {Op::Push, "B"}},
         {{"O", false}, {"A", true}, {"B", true}}},
        {"removing B from [A modal, B] leaves A on and O off",
         {{Op::PushModal, "A"}, {Op::Push, "B"}, {Op::Remove, "B"}},
         {{"O", false}, {"A", true}}},
        {"modal B over non-modal A disables A and O",
         {{Op::Push, "A"}, {Op::PushModal, "B"}},
         {{"O", false}, {"A", false}, {"B", true}}},
        {"removing B from [A, B modal] enables A and O",
         {{Op::Push, "A"}, {Op::PushModal, "B"}, {Op::Remove, "B"}},
         {{"O", true}, {"A", true}}},
        {"removing C from [A modal, B, C] enables B and A, O stays off",
         {{Op::PushModal, "A"}, {Op::Push, "B"}, {Op::Push, "C"}, {Op::Remove, "C"}},
         {{"O", false}, {"A", true}, {"B", true}}},
        {"removing the bottom of [A modal, B modal] keeps B on, O off",
         {{Op::PushModal, "A"}, {Op::PushModal, "B"}, {Op::Remove, "A"}},
         {{"O", false}, {"B", true}}},
        {"removing C from [A, B modal, C] keeps A off under modal B",
         {{Op::Push, "A"}, {Op::PushModal, "B"}, {Op::Push, "C"}, {Op::Remove, "C"}},
         {{"O", false}, {"A", false}, {"B", true}}},
        {"a modal entry blocks everything under it, not only the entry below",
         {{Op::PushModal, "A"},
          {Op::Push, "B"},
          {Op::PushModal, "C"},
          {Op::Push, "D"},
          {Op::Remove, "D"}},
         {{"O", false}, {"A", false}, {"B", false}, {"C", true}}},
        {"removing everything enables the owner",
         {{Op::PushModal, "A"}, {Op::PushModal, "B"}, {Op::Remove, "B"}, {Op::Remove, "A"}},
         {{"O", true}}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty stack and layers with untouched input state, since the
        // sequences are written from that starting point.
        fresh();
        for (const Op& op : c.ops) {
            if (op.kind == Op::Remove) {
                EXPECT_TRUE(owner_->removeLayer(layer(op.layer)));
            } else {
                // All pushes use the same z-order, 10, so the expected results depend on push
                // order and the modal flag alone.
                EXPECT_TRUE(owner_->addLayer(layer(op.layer), op.kind == Op::PushModal, 10));
            }
        }
        for (const auto& [name, enabled] : c.enabled) {
            EXPECT_EQ(layer(name)->isInputEnabled(), enabled) << name;
            // isInputEnabled() could be right while one listener lags behind, so the touch and key
            // listeners are also compared with each other.
            EXPECT_EQ(layer(name)->getTouchListener()->isEnabled(),
                      layer(name)->getKeyListener()->isEnabled())
                << name << ": both listeners switch together";
        }
    }
}

TEST_F(VkLayerTest, PushAddsAChildAndTellsTheOwner) {
    VkLayer* a = layer("A");
    owner_->addLayer(a, true, 42);
    EXPECT_EQ(a->getParent(), owner_);
    EXPECT_EQ(a->getParentLayer(), owner_);
    EXPECT_EQ(a->getLocalZOrder(), 42);
    // An assertion rather than an expectation, because the next lines index entry 0 and must not
    // run on an empty stack.
    ASSERT_EQ(owner_->getLayerStack().size(), 1u);
    EXPECT_EQ(owner_->getLayerStack()[0]->zOrder, 42);
    EXPECT_TRUE(owner_->getLayerStack()[0]->modal);
    EXPECT_EQ(owner_->added, 1);
    EXPECT_TRUE(a->isActive());

    owner_->removeLayer(a);
    EXPECT_EQ(owner_->removed, 1);
    EXPECT_TRUE(owner_->getLayerStack().empty());
    // The layer has to leave the child list as well as the stack; otherwise it would stay attached
    // to the owner with no entry to manage it.
    EXPECT_EQ(owner_->getChildrenCount(), 0u);
}

TEST_F(VkLayerTest, RemoveOnEmptyStackIsFalseAndUnknownLayerStillRecomputes) {
    // The result tells whether there was a stack to work on, not whether the layer was found:
    // false here, but true below for B, which was never pushed.
    EXPECT_FALSE(owner_->removeLayer(layer("A")));

    // [A non-modal]; the screen switched A and itself off by hand. Removing a
    // layer that is not in the stack re-runs the recomputation.
    owner_->addLayer(layer("A"), false, 1);
    layer("A")->setInputEnabled(false);
    owner_->setInputEnabled(false);
    EXPECT_TRUE(owner_->removeLayer(layer("B")));
    EXPECT_TRUE(layer("A")->isInputEnabled());
    EXPECT_TRUE(owner_->isInputEnabled());
    // The recomputation alone must not notify: no layer left the stack, so the removal hook stays
    // silent.
    EXPECT_EQ(owner_->removed, 0);
}

TEST_F(VkLayerTest, ModalAnywhereInTheStackCounts) {
    EXPECT_FALSE(owner_->isUpLayerExistAndModal());
    // The modal entry goes in first and a non-modal one above it, so looking at the top entry
    // alone would give the wrong answer.
    owner_->addLayer(layer("A"), true, 1);
    owner_->addLayer(layer("B"), false, 2);
    EXPECT_TRUE(owner_->isUpLayerExistAndModal());
    owner_->removeLayer(layer("A"));
    EXPECT_FALSE(owner_->isUpLayerExistAndModal());
}

TEST_F(VkLayerTest, RemoveLayerLaterRemovesOnceAfterTheCurrentFrame) {
    VkLayer* a = layer("A");
    owner_->addLayer(a, true, 1);
    owner_->removeLayerLater(a);
    // The second request for the same layer must not lead to a second removal; the counter below
    // stays at 1.
    owner_->removeLayerLater(a);
    EXPECT_EQ(a->getParent(), owner_) << "still there until the timer fires";
    steps(1);
    EXPECT_TRUE(owner_->getLayerStack().empty());
    EXPECT_EQ(owner_->getChildrenCount(), 0u);
    EXPECT_EQ(owner_->removed, 1);
    // The pushed layer was modal, so the owner gets its input back only if the delayed removal
    // also recomputes the input state.
    EXPECT_TRUE(owner_->isInputEnabled());
    steps(3);
    EXPECT_EQ(owner_->removed, 1) << "the timer stopped after it fired";
}

TEST_F(VkLayerTest, ScaleToScreenUsesTheFullScreenFactors) {
    // The two factors differ, so swapping the axes would show up in the checks.
    ui::setFullScreenFactors(0.8f, 1.25f);
    auto* scaled = VkLayer::create();
    scaled->init(true);
    EXPECT_FLOAT_EQ(scaled->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(scaled->getScaleY(), 1.25f);
    auto* plain = VkLayer::create();
    // The factors are still 0.8 and 1.25 here, which shows that the argument of init decides
    // whether they are applied.
    plain->init(false);
    EXPECT_FLOAT_EQ(plain->getScaleX(), 1.0f);
}

TEST_F(VkLayerTest, ActiveFlagFollowsTheSceneAndKeysFollowInput) {
    auto* layer = CountingLayer::create();
    EXPECT_FALSE(layer->isActive());
    scene_->addChild(layer);
    EXPECT_TRUE(layer->isActive());
    EXPECT_TRUE(layer->isKeyEnabled());

    auto* view = e2d::Director::getInstance().getOpenGLView();
    view->handleKey(e2d::KeyCode::Back, true);
    view->handleKey(e2d::KeyCode::Back, false);
    EXPECT_EQ(layer->keys.size(), 1u);

    layer->setInputEnabled(false);
    EXPECT_FALSE(layer->isKeyEnabled());
    // A release is sent without a press because releases are what the layer records; the count
    // must stay at the 1 from before.
    view->handleKey(e2d::KeyCode::Back, false);
    EXPECT_EQ(layer->keys.size(), 1u) << "a disabled layer hears no key";

    // The extra reference keeps the layer alive through removeFromParent(), so isActive() can
    // still be read; release() below gives it back.
    layer->retain();
    layer->removeFromParent();
    EXPECT_FALSE(layer->isActive());
    layer->release();
}

}  // namespace
