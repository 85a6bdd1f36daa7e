// SPDX-License-Identifier: GPL-3.0-or-later
// An action that only turns a node which stays wholly off the window, whichever way it turns,
// is no reason to run frames: the loop may sleep through it. Anything that could bring a
// pixel into view (a move, a call, a turn that sweeps into the window, a moving parent) still
// asks for every frame, and a loop that sleeps as told draws such a change when a 60 Hz loop
// does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

// A node that runs `then` when its timer fires.
class Alarm : public Node {
  public:
    static Alarm* create(float delay, std::function<void()> then) {
        Alarm* alarm = new Alarm();
        alarm->init();
        alarm->then_ = std::move(then);
        alarm->scheduleOnce(&Alarm::ring, delay);
        alarm->autorelease();
        return alarm;
    }

    void nothing() {}

  private:
    void ring(float) {
        if (then_)
            then_();
    }
    std::function<void()> then_;
};

class OutOfSightTest : public qtest::EngineFixture {
  public:
    void SetUp() override {
        EngineFixture::SetUp();
        setDrawing(true);
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        stepFrames(1);
    }

    static Director* director() { return Director::getInstance(); }
    static double idle() { return director()->getTimeUntilNextWork(); }

    // A 155 x 154 picture at `at`, on the scene or on `parent`.
    Sprite* addPlane(const Vec2& at, Node* parent = nullptr) {
        Sprite* plane = Sprite::create("Airplane.png");
        EXPECT_NE(plane, nullptr);
        plane->setPosition(at);
        (parent ? parent : scene_)->addChild(plane);
        return plane;
    }

    static Action* turnForever() { return RepeatForever::create(RotateBy::create(1.5f, 180)); }

    Scene* scene_ = nullptr;
};

struct Case {
    const char* name;
    std::function<void(OutOfSightTest&, Scene*)> build;
    bool sleeps;
};

TEST_F(OutOfSightTest, OnlyTurnsWhollyOffTheWindowLetTheLoopSleep) {
    // Each case on a fresh stage; the plane is 155 x 154, its corners 110 px from its centre.
    const std::vector<Case> cases = {
        {"turning forever below the window",
         [](OutOfSightTest& t, Scene*) { t.addPlane(Vec2(500, -400))->runAction(turnForever()); },
         true},
        {"turning by steps and pauses far to the right",
         [](OutOfSightTest& t, Scene*) {
             t.addPlane(Vec2(1400, 300))
                 ->runAction(Repeat::create(
                     Sequence::create({DelayTime::create(0.5f), RotateTo::create(1, 45),
                                       RotateTo::create(1, -30)}),
                     5));
         },
         true},
        {"turning off the window but near enough to swing a corner in",
         [](OutOfSightTest& t, Scene*) { t.addPlane(Vec2(500, -90))->runAction(turnForever()); },
         false},
        {"a long thin picture below the window that turns up into it",
         [](OutOfSightTest& t, Scene*) {
             Sprite* bar = t.addPlane(Vec2(500, -60));
             bar->setScaleX(6);
             bar->setScaleY(0.2f);
             bar->runAction(turnForever());
         },
         false},
        {"turning about a far anchor point",
         [](OutOfSightTest& t, Scene*) {
             Sprite* plane = t.addPlane(Vec2(500, -200));
             plane->setAnchorPoint(Vec2(0.5f, -2));  // the picture hangs 300 px above its pivot
             plane->runAction(turnForever());
         },
         false},
        {"moving while off the window",
         [](OutOfSightTest& t, Scene*) {
             t.addPlane(Vec2(500, -400))->runAction(MoveBy::create(5, Vec2(100, 0)));
         },
         false},
        {"a turn that ends in a call",
         [](OutOfSightTest& t, Scene* scene) {
             Alarm* alarm = Alarm::create(100, nullptr);
             scene->addChild(alarm);
             t.addPlane(Vec2(500, -400))
                 ->runAction(Sequence::create(
                     {RotateBy::create(1, 90), CallFunc::create(alarm, &Alarm::nothing)}));
         },
         false},
        {"turning below the window under a parent that moves",
         [](OutOfSightTest& t, Scene* scene) {
             Node* parent = Node::create();
             scene->addChild(parent);
             t.addPlane(Vec2(500, -400), parent)->runAction(turnForever());
             parent->runAction(MoveBy::create(5, Vec2(0, 10)));
         },
         false},
        {"turning below the window with a child that hangs into it",
         [](OutOfSightTest& t, Scene*) {
             Sprite* plane = t.addPlane(Vec2(500, -400));
             t.addPlane(Vec2(77, 600), plane);  // 600 px up in the plane's own space
             plane->runAction(turnForever());
         },
         false},
        {"turning below the window while another plane turns in it",
         [](OutOfSightTest& t, Scene*) {
             t.addPlane(Vec2(500, -400))->runAction(turnForever());
             t.addPlane(Vec2(500, 400))->runAction(turnForever());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene_ = Scene::create();
        director()->replaceScene(scene_);
        stepFrames(2);
        ASSERT_EQ(idle(), kForever) << "an empty stage asks for nothing";
        c.build(*this, scene_);
        stepFrames(3);
        const unsigned long drawn = director()->getDrawnFrameCount();
        if (c.sleeps) {
            EXPECT_EQ(idle(), kForever);
            stepFrames(60);
            EXPECT_EQ(director()->getDrawnFrameCount(), drawn) << "its frames show nothing";
        } else {
            EXPECT_EQ(idle(), 0);
        }
    }
}

TEST_F(OutOfSightTest, ATimerStillWakesTheSleepingLoop) {
    addPlane(Vec2(500, -400))->runAction(turnForever());
    scene_->addChild(Alarm::create(0.5f, nullptr));
    stepFrames(6);
    EXPECT_NEAR(idle(), 0.4, 1e-3);
}

// A loop that sleeps as long as the director says (at most `longest` s a frame, 1/60 s when
// there is work, the last frame before work 1/60 s) runs to `until`: each frame's end time
// and whether it drew.
struct LoopRecord {
    std::vector<double> times;
    std::vector<bool> drawn;
};

LoopRecord runLoop(double until, double longest) {
    Director* director = Director::getInstance();
    LoopRecord record;
    double now = 0;
    while (now < until - 1e-9) {
        double dt = 1.0 / 60;
        // Woken a frame before the work is due, so the frame that does it is an ordinary one.
        const double wait = director->getTimeUntilNextWork() - dt;
        if (wait > dt)
            dt = std::min(wait, longest);
        dt = std::min(dt, until - now);
        const unsigned long drawn = director->getDrawnFrameCount();
        director->mainLoop(float(dt));
        now += dt;
        record.times.push_back(now);
        record.drawn.push_back(director->getDrawnFrameCount() != drawn);
    }
    return record;
}

TEST_F(OutOfSightTest, ATurnThatIsMovedIntoViewIsDrawnWhenA60HzLoopDrawsIt) {
    // Out of sight and turning, until a timer moves it up into the window at 2 s; the same
    // stage is run by a loop that sleeps as told and by one that runs every 1/60 s.
    std::vector<uint8_t> pixels[2];
    LoopRecord loops[2];
    for (int pass = 0; pass < 2; ++pass) {
        scene_ = Scene::create();
        director()->replaceScene(scene_);
        director()->mainLoop(1.0f / 60);
        Sprite* plane = addPlane(Vec2(500, -400));
        plane->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        scene_->addChild(
            Alarm::create(2, [plane] { plane->runAction(MoveTo::create(1, Vec2(500, 300))); }));
        loops[pass] = runLoop(3.5, pass == 0 ? 0.125 : 1.0 / 60);
        int w = 0, h = 0;
        ASSERT_TRUE(renderer()->readPixels(pixels[pass], w, h));
        EXPECT_EQ(idle(), 0) << "turning in view";
    }
    const LoopRecord& sleeping = loops[0];
    const LoopRecord& steady = loops[1];
    size_t before = 0;
    while (before < sleeping.times.size() && sleeping.times[before] < 2 - 1e-6) ++before;
    EXPECT_LE(before, 17u) << "out of sight it slept (at most 1/8 s a frame)";
    EXPECT_GT(steady.times.size(), 200u);
    // From the timer on, both loops run the same frames and draw them alike.
    ASSERT_GT(sleeping.times.size(), before);
    size_t s = before, t = 0;
    while (t < steady.times.size() && steady.times[t] < sleeping.times[before] - 1e-6) ++t;
    ASSERT_NEAR(sleeping.times[s], steady.times[t], 1e-6) << "woken at the timer";
    for (; s < sleeping.times.size() && t < steady.times.size(); ++s, ++t) {
        ASSERT_NEAR(sleeping.times[s], steady.times[t], 1e-6) << "frame " << s;
        ASSERT_EQ(sleeping.drawn[s], steady.drawn[t]) << "frame at " << sleeping.times[s];
    }
    EXPECT_TRUE(std::find(sleeping.drawn.begin(), sleeping.drawn.end(), true) !=
                sleeping.drawn.end())
        << "it came into view";
    EXPECT_EQ(pixels[0], pixels[1]) << "the same picture at the end";
}

}  // namespace
