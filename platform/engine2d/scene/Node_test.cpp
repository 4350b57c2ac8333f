/*
 * Exercises nodes through the public interface: ordering, lookup and removal, transforms, colour
 * cascading, notifications and visibility. Tests that need a running tree or a drawn frame start
 * with runScene and step the director, then inspect the frame's render queue. The others build
 * loose nodes and drain the autorelease pool at the end, after which their pointers must not be
 * used.
 */
#include "engine2d/scene/Node.h"

#include <gtest/gtest.h>

#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/scene/EngineTestSupport.h"
#include "engine2d/scene/Sprite.h"

namespace e2d {
namespace {

using testing::EngineTest;
using testing::RecordingNode;

// Rotation goes through floating-point sine and cosine, so a result such as 0 at 90 degrees is
// only approximately reached.
constexpr float kTol = 1e-3f;

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
}

class NodeTest : public EngineTest {};

TEST_F(NodeTest, ChildrenSortByZThenArrivalAndDrawInThatOrder) {
    Scene* scene = runScene();
    // Each sprite has its own texture, so the batches show the draw order.
    struct Entry {
        const char* name;
        int z;
    };
    // Sorted by z this gives d (-1), then b and e (0), then a and c (1), with equals in the order
    // they were added.
    const Entry entries[] = {{"a", 1}, {"b", 0}, {"c", 1}, {"d", -1}, {"e", 0}};
    std::vector<Texture2D*> textures;
    for (const Entry& e : entries) {
        Texture2D* texture = testing::solidTexture(2, 2);
        textures.push_back(texture);
        Sprite* sprite = Sprite::createWithTexture(texture);
        scene->addChild(sprite, e.z, std::string(e.name));
    }
    // Reads through getChildren, which sorts first, so each call sees the effect of the latest
    // reorder.
    auto names = [&] {
        std::string out;
        for (Node* child : scene->getChildren()) out += child->getName();
        return out;
    };
    EXPECT_EQ(names(), "dbeac");
    scene->reorderChild(scene->getChildByName("a"), 1);  // a arrives again: after c
    EXPECT_EQ(names(), "dbeca");
    scene->getChildByName("d")->setLocalZOrder(5);
    EXPECT_EQ(names(), "becad");

    // Produces one frame without advancing time, so the queue reflects the order set up above.
    Director::getInstance().step(0.0f);
    const RenderQueue& queue = Director::getInstance().lastFrameQueue();
    ASSERT_EQ(queue.batches().size(), 5u);
    const char* order = "becad";
    for (std::size_t i = 0; i < 5; ++i) {
        // Turns a letter into its position in entries, which is also its texture's index: 'b'
        // gives 1 and 'e' gives 4.
        const std::size_t index = static_cast<std::size_t>(order[i] - 'a');
        EXPECT_EQ(queue.batches()[i].texture, textures[index]) << i;
    }
}

TEST_F(NodeTest, TagsNamesAndRemoval) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    parent->addChild(a, 0, 10);
    parent->addChild(b, 0, std::string("bee"));
    EXPECT_EQ(parent->getChildByTag(10), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_EQ(parent->getChildByTag(11), nullptr);
    EXPECT_EQ(a->getParent(), parent);
    EXPECT_EQ(a->getReferenceCount(), 2u);  // the pool's and the parent's
    parent->removeChildByTag(10);
    EXPECT_EQ(a->getParent(), nullptr);
    // The pool's reference is what keeps the removed node alive, so it can still be queried here.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    b->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    AutoreleasePool::drain();
}

TEST_F(NodeTest, TransformsAndNodeSpaceConversion) {
    // The parent is itself a root, so its own space is world space: a point p in it lands at (100
    // + 2 * p.x, 200 + 2 * p.y).
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);

    // The child's centre sits at its position in the parent.
    expectNear(child->convertToWorldSpace(Vec2(20, 10)), Vec2(120, 220), "centre");
    // The anchor lies at (20, 10) in points, so the child's corner is at (-10, 0) in the parent,
    // and the parent maps that to (100 - 20, 200 + 0).
    expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(80, 200), "lower-left");
    expectNear(child->convertToNodeSpace(Vec2(120, 220)), Vec2(20, 10), "back");
    expectNear(child->convertToNodeSpaceAR(Vec2(120, 220)), Vec2(0, 0), "anchor-relative");
    // The box is in the parent's space, so the parent's scale of 2 does not show in it.
    EXPECT_EQ(child->getBoundingBox(), Rect(-10, 0, 40, 20));

    // 90 degrees clockwise turns the +x axis into -y.
    child->setRotation(90.0f);
    // Ten units along the child's x axis now point down, from (10, 10) to (10, 0) in the parent,
    // which is (120, 200) in the world.
    expectNear(child->convertToWorldSpaceAR(Vec2(10, 0)), Vec2(120, 200), "rotated");
    // A quarter turn about the centre (10, 10) swaps width and height: the box spans 0 to 20 in x
    // and -10 to 30 in y.
    const Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 0.0f, kTol);
    EXPECT_NEAR(box.origin.y, -10.0f, kTol);
    EXPECT_NEAR(box.size.width, 20.0f, kTol);
    EXPECT_NEAR(box.size.height, 40.0f, kTol);

    // Layers are placed by their corner but scale about their centre.
    Layer* layer = Layer::create();
    layer->setScale(0.5f);
    expectNear(layer->convertToWorldSpace(Vec2(360, 640)), Vec2(360, 640), "layer centre");
    // Halving the scale about (360, 640) pulls the corner half of the way towards that point.
    expectNear(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(180, 320), "layer corner");
    AutoreleasePool::drain();
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B{255, 0, 128});
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());

    // The parent's opacity and colour were set earlier, so switching the cascade on must push the
    // current values to the existing child.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    child->setOpacity(128);
    // 128 * 128 / 255 truncates to 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
    Node* late = Node::create();
    parent->addChild(late);
    // A child added later picks up the parent's factor on insertion: 255 * 128 / 255 = 128.
    EXPECT_EQ(late->getDisplayedOpacity(), 128);

    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    AutoreleasePool::drain();
}

TEST_F(NodeTest, NotificationsReachChildrenFirstOnEnterAndLastOnExit) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    RecordingNode* parent = RecordingNode::create("parent", &log);
    // The parent is not running yet, so this adds nothing to the log.
    parent->addChild(RecordingNode::create("child", &log));
    scene->addChild(parent);
    // The scene is already running with its transition finished, so a single addChild delivers
    // both the enter and the entered round.
    EXPECT_EQ(log, (std::vector<std::string>{"enter:child", "enter:parent", "entered:child",
                                             "entered:parent"}));
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exiting:parent", "exiting:child", "exit:parent",
                                             "exit:child"}));
    EXPECT_FALSE(parent->isRunning());
}

// A node whose onEnter removes its next sibling: the walk must survive it.
class SiblingRemover : public Node {
  public:
    static SiblingRemover* create() {
        auto* node = new SiblingRemover();
        node->init();
        node->autorelease();
        return node;
    }
    void onEnter() override {
        // The base call comes first, so this node is already running when it removes its sibling.
        // The holder is not yet running, so the victim leaves without exit notifications.
        Node::onEnter();
        if (Node* victim = getParent()->getChildByName("victim")) victim->removeFromParent();
    }
};

TEST_F(NodeTest, ChangingTheTreeDuringNotificationsIsSafe) {
    Scene* scene = runScene();
    Node* holder = Node::create();
    // Insertion order is walk order at equal z, so the victim is still waiting for its turn when
    // it is removed.
    holder->addChild(SiblingRemover::create());
    holder->addChild(Node::create(), 0, std::string("victim"));
    holder->addChild(Node::create(), 0, std::string("after"));
    scene->addChild(holder);
    EXPECT_EQ(holder->getChildrenCount(), 2u);
    // Shows that the walk went on past the removed sibling and entered the one behind it.
    EXPECT_TRUE(holder->getChildByName("after")->isRunning());
}

TEST_F(NodeTest, InvisibleNodesDrawNothing) {
    Scene* scene = runScene();
    Sprite* sprite = Sprite::createWithTexture(testing::solidTexture(2, 2));
    Sprite* inner = Sprite::createWithTexture(testing::solidTexture(2, 2));
    sprite->addChild(inner);
    scene->addChild(sprite);
    Director::getInstance().step(0.0f);
    EXPECT_EQ(Director::getInstance().lastFrameQueue().quadCount(), 2u);
    // Only the outer sprite is hidden; the inner one keeps its own visible flag, yet both quads
    // disappear because visit stops at the parent.
    sprite->setVisible(false);
    Director::getInstance().step(0.0f);
    EXPECT_EQ(Director::getInstance().lastFrameQueue().quadCount(), 0u);
}

}  // namespace
}  // namespace e2d
