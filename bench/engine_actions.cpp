// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one frame of the scheduler and action manager alone: 200 nodes, each with a
// per-frame update, a 0.1 s timer and a looping chain of moves, scales, turns and a call.
// Nothing is drawn; the counters report the time per frame and C++ allocations per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class Busy : public Node {
  public:
    static Busy* create() {
        Busy* b = new Busy();
        b->init();
        b->autorelease();
        return b;
    }
    void update(float dt) override { total_ += dt; }
    void tick(float) { ++ticks_; }
    void bump() { ++bumps_; }

  private:
    float total_ = 0;
    int ticks_ = 0, bumps_ = 0;
};

void BM_Step200NodesWithActions(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(kFrame);  // the scene enters
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        Busy* b = Busy::create();
        scene->addChild(b);
        b->scheduleUpdate();
        b->schedule(&Busy::tick, 0.1f);
        b->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.3f, Vec2(4, 0)), CallFunc::create(b, &Busy::bump),
                             Spawn::create(ScaleTo::create(0.2f, 1.5f),
                                           RotateTo::create(0.25f, 90.0f * (i % 4)), nullptr),
                             Repeat::create(MoveBy::create(0.05f, Vec2(0, 1)), 3),
                             DelayTime::create(0.1f), nullptr)));
    }
    Scheduler* scheduler = director->getScheduler();
    for (int i = 0; i < 120; ++i) scheduler->update(kFrame);  // warm
    AutoreleasePool::shared().drain();

    const uint64_t before = qbench::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        scheduler->update(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        double(qbench::allocationCount() - before) / double(frames);
    state.counters["nodes"] = double(count);
    director->reset();
}
BENCHMARK(BM_Step200NodesWithActions)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
