// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the results popup: building it (and the chooser), and one steady frame of the
// results with ten balloons rising over the finished play screen, on the 1024x768 software
// renderer, against raw SDL drawing the very same quads in the same run, against the engine's
// own work with rasterising switched off, and its C++ heap allocations per frame (global
// operator new is counted, see bench/support).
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
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"
#include "game/play/Levels.h"
#include "game/popup/RingAlert.h"
#include "game/store/ProgressDatabase.h"
#include "support/AllocationCounter.h"
#include "support/QuadRecorder.h"
#include "support/Stage.h"

namespace {

// Constants ---------------------------------------------------------------------

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kFrame = 1.0f / 60;
// The window measured, in frames after the results popup opened: from 3.0 s (the tenth
// balloon sets off) to 4.1 s (the first one leaves), so all ten fly in every measured frame.
constexpr int kFirstFrame = 180;
constexpr int kLastFrame = 246;
constexpr int kPopupTag = 50;

using Clock = std::chrono::steady_clock;

// Set-up --------------------------------------------------------------------------

std::unique_ptr<qbench::QuadRecorder> startEngine() {
    return qbench::startRoundStage("popup", kWidth, kHeight);
}

// The finished round: a new level-1 play screen whose six wanted objects are found, run
// until it has opened the results popup itself, then up to the first measured frame.
void startResults() {
    engine::Random::shared().seed(1234);  // the same shuffle every time
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    PlayScreen* screen = Level1::create();
    scene->addChild(screen);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    director->mainLoop(kFrame);
    for (int k = 1; k <= PlayScreen::kWantedCount; ++k) screen->getSlot(k).object->setScale(0);
    screen->checkRefresh(0);
    for (int f = 0; f < 600 && !screen->getChildByTag(kPopupTag); ++f) director->mainLoop(kFrame);
    for (int f = 0; f < kFirstFrame; ++f) director->mainLoop(kFrame);
}

// Runs the measured window over and over; the rebuilds between windows are not timed.
template <class F>
void resultsLoop(benchmark::State& state, F frame) {
    int f = kLastFrame;
    for (auto _ : state) {
        if (f == kLastFrame) {
            startResults();
            f = kFirstFrame;
        }
        state.SetIterationTime(frame(f - kFirstFrame));
        ++f;
    }
}

// A host layer on a running scene, for building popups on.
engine::Layer* startHost() {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* host = engine::Layer::create();
    scene->addChild(host);
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    director->mainLoop(kFrame);
    return host;
}

void seedDatabase() {
    ProgressDatabase database;
    database.open(ProgressDatabase::OpenFailure::Silent);
    database.createAndSeed();
    database.close();
}

// Benchmarks -----------------------------------------------------------------------------

// Building and removing one popup: pictures decoded already, the database read (and for
// the results one star update) included.
void BM_PopupCreate(benchmark::State& state) {
    auto renderer = startEngine();
    seedDatabase();
    engine::UserDefault& settings = engine::UserDefault::shared();
    settings.setStringForKey(SettingsKey::LevelNAme, "Animal");
    settings.setIntegerForKey(SettingsKey::WrongObject, 3);
    settings.setIntegerForKey(SettingsKey::LevelNumberOfGame, 2);
    settings.setIntegerForKey(SettingsKey::LevelTypeOfimage, 1);
    const int role = int(state.range(0));
    engine::Layer* host = startHost();
    AlertIndex = role;
    host->addChild(RingAlert::create(), INT32_MAX, kPopupTag);  // first decoding, untimed
    host->removeChildByTag(kPopupTag, true);
    engine::AutoreleasePool::shared().drain();
    for (auto _ : state) {
        AlertIndex = role;
        host->addChild(RingAlert::create(), INT32_MAX, kPopupTag);
        host->removeChildByTag(kPopupTag, true);
        engine::AutoreleasePool::shared().drain();
    }
    AlertIndex = 0;
    qbench::stopStage();
}
BENCHMARK(BM_PopupCreate)->Arg(1)->Arg(15)->ArgName("AlertIndex")->Unit(benchmark::kMillisecond);

// The engine's frame and the raw replay of the same quads, frame for frame in one loop.
void BM_ResultsFrameVsRawSdl(benchmark::State& state) {
    auto renderer = startEngine();
    seedDatabase();
    // Each frame written down as the engine draws it, and that very frame replayed.
    renderer->setMode(qbench::QuadRecorder::Mode::Record);
    SDL_Renderer* sdl = renderer->sdlRenderer();
    qbench::ReplayCheck check;
    engine::Director* director = engine::Director::getInstance();
    double engineSeconds = 0, rawSeconds = 0;
    size_t quads = 0;
    uint64_t counted = 0;
    resultsLoop(state, [&](int) {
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
BENCHMARK(BM_ResultsFrameVsRawSdl)->UseManualTime()->Unit(benchmark::kMillisecond);

// Actions, scheduler, visit and transforms with rasterising switched off, and the C++ heap
// allocations the frame makes.
void BM_ResultsEngineWork(benchmark::State& state) {
    auto renderer = startEngine();
    seedDatabase();
    renderer->setMode(qbench::QuadRecorder::Mode::Skip);
    engine::Director* director = engine::Director::getInstance();
    uint64_t counted = 0, frames = 0;
    resultsLoop(state, [&](int) {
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
BENCHMARK(BM_ResultsEngineWork)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
