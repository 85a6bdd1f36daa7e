// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the play screen: building one (pictures already decoded), and one steady frame of
// the celebration (ten objects spinning and leaping, before the results open) on the 1024x768
// software renderer, against raw SDL drawing the very same quads in the same run, against the
// engine's own work with rasterising switched off, and its C++ heap allocations per frame
// (global operator new is counted, see bench/support).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SettingsKeys.h"
#include "game/play/Levels.h"
#include "support/AllocationCounter.h"
#include "support/QuadRecorder.h"
#include "support/Stage.h"

namespace {

// Constants ---------------------------------------------------------------------

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kFrame = 1.0f / 60;
// The celebration window measured: from 1.0 s (the tenth object has left) to 3.5 s after
// success, before the results popup opens at 3.9 s.
constexpr int kFirstFrame = 60;
constexpr int kLastFrame = 210;

using Clock = std::chrono::steady_clock;

// Set-up --------------------------------------------------------------------------

std::unique_ptr<qbench::QuadRecorder> startEngine() {
    return qbench::startRoundStage("play", kWidth, kHeight);
}

// A new play screen of level 1 whose six wanted objects are found, run up to the first
// frame of the measured window of its celebration.
void startCelebration() {
    engine::Random::shared().seed(1234);  // the same shuffle every time
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    PlayScreen* screen = createLevelScreen(1);
    scene->addChild(screen);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    director->mainLoop(kFrame);
    for (int k = 1; k <= PlayScreen::kWantedCount; ++k) screen->getSlot(k).object->setScale(0);
    screen->checkRefresh(0);
    for (int f = 0; f < kFirstFrame; ++f) director->mainLoop(kFrame);
}

// Runs the celebration window over and over; `frame` is called for each measured frame with
// its index in the window, the rebuilds between windows are not timed.
template <class F>
void celebrationLoop(benchmark::State& state, F frame) {
    int f = kLastFrame;
    for (auto _ : state) {
        if (f == kLastFrame) {
            startCelebration();
            f = kFirstFrame;
        }
        state.SetIterationTime(frame(f - kFirstFrame));
        ++f;
    }
}

// Benchmarks -----------------------------------------------------------------------------

void BM_PlayScreenCreate(benchmark::State& state) {
    auto renderer = startEngine();
    for (int level = 1; level <= 12; ++level) {  // first decoding of every picture, untimed
        createLevelScreen(level);
        engine::AutoreleasePool::shared().drain();
    }
    int level = 0, created = 0, children = 0;
    for (auto _ : state) {
        PlayScreen* screen = createLevelScreen(level % 12 + 1);
        created += screen != nullptr;
        children = screen ? int(screen->getChildrenCount()) : 0;
        engine::AutoreleasePool::shared().drain();  // frees the screen: nothing holds it
        ++level;
    }
    state.counters["created_share"] = double(created) / double(state.iterations());
    state.counters["children"] = children;
    qbench::stopStage();
}
BENCHMARK(BM_PlayScreenCreate)->Unit(benchmark::kMillisecond);

// The engine's frame and the raw replay of the same quads, frame for frame in one loop, so
// the ratio is not skewed by the machine's mood.
void BM_CelebrationFrameVsRawSdl(benchmark::State& state) {
    auto renderer = startEngine();
    // Each frame written down as the engine draws it, and that very frame replayed.
    renderer->setMode(qbench::QuadRecorder::Mode::Record);
    SDL_Renderer* sdl = renderer->sdlRenderer();
    qbench::ReplayCheck check;
    engine::Director* director = engine::Director::getInstance();
    double engineSeconds = 0, rawSeconds = 0;
    size_t quads = 0;
    uint64_t counted = 0;
    celebrationLoop(state, [&](int) {
        const uint64_t before = qbench::allocationCount();
        const auto t0 = Clock::now();
        director->mainLoop(kFrame);
        const auto t1 = Clock::now();
        counted += qbench::allocationCount() - before;
        const uint64_t drawn = check.engineHash(*renderer);
        const auto t2 = Clock::now();
        qbench::drawRaw(sdl, renderer->recorded());
        const auto t3 = Clock::now();
        check.afterReplay(*renderer, drawn);
        quads = renderer->recorded().calls.size();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t3 - t2).count();
        return std::chrono::duration<double>(t1 - t0).count();
    });
    const double n = double(state.iterations());
    qbench::reportEngineVsRaw(state, engineSeconds, rawSeconds);
    state.counters["budget_share"] = engineSeconds / n / (1.0 / 60);
    state.counters["quads"] = double(quads);
    state.counters["heap_allocs_per_frame"] = double(counted) / n;
    check.report(state);
    qbench::stopStage();
}
BENCHMARK(BM_CelebrationFrameVsRawSdl)->UseManualTime()->Unit(benchmark::kMillisecond);

// Actions, scheduler, visit and transforms, with rasterising switched off; and the C++ heap
// allocations the frame makes.
void BM_CelebrationEngineWork(benchmark::State& state) {
    auto renderer = startEngine();
    renderer->setMode(qbench::QuadRecorder::Mode::Skip);
    engine::Director* director = engine::Director::getInstance();
    uint64_t counted = 0, frames = 0;
    celebrationLoop(state, [&](int) {
        const uint64_t before = qbench::allocationCount();
        const auto t0 = Clock::now();
        director->mainLoop(kFrame);
        const auto t1 = Clock::now();
        counted += qbench::allocationCount() - before;
        ++frames;
        return std::chrono::duration<double>(t1 - t0).count();
    });
    state.counters["heap_allocs_per_frame"] = frames ? double(counted) / double(frames) : 0;
    qbench::stopStage();
}
BENCHMARK(BM_CelebrationEngineWork)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
