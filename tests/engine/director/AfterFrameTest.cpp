// SPDX-License-Identifier: GPL-3.0-or-later
// Work queued to run after the frame: it runs once, after that frame was drawn, and never
// delays what the frame shows.
#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Queues a task from inside a frame's update, as a popup built by a timer does.
class Queuer : public Node {
  public:
    static Queuer* create() {
        auto* node = new Queuer();
        node->init();
        node->autorelease();
        return node;
    }
    void update(float) override {
        if (armed) {
            armed = false;
            getInstance()->runAfterFrame([this] {
                drawnWhenRun.push_back(getInstance()->getDrawnFrameCount());
                if (chain)
                    getInstance()->runAfterFrame([this] { ++chained; });
            });
            // What the frame shows changed too: it is drawn before the task runs.
            if (LayerColor* sheet = LayerColor::create(Color4B(1, 2, 3, 255), 100, 100))
                addChild(sheet);
            drawnWhenQueued = getInstance()->getDrawnFrameCount();
        }
    }
    static Director* getInstance() { return Director::getInstance(); }

    bool armed = false;
    bool chain = false;
    unsigned long drawnWhenQueued = 0;
    std::vector<unsigned long> drawnWhenRun;
    int chained = 0;
};

class AfterFrameTest : public qtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        setDrawing(true);
        Scene* scene = Scene::create();
        queuer_ = Queuer::create();
        scene->addChild(queuer_);
        queuer_->scheduleUpdate();
        Director::getInstance()->runWithScene(scene);
        stepFrames(2);
    }
    Queuer* queuer_ = nullptr;
};

TEST_F(AfterFrameTest, RunsOnceAfterTheFrameItWasQueuedInWasDrawn) {
    queuer_->armed = true;
    stepFrames(1);
    ASSERT_EQ(queuer_->drawnWhenRun.size(), 1u);
    EXPECT_EQ(queuer_->drawnWhenRun[0], queuer_->drawnWhenQueued + 1);
    stepFrames(5);
    EXPECT_EQ(queuer_->drawnWhenRun.size(), 1u) << "once";
}

TEST_F(AfterFrameTest, ATaskQueuedByATaskWaitsForTheNextFrame) {
    queuer_->armed = true;
    queuer_->chain = true;
    stepFrames(1);
    EXPECT_EQ(queuer_->chained, 0);
    stepFrames(1);
    EXPECT_EQ(queuer_->chained, 1);
}

TEST_F(AfterFrameTest, QueuedOutsideAFrameItRunsAtTheEndOfTheNextOne) {
    int runs = 0;
    Director::getInstance()->runAfterFrame([&runs] { ++runs; });
    EXPECT_EQ(runs, 0);
    stepFrames(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(AfterFrameTest, AResetRunsWhatIsStillWaiting) {
    int runs = 0;
    Director::getInstance()->runAfterFrame([&runs] { ++runs; });
    Director::getInstance()->reset();
    EXPECT_EQ(runs, 1);
}

}  // namespace
