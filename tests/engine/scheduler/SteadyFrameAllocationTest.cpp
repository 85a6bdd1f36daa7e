// SPDX-License-Identifier: GPL-3.0-or-later
// Once warm, a frame of timers, updates and running actions makes no C++ heap allocation.
// Counts calls of the global operator new (replaced for this test program) over many frames.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/engine/actions/TimelineFixture.h"

namespace {
std::atomic<long> newCalls{0};
}  // namespace

// GCC pairs the free() below with the new-expressions it inlines; the pairing is ours and sound.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++newCalls;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

using namespace engine;

namespace {

class Busy : public Node {
  public:
    static Busy* create() {
        Busy* b = new Busy();
        b->init();
        b->autorelease();
        return b;
    }
    void update(float) override { ++updates; }
    void tick(float) { ++ticks; }
    void bump() { ++bumps; }
    int updates = 0, ticks = 0, bumps = 0;
};

class SteadyFrameAllocationTest : public qtest::TimelineTest {};

TEST_F(SteadyFrameAllocationTest, WarmFramesAllocateNothing) {
    std::vector<Busy*> nodes;
    for (int i = 0; i < 200; ++i) {
        Busy* b = Busy::create();
        scene_->addChild(b);
        b->scheduleUpdate();
        b->schedule(&Busy::tick, 0.1f);
        b->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.3f, Vec2(4, 0)), CallFunc::create(b, &Busy::bump),
                             Spawn::create(ScaleTo::create(0.2f, 1.5f),
                                           RotateTo::create(0.25f, 90.0f * (i % 4)), nullptr),
                             Repeat::create(MoveBy::create(0.05f, Vec2(0, 1)), 3),
                             DelayTime::create(0.1f), nullptr)));
        nodes.push_back(b);
    }
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    stepFrames(120);  // warm: vectors reach their size, the pool is drained

    const long before = newCalls.load();
    for (int frame = 0; frame < 600; ++frame) scheduler->update(kFrame);
    EXPECT_EQ(newCalls.load() - before, 0);

    // The frames did run everything.
    EXPECT_EQ(nodes[0]->updates, 120 + 600);
    EXPECT_EQ(nodes[0]->ticks, (120 + 600) / 6);
    EXPECT_GE(nodes[199]->bumps, 14);  // 0.8 s rounds over 12 s
}

}  // namespace
