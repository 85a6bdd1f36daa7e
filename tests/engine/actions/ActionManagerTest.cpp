// SPDX-License-Identifier: GPL-3.0-or-later
// Running, stopping and pausing actions, and nodes (or scenes) that go away from inside them.
#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/base/AutoreleasePool.h"
#include "tests/engine/actions/TimelineFixture.h"

using namespace engine;
using qtest::Probe;

namespace {

// Gives nodes actions, steps the clock by frames, and reads the outcome from the shared events_
// list, from flags set when an object is freed, and from counts of running actions. The delicate
// cases remove nodes, stop actions or swap the scene from a callback, while the action pass is
// still under way. Several tests then step a few more frames just to use whatever pointer might
// have been left behind. At 60 frames a second, a 0.1 s delay ends on frame 6.
class ActionManagerTest : public qtest::TimelineTest {};

// A node whose callbacks tear things down.
class Wrecker : public Probe {
  public:
    // The list is only pointed to, so it must outlive the node. The node starts out held by the
    // autorelease pool alone: give it a parent before the pool drains.
    static Wrecker* create(std::vector<std::string>* events) {
        Wrecker* w = new Wrecker();
        w->events_ = events;
        w->init();
        w->autorelease();
        return w;
    }
    // Needs a parent. The event is logged first because the removal also drops the parent's
    // reference to this very node.
    void clearScene() {
        events_->push_back("clear");
        getParent()->removeAllChildren();
    }
    // Stops the action whose callback is running as well, so that action is cut off in the middle
    // of its own step.
    void stopMine() {
        events_->push_back("stop");
        stopAllActions();
    }
    void replaceScene() {
        events_->push_back("replace");
        Director::getInstance()->replaceScene(Scene::create());
    }
    void runAnother() {
        events_->push_back("run");
        runAction(CallFunc::create(this, &Wrecker::late));
    }
    void late() { events_->push_back("late"); }

  private:
    std::vector<std::string>* events_ = nullptr;
};

class WatchedScene : public Scene {
  public:
    static WatchedScene* create(bool* freed) {
        WatchedScene* s = new WatchedScene();
        s->freed_ = freed;
        s->init();
        s->autorelease();
        return s;
    }
    // Writes through the pointer without a null check, so the bool given to create must stay valid
    // as long as the scene lives.
    ~WatchedScene() override { *freed_ = true; }

  private:
    bool* freed_ = nullptr;
};

// The delay ends on frame 6, where removeMe takes the node out. The MoveTo behind it would move a
// freed node if the sequence went on. From then on p dangles, so only the flag, the list and the
// scene are read.
TEST_F(ActionManagerTest, NodeRemovingItselfFromACallbackIsFreedAndStepsNoFurther) {
    bool freed = false;
    Probe* p = addProbe();
    p->watchFree(&freed);
    p->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create(p, &Probe::removeMe),
                                  MoveTo::create(1.0f, Vec2(500, 500)), nullptr));
    stepFrames(6);
    EXPECT_TRUE(freed);  // the scene held the last reference
    EXPECT_EQ(events_, (std::vector<std::string>{"p.remove"}));
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    stepFrames(5);  // nothing left that points at it
}

// The move takes 12 frames, so the node lives through 11 and is freed on the 12th. The endless
// second action must neither hold the node nor stay queued after it.
TEST_F(ActionManagerTest, RemoveSelfRemovesTheNodeWithCleanUp) {
    bool freed = false;
    Probe* p = addProbe();
    p->watchFree(&freed);
    p->runAction(
        Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), RemoveSelf::create(), nullptr));
    p->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(0, 10))));
    stepFrames(11);
    EXPECT_FALSE(freed);
    stepFrames(1);
    EXPECT_TRUE(freed);
    stepFrames(3);
}

// Both delays end on frame 3, and the wrecker's action is stepped first. The other callback is due
// in that same pass, so "other.a" in the list would mean that a removed node was still stepped.
TEST_F(ActionManagerTest, CallbackClearingTheSceneStopsOtherNodesInTheSamePass) {
    bool wreckerFreed = false, otherFreed = false;
    Wrecker* w = Wrecker::create(&events_);
    w->watchFree(&wreckerFreed);
    scene_->addChild(w);
    Probe* other = addProbe("other");  // its action comes after the wrecker's in the pass
    other->watchFree(&otherFreed);
    w->runAction(Sequence::create(DelayTime::create(0.05f),
                                  CallFunc::create(w, &Wrecker::clearScene), nullptr));
    other->runAction(
        Sequence::create(DelayTime::create(0.05f), CallFunc::create(other, &Probe::a), nullptr));
    stepFrames(3);
    EXPECT_EQ(events_, (std::vector<std::string>{"clear"}));
    EXPECT_TRUE(wreckerFreed);
    EXPECT_TRUE(otherFreed);
    stepFrames(3);
}

// The first replacement only installs the watched scene. The second is asked for from inside a
// callback, so the old scene must survive that frame, while its node is still being stepped.
TEST_F(ActionManagerTest, CallbackReplacingTheSceneFreesTheOldSceneNextFrame) {
    bool sceneFreed = false;
    WatchedScene* old = WatchedScene::create(&sceneFreed);
    Director::getInstance()->replaceScene(old);
    stepFrames(1);
    Wrecker* w = Wrecker::create(&events_);
    old->addChild(w);
    w->runAction(Sequence::create(CallFunc::create(w, &Wrecker::replaceScene),
                                  MoveBy::create(1.0f, Vec2(10, 0)), nullptr));
    stepFrames(1);
    EXPECT_FALSE(sceneFreed);
    stepFrames(1);
    EXPECT_TRUE(sceneFreed);
    // Only the old address is compared. The new scene was created while the old one still existed,
    // so it cannot have been given the same address.
    EXPECT_NE(Director::getInstance()->getRunningScene(), old);
    EXPECT_EQ(events_, (std::vector<std::string>{"replace"}));
    stepFrames(2);
}

TEST_F(ActionManagerTest, CallbackStoppingItsOwnNodesActionsEndsTheSequence) {
    Wrecker* w = Wrecker::create(&events_);
    scene_->addChild(w);
    w->runAction(RepeatForever::create(Sequence::create(
        CallFunc::create(w, &Wrecker::stopMine), MoveBy::create(0.1f, Vec2(10, 0)), nullptr)));
    // Queued second, so the stop comes before its first step and y stays 0. Stepped first, it
    // would have reached y = 10.
    w->runAction(MoveBy::create(1.0f, Vec2(0, 10)));
    stepBy(1.0f);  // one large step: without the stop, the move would follow at once
    EXPECT_EQ(events_, (std::vector<std::string>{"stop"}));
    EXPECT_EQ(w->getPosition(), Vec2(0, 0));
    EXPECT_EQ(w->getNumberOfRunningActions(), 0u);
    stepFrames(3);
    EXPECT_EQ(events_.size(), 1u);
}

TEST_F(ActionManagerTest, ActionAddedWhileSteppingStartsNextFrame) {
    Wrecker* w = Wrecker::create(&events_);
    scene_->addChild(w);
    w->runAction(CallFunc::create(w, &Wrecker::runAnother));
    stepFrames(1);
    EXPECT_EQ(events_, (std::vector<std::string>{"run"}));
    // The one action left is the newly added call; the action that added it has already finished
    // and gone.
    EXPECT_EQ(w->getNumberOfRunningActions(), 1u);
    stepFrames(1);
    EXPECT_EQ(events_, (std::vector<std::string>{"run", "late"}));
}

// The object called and the node running the action are separate: listener is called both times,
// but is handed p the first time and itself the second.
TEST_F(ActionManagerTest, CallFuncWithNodeGetsTheRunningNode) {
    Probe* p = addProbe();
    Probe* listener = addProbe("listener");
    p->runAction(CallFunc::createWithNode(listener, &Probe::withNode));
    listener->runAction(CallFunc::createWithNode(listener, &Probe::withNode));
    stepFrames(2);
    EXPECT_EQ(events_, (std::vector<std::string>{"listener.other", "listener.self"}));
}

TEST_F(ActionManagerTest, ActionsWaitUntilTheNodeRuns) {
    Probe* p = Probe::create(&events_, "p");
    // Holds the node while no scene does, both before it is added and while it is taken out.
    Ptr<Probe> keep(p);
    p->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(30, 0)), CallFunc::create(p, &Probe::a),
                                  nullptr));
    stepFrames(60);
    EXPECT_EQ(p->getPositionX(), 0);  // not in a running scene: paused
    scene_->addChild(p);
    stepFrames(15);
    EXPECT_NEAR(p->getPositionX(), 15, 1e-3);
    // Leaving the tree without clean-up pauses; coming back resumes where it was.
    p->removeFromParentAndCleanup(false);
    stepFrames(60);
    EXPECT_NEAR(p->getPositionX(), 15, 1e-3);
    scene_->addChild(p);
    // The move needs 30 running frames: 15 before the break and 15 now. The frames spent outside
    // the scene do not count.
    stepFrames(15);
    EXPECT_NEAR(p->getPositionX(), 30, 1e-3);
    EXPECT_EQ(count("p.a"), 1);
}

TEST_F(ActionManagerTest, CleanUpStopsActionsOfTheNodeAndItsChildren) {
    Probe* parent = addProbe("parent");
    Probe* child = Probe::create(&events_, "child");
    parent->addChild(child);
    parent->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    child->runAction(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create(child, &Probe::a), nullptr));
    Ptr<Probe> keep(parent);
    parent->removeFromParentAndCleanup(true);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    scene_->addChild(parent);
    // Long enough to expose an action that was merely paused: the parent would reach x = 10 and
    // the child's callback would fire on frame 30.
    stepFrames(60);
    EXPECT_EQ(parent->getPositionX(), 0);
    EXPECT_EQ(count("child.a"), 0);
}

// The node never enters a scene, so its action is queued but paused. The flag turning true right
// after the drain shows that a queued action does not keep its node alive.
TEST_F(ActionManagerTest, NodeFreedWhileItsActionsAreQueuedLeavesNothingBehind) {
    bool freed = false;
    {
        Probe* p = Probe::create(&events_, "p");
        p->watchFree(&freed);
        p->runAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(1, 0))));
    }
    AutoreleasePool::shared().drain();  // the only reference goes with the pool
    EXPECT_TRUE(freed);
    stepFrames(5);
}

// Both actions go at 60 units a second, so the values tell when each stopped: the turn on frame
// 30, the move on frame 45.
TEST_F(ActionManagerTest, StopByTagAndStopOne) {
    Probe* p = addProbe();
    Action* move = p->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    Action* turn = p->runAction(RotateBy::create(1.0f, 60));
    turn->setTag(7);
    EXPECT_EQ(p->getActionByTag(7), turn);
    EXPECT_EQ(p->getActionByTag(8), nullptr);
    stepFrames(30);
    p->stopActionByTag(7);
    EXPECT_EQ(p->getActionByTag(7), nullptr);
    stepFrames(15);
    EXPECT_NEAR(p->getPositionX(), 45, 1e-3);
    EXPECT_NEAR(p->getRotation(), 30, 1e-3);
    // A plain pointer, still good here because the action would run until frame 60.
    p->stopAction(move);
    stepFrames(15);
    EXPECT_NEAR(p->getPositionX(), 45, 1e-3);
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ShowAndHide) {
    Probe* p = addProbe();
    p->runAction(
        Sequence::create(Hide::create(), DelayTime::create(0.5f), Show::create(), nullptr));
    stepFrames(1);
    EXPECT_FALSE(p->isVisible());
    stepFrames(29);
    EXPECT_TRUE(p->isVisible());
}

TEST_F(ActionManagerTest, AnActionAlreadyRunningIsNotAddedTwice) {
    Probe* p = addProbe();
    Probe* q = addProbe("q");
    Action* move = p->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // Emptied here so that the single line counted below comes from the refused second run.
    clearLog();
    q->runAction(move);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(q->getNumberOfRunningActions(), 0u);
    stepFrames(60);
    EXPECT_NEAR(p->getPositionX(), 60, 1e-3);
    EXPECT_EQ(q->getPositionX(), 0);
}

TEST_F(ActionManagerTest, BadArgumentsGiveNullAndOneLogLine) {
    Probe* p = addProbe();
    clearLog();
    EXPECT_EQ(Sequence::create(nullptr), nullptr);
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{nullptr, nullptr}), nullptr);
    EXPECT_EQ(Spawn::create(nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(CallFunc::create(nullptr, callHandler(&Probe::a)), nullptr);
    // A good target with a null handler; the line above is the reverse. The cast gives the null
    // the handler's type.
    EXPECT_EQ(CallFunc::create(p, static_cast<CallHandler>(nullptr)), nullptr);
    EXPECT_EQ(logLines().size(), 7u);
    EXPECT_EQ(p->runAction(nullptr), nullptr);
    // Nulls inside a list are skipped.
    Sequence* s = Sequence::create(std::vector<FiniteTimeAction*>{
        nullptr, MoveBy::create(0.5f, Vec2(10, 0)), nullptr, CallFunc::create(p, &Probe::a)});
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->getDuration(), 0.5f);
    p->runAction(s);
    stepFrames(30);
    EXPECT_EQ(count("p.a"), 1);
}

// Behaves like a duration of 0: after one frame the target is reached and the action is gone.
TEST_F(ActionManagerTest, NegativeDurationActsAtOnce) {
    Probe* p = addProbe();
    p->runAction(MoveTo::create(-3.0f, Vec2(10, 20)));
    stepFrames(1);
    EXPECT_EQ(p->getPosition(), Vec2(10, 20));
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
}

}  // namespace
