// SPDX-License-Identifier: GPL-3.0-or-later
// The layer's touch switch: what it registers, when, and that switching off removes it all.
#include "engine/scene/Layer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "tests/engine/input/RecordingLayer.h"
#include "tests/support/EngineFixture.h"

using engine::Touch;
using engine::TouchMode;
using engine::Vec2;
using qtest::Journal;
using qtest::RecordingLayer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Registers itself as a targeted delegate from the switch, as the sliding rows do.
class TargetedLayer : public RecordingLayer {
  public:
    // Replaces the mode-based registration, so the layer's touch mode, priority and swallow
    // setting play no part: switching on puts it in the targeted list at priority 0, passing
    // touches on.
    void registerWithTouchDispatcher() override {
        engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
            this, 0, engine::TouchSwallowing::PassOn);
    }
};

// The layers of a test write into one journal, so a single comparison checks both what was
// delivered and the order between layers.
class LayerTouchTest : public qtest::EngineFixture {
  protected:
    engine::TouchDispatcher& dispatcher() {
        return *engine::Director::getInstance()->getTouchDispatcher();
    }
    // The frame step makes the scene the running one, so a layer added to the returned scene
    // enters the stage at once and its switch registers right then.
    engine::Scene* run() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        stepFrames(1);
        return scene;
    }
    // The layer comes back autoreleased. Add it to the tree or the dispatcher before stepping a
    // frame, or the pool frees it and the pointer dangles.
    RecordingLayer* layer(const std::string& name) { return RecordingLayer::create(name, journal); }
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(LayerTouchTest, IsWindowSizedWithItsOriginAtTheBottomLeft) {
    useWindowSize(800, 600);
    engine::Layer* l = engine::Layer::create();
    EXPECT_EQ(l->getContentSize(), engine::Size(800, 600));
    l->setPosition(10, 20);
    l->setAnchorPoint(Vec2(1, 1));  // the pivot of scale and rotation only
    // If the anchor moved the box, its origin would be (10 - 800, 20 - 600) = (-790, -580). The
    // position has to stay the bottom-left corner.
    EXPECT_EQ(l->getBoundingBox(), engine::Rect(10, 20, 800, 600));
    EXPECT_FALSE(l->isTouchEnabled());
}

TEST_F(LayerTouchTest, SwitchRegistersOnEnteringByMode) {
    engine::Scene* scene = run();
    RecordingLayer* standard = layer("S");
    RecordingLayer* targeted = layer("T");
    targeted->setTouchMode(TouchMode::OneByOne);
    targeted->setTouchPriority(-3);
    targeted->setSwallowsTouches(true);
    standard->setTouchEnabled(true);
    targeted->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher().isStandardDelegate(standard));  // not running yet
    EXPECT_FALSE(dispatcher().isTargetedDelegate(targeted));

    scene->addChild(standard);
    scene->addChild(targeted);
    EXPECT_TRUE(dispatcher().isStandardDelegate(standard));
    EXPECT_FALSE(dispatcher().isTargetedDelegate(standard));
    EXPECT_TRUE(dispatcher().isTargetedDelegate(targeted));

    // Both layers could take this point. T is targeted, so it is asked before the standard S, and
    // because it swallows, S writes nothing.
    tap(1, 1);  // the targeted layer claims and swallows
    EXPECT_THAT(*journal, ElementsAre("T began 0", "T ended 0"));
}

TEST_F(LayerTouchTest, EnablingWhileRunningRegistersAtOnce) {
    engine::Scene* scene = run();
    RecordingLayer* l = layer("L");
    scene->addChild(l);
    // Entering the stage with the switch off registers nothing, so the registration checked below
    // can only come from the switch.
    EXPECT_EQ(dispatcher().getStandardCount(), 0u);
    l->setTouchEnabled(true);
    EXPECT_TRUE(dispatcher().isStandardDelegate(l));
    tap(1, 1);
    // The mode was left at its default, which delivers through the touches... calls that take a
    // list, not through touchBegan.
    EXPECT_THAT(*journal, ElementsAre("L touchesBegan 0", "L touchesEnded 0"));
}

TEST_F(LayerTouchTest, SwitchingOffRemovesTheDirectTargetedRegistrationToo) {
    engine::Scene* scene = run();
    RecordingLayer* l = layer("L");
    scene->addChild(l);
    l->setTouchEnabled(true);
    // This goes past the switch, so the layer now sits in both lists and setTouchEnabled(false)
    // has to clear an entry it did not make itself.
    dispatcher().addTargetedDelegate(l, 1, engine::TouchSwallowing::Swallow);

    l->setTouchEnabled(false);
    tap(1, 1);

    EXPECT_FALSE(dispatcher().isTargetedDelegate(l));
    EXPECT_FALSE(dispatcher().isStandardDelegate(l));
    EXPECT_THAT(*journal, IsEmpty());
}

TEST_F(LayerTouchTest, LeavingTheStageRemovesEveryRegistration) {
    engine::Scene* scene = run();
    RecordingLayer* l = layer("L");
    dispatcher().addTargetedDelegate(
        l, 1, engine::TouchSwallowing::Swallow);  // made while building, before entering
    // The layer has no parent yet, so this only takes effect on entering. Entering must add the
    // standard entry and leave the earlier targeted one in place.
    l->setTouchEnabled(true);
    scene->addChild(l);
    EXPECT_TRUE(dispatcher().isTargetedDelegate(l));
    EXPECT_TRUE(dispatcher().isStandardDelegate(l));

    l->removeFromParent();
    EXPECT_EQ(dispatcher().getTargetedCount(), 0u);
    EXPECT_EQ(dispatcher().getStandardCount(), 0u);
}

TEST_F(LayerTouchTest, SwitchPlusTargetedRegistrationDeliversATapOnce) {
    engine::Scene* scene = run();
    // Built by hand because create() would make a plain RecordingLayer. The journal must be set
    // before the first touch, since every note dereferences it.
    auto* l = new TargetedLayer();
    l->name = "L";
    l->journal = journal;
    l->init();
    l->autorelease();
    l->setTouchEnabled(true);
    // Entering registers the same layer as targeted a second time. The dispatcher must update the
    // existing entry, otherwise the tap would write two began and two ended lines.
    dispatcher().addTargetedDelegate(l, 0, engine::TouchSwallowing::PassOn);
    scene->addChild(l);

    tap(1, 1);
    EXPECT_THAT(*journal, ElementsAre("L began 0", "L ended 0"));
}

TEST_F(LayerTouchTest, ChildrenEnteringWithTheirParentAreServedFirst) {
    engine::Scene* scene = engine::Scene::create();
    RecordingLayer* parent = layer("P");
    RecordingLayer* child = layer("C");
    parent->setTouchMode(TouchMode::OneByOne);
    child->setTouchMode(TouchMode::OneByOne);
    // Neither layer swallows, so the touch passes on from the first to the second and the journal
    // can show the order of both.
    parent->setSwallowsTouches(false);
    child->setSwallowsTouches(false);
    parent->setTouchEnabled(true);
    child->setTouchEnabled(true);
    parent->addChild(child);
    scene->addChild(parent);
    // The tree is complete before the scene runs, so parent and child enter together. Among equal
    // priorities the later registration is served first, so C ahead of P means the parent
    // registered before its child.
    engine::Director::getInstance()->runWithScene(scene);
    stepFrames(1);

    tap(1, 1);
    EXPECT_THAT(*journal, ElementsAre("C began 0", "P began 0", "C ended 0", "P ended 0"));
}

// The play screen's lock: switching off from inside touchBegan takes effect for the rest of
// that touch, and switching on again with a targeted registration restores taps.
TEST_F(LayerTouchTest, SwitchingOffInsideTouchBeganEndsThatTouchToo) {
    engine::Scene* scene = run();
    RecordingLayer* l = layer("L");
    scene->addChild(l);
    l->setTouchEnabled(true);
    dispatcher().addTargetedDelegate(l, 1, engine::TouchSwallowing::Swallow);
    // The hook runs before touchBegan returns its claim, so the layer still answers true after its
    // registrations are gone. That late claim must not bring it the move or the end.
    l->onBegan = [&](Touch*) { l->setTouchEnabled(false); };

    touchDown(1, 1);
    touchMove(2, 2);
    touchUp(2, 2);
    tap(3, 3);
    EXPECT_THAT(*journal, ElementsAre("L began 0"));

    // Without clearing the hook, the next touchBegan would switch the layer off again and the last
    // tap would have no end.
    l->onBegan = nullptr;
    l->setTouchEnabled(true);
    dispatcher().addTargetedDelegate(l, 1, engine::TouchSwallowing::Swallow);
    tap(3, 3);
    // The switch also made a standard entry, but the targeted one swallows the tap, so no
    // touchesBegan line appears.
    EXPECT_THAT(*journal, ElementsAre("L began 0", "L began 0", "L ended 0"));
}

struct RemovalCase {
    const char* name;
    bool fromEnded;     // else from touchBegan
    bool removeParent;  // else the layer itself
    bool replaceScene;  // and the scene is swapped out at the next frame
};

class SelfRemovalTest : public LayerTouchTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(SelfRemovalTest, LayerRemovedFromItsOwnCallbackIsFreedSafely) {
    const RemovalCase& c = GetParam();
    // Taken before the scene and the layer exist, so the count can only return to it once all of
    // them are freed.
    const int64_t before = engine::Ref::getLiveCount();
    bool destroyed = false;
    {
        engine::Scene* scene = run();
        engine::Node* holder = engine::Node::create();
        RecordingLayer* l = layer("L");
        l->destroyed = &destroyed;
        l->setTouchMode(TouchMode::OneByOne);
        l->setTouchEnabled(true);
        holder->addChild(l);
        scene->addChild(holder);
        // The layer and its holder are captured by value because this block ends before the touch
        // runs the hook. The case and the destroyed flag are captured by reference and live until
        // the test ends.
        auto removeAll = [&, l, holder](Touch*) {
            if (c.removeParent) {
                holder->removeFromParent();
            } else {
                l->removeFromParent();
            }
            if (c.replaceScene)
                engine::Director::getInstance()->replaceScene(engine::Scene::create());
            l->name = "L";  // ASan: still alive for the rest of the call
        };
        if (c.fromEnded) {
            // The layer owns this hook, so freeing the layer in the middle of the call would also
            // destroy the closure that is running.
            l->onEnded = removeAll;
        } else {
            l->onBegan = removeAll;
        }
        stepFrames(1);  // the pool lets go: only the tree and the dispatcher hold the layer
    }
    touchDown(1, 1);
    touchMove(2, 2);
    touchUp(2, 2);
    // The flag is a local that the destructor sets, so it can be read after the layer is gone.
    EXPECT_TRUE(destroyed);
    // Removal in touchBegan comes before the move, so one line is left although the layer claimed
    // the touch. Removal in touchEnded comes last, so all three lines are there.
    const Journal expected =
        c.fromEnded ? Journal{"L began 0", "L moved 0", "L ended 0"} : Journal{"L began 0"};
    EXPECT_EQ(*journal, expected);
    stepFrames(2);
    // The director still holds the running scene, which was created after the first count, so it
    // has to let go before the counts can match.
    engine::Director::getInstance()->reset();
    EXPECT_EQ(engine::Ref::getLiveCount(), before);
}

// The generator turns each case's name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SelfRemovalTest,
                         ::testing::Values(RemovalCase{"itselfFromBegan", false, false, false},
                                           RemovalCase{"parentFromBegan", false, true, false},
                                           RemovalCase{"itselfFromEnded", true, false, false},
                                           RemovalCase{"parentAndSceneFromEnded", true, true, true},
                                           RemovalCase{"itselfAndSceneFromBegan", false, false,
                                                       true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerTouchTest, DefaultHandlersTakeNothing) {
    engine::Layer* plain = engine::Layer::create();
    RecordingLayer* later = layer("L");
    // The plain layer is asked first and would swallow. If its default touchBegan claimed the
    // touch, L would get nothing. Neither layer is in a scene, as registration alone is enough for
    // delivery.
    dispatcher().addTargetedDelegate(plain, -1, engine::TouchSwallowing::Swallow);
    dispatcher().addTargetedDelegate(later, 0, engine::TouchSwallowing::Swallow);
    tap(1, 1);
    EXPECT_THAT(*journal, ElementsAre("L began 0", "L ended 0"));
}

}  // namespace
