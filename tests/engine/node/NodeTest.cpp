// SPDX-License-Identifier: GPL-3.0-or-later
// Node transforms, bounding boxes, child order and lifecycle.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// Checks scene nodes through the engine's public calls: box and point transforms, child order,
// reference counts, scene switching and touch registration. The geometry tests work on loose
// nodes, while the lifecycle tests hand a scene to the director and call stepFrames, because a
// requested scene takes over in a frame and not inside the call. Recorder nodes write their enter,
// exit and destruction into the events list owned by the fixture, so that list has to live longer
// than they do. GreedyLayer does the same for touches with a counter on the test's stack.
class NodeTest : public qtest::EngineFixture {
  protected:
    // Outlives the scenes, which the harness drops in TearDown.
    std::vector<std::string> events;
};

Node* makeNode(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

// Compares with a tolerance because a 90 degree turn goes through float sine and cosine, which
// leave tiny residues instead of exact zeros.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

// One row is applied to a 100 by 50 node positioned at (200, 300); expected is the resulting
// axis-aligned box, with its origin at the lower left.
struct BoxCase {
    const char* name;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Rect expected;
};

class BoundingBoxTest : public NodeTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoundingBoxTest, FollowsAnchorScaleAndRotation) {
    const BoxCase& c = GetParam();
    Node* n = makeNode(100, 50);
    // The position is where the anchor lands, not the corner. With a centre anchor the origin is
    // 200 - 50 = 150 and 300 - 25 = 275; scaled by 2 and 0.5 the box is 200 by 25, so its origin
    // becomes 200 - 100 = 100 and 300 - 12.5 = 287.5.
    n->setPosition(200, 300);
    n->setAnchorPoint(c.anchor);
    n->setScaleX(c.scaleX);
    n->setScaleY(c.scaleY);
    n->setRotation(c.rotation);
    expectRect(n->getBoundingBox(), c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
               c.expected.size.height);
}

// In quarterTurnCorner a clockwise quarter turn takes (x, y) to (y, -x), so the far corner (100,
// 50) goes to (50, -100) and the box spans x 200 to 250 and y 200 to 300. The name of a row
// becomes part of the test's name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBoxTest,
    ::testing::Values(BoxCase{"bottomLeft", Vec2(0, 0), 1, 1, 0, Rect(200, 300, 100, 50)},
                      BoxCase{"centre", Vec2(0.5f, 0.5f), 1, 1, 0, Rect(150, 275, 100, 50)},
                      BoxCase{"scaledAboutCentre", Vec2(0.5f, 0.5f), 2, 0.5f, 0,
                              Rect(100, 287.5f, 200, 25)},
                      BoxCase{"topRight", Vec2(1, 1), 1, 1, 0, Rect(100, 250, 100, 50)},
                      // A quarter turn clockwise about the centre swaps the sides.
                      BoxCase{"quarterTurn", Vec2(0.5f, 0.5f), 1, 1, 90, Rect(175, 250, 50, 100)},
                      // About the bottom-left corner, clockwise in a y-up space goes downwards.
                      BoxCase{"quarterTurnCorner", Vec2(0, 0), 1, 1, 90, Rect(200, 200, 50, 100)}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

TEST_F(NodeTest, ClockwiseRotationMovesRightPointDown) {
    Node* n = makeNode(10, 10);
    n->setRotation(90);
    // Position and anchor are left at their defaults. The result (0, -10) needs a turn about the
    // local origin; about the centre (5, 5) the same point would end elsewhere.
    const Vec2 p = n->convertToWorldSpace(Vec2(10, 0));
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -10, 1e-4);
}

TEST_F(NodeTest, WorldAndNodeSpaceAreInverse) {
    Node* parent = makeNode(400, 400);
    parent->setPosition(50, 60);
    parent->setScale(2);
    parent->setRotation(30);
    Node* child = makeNode(20, 20);
    child->setPosition(100, 40);
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setScaleX(0.5f);
    child->setRotation(-45);
    // The conversions below go through the parent's transform, so the child has to be attached
    // before any of them.
    parent->addChild(child);
    const Vec2 local(3, 7);
    const Vec2 world = child->convertToWorldSpace(local);
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, local.x, 1e-3);
    EXPECT_NEAR(back.y, local.y, 1e-3);
    // The child's anchor lands on its position in the parent's space.
    const Vec2 anchorWorld = child->convertToWorldSpace(Vec2(10, 10));
    // Half of a 20 by 20 node is the local point (10, 10), the one point the child's own scale and
    // rotation leave in place. Only the parent's transform is then left between it and (100, 40).
    const Vec2 expected = parent->convertToWorldSpace(Vec2(100, 40));
    EXPECT_NEAR(anchorWorld.x, expected.x, 1e-3);
    EXPECT_NEAR(anchorWorld.y, expected.y, 1e-3);
}

TEST_F(NodeTest, ChildrenSortByZThenArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1, 10);
    parent->addChild(b, -1, 11);
    parent->addChild(c, 1, 12);
    parent->addChild(d, 0, 13);
    // The z values are b -1, d 0, a 1 and c 1; a and c tie, and a comes first because it was added
    // first. The last argument of addChild is the tag, which plays no part in the order.
    const std::vector<Node*> expected{b, d, a, c};
    EXPECT_EQ(parent->getChildren(), expected);
    EXPECT_EQ(parent->getChildByTag(12), c);
    parent->reorderChild(a, 2);
    const std::vector<Node*> reordered{b, d, c, a};
    EXPECT_EQ(parent->getChildren(), reordered);
}

TEST_F(NodeTest, ParentKeepsChildAliveAndRemovalFreesIt) {
    // Counts are compared with this starting value, since the fixture may hold live objects of its
    // own.
    const int64_t before = engine::Ref::getLiveCount();
    {
        // The Ptr holds its own reference, so the drain below does not free the parent along with
        // the pool's share.
        engine::Ptr<Node> parent(Node::create());
        Node* child = Node::create();
        parent->addChild(child);
        // Draining drops the reference that create() left with the pool, so the one remaining
        // count on the child is its parent's.
        engine::AutoreleasePool::shared().drain();
        EXPECT_EQ(child->getReferenceCount(), 1u);
        EXPECT_EQ(child->getParent(), parent.get());
        // This gives up the child's last reference and destroys it, so the child pointer must not
        // be used from here on.
        parent->removeChild(child);
        EXPECT_EQ(engine::Ref::getLiveCount(), before + 1);  // only the parent is left
    }
    EXPECT_EQ(engine::Ref::getLiveCount(), before);
}

TEST_F(NodeTest, AddingNullOrParentedChildIsRefusedWithALog) {
    Node* parent = Node::create();
    Node* other = Node::create();
    Node* child = Node::create();
    parent->addChild(nullptr);
    parent->addChild(child);
    other->addChild(child);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    // One line is for the null child and one for the child that already has a parent; the accepted
    // addChild logs nothing.
    EXPECT_EQ(logLines().size(), 2u) << ::testing::PrintToString(logLines());
}

// Reports its own life to a list it does not own. Both the list and the name are kept as bare
// pointers: the list must outlive the node, because the destructor still writes to it, and string
// literals serve well as names.
class Recorder : public Node {
  public:
    static Recorder* create(std::vector<std::string>* events, const char* name) {
        auto* r = new Recorder();
        r->events_ = events;
        r->name_ = name;
        // The first reference goes to the pool, so the caller must attach the node to a parent
        // before the pool is next drained.
        r->autorelease();
        return r;
    }
    void onEnter() override {
        Node::onEnter();
        events_->push_back(std::string("enter ") + name_);
    }
    void onExit() override {
        Node::onExit();
        events_->push_back(std::string("exit ") + name_);
    }
    ~Recorder() override { events_->push_back(std::string("freed ") + name_); }

  private:
    std::vector<std::string>* events_ = nullptr;
    const char* name_ = "";
};

TEST_F(NodeTest, SceneReplacementHappensAtNextFrameAndFreesOldScene) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* first = engine::Scene::create();
    first->addChild(Recorder::create(&events, "old"));
    director->runWithScene(first);
    stepFrames(1);
    ASSERT_EQ(director->getRunningScene(), first);

    engine::Scene* second = engine::Scene::create();
    second->addChild(Recorder::create(&events, "new"));
    director->replaceScene(second);
    // Nothing changes inside the call: the caller finishes on the old screen.
    EXPECT_EQ(director->getRunningScene(), first);
    // The new recorder already hangs in the second scene, yet it has not been entered: being
    // attached to a waiting scene is not enough.
    EXPECT_EQ(events, (std::vector<std::string>{"enter old"}));

    stepFrames(1);
    EXPECT_EQ(director->getRunningScene(), second);
    // The order matters as much as the entries: the old scene exits and is destroyed before the
    // new one enters, so the first pointer is dangling by now.
    EXPECT_EQ(events,
              (std::vector<std::string>{"enter old", "exit old", "freed old", "enter new"}));
}

TEST_F(NodeTest, StoppedAnimationRunsNoFrames) {
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    stepFrames(2);
    const unsigned long frames = director->getFrameCount();
    director->stopAnimation();
    stepFrames(5);
    EXPECT_EQ(director->getFrameCount(), frames);
    director->startAnimation();
    stepFrames(1);
    // Exactly one more frame, so the five steps taken while stopped are not made up for after the
    // restart.
    EXPECT_EQ(director->getFrameCount(), frames + 1);
}

}  // namespace

namespace {

// A layer that claims and swallows every touch, registered while it is built, as the
// screens do.
class GreedyLayer : public engine::Layer {
  public:
    static GreedyLayer* create(int* touches) {
        auto* layer = new GreedyLayer();
        layer->init();
        // Set before the layer is registered, because touchBegan writes through this pointer
        // without a check.
        layer->touches_ = touches;
        engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
            layer, 0, engine::TouchSwallowing::Swallow);
        layer->autorelease();
        return layer;
    }
    bool touchBegan(engine::Touch*, engine::Event*) override {
        ++*touches_;
        return true;
    }

  private:
    int* touches_ = nullptr;
};

TEST_F(NodeTest, ASceneReplacedBeforeItRanLeavesNoTouchRegistration) {
    int ghost = 0, shown = 0;
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    stepFrames(1);
    // Taken while the empty scene is running, so that scene is part of the count. It leaves (-1)
    // and the second scene and its layer arrive (+2), which gives live + 1.
    const int64_t live = engine::Ref::getLiveCount();
    // Two screens asked for within one frame: only the second ever runs.
    engine::Scene* first = engine::Scene::create();
    first->addChild(GreedyLayer::create(&ghost));
    // The layer registered itself in create(), so dropping this scene must also undo a
    // registration made by a layer that was never on screen.
    director->replaceScene(first);
    engine::Scene* second = engine::Scene::create();
    second->addChild(GreedyLayer::create(&shown));
    director->replaceScene(second);
    stepFrames(1);
    // The first running scene went; the second and its layer came; the ghost left nothing.
    EXPECT_EQ(engine::Ref::getLiveCount(), live + 1);
    tap(100, 100);
    EXPECT_EQ(ghost, 0);
    EXPECT_EQ(shown, 1);
}

}  // namespace
