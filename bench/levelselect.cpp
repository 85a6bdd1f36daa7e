// SPDX-License-Identifier: GPL-3.0-or-later
// Level select: building the screen (its pictures already decoded, and with decoding), and a
// steady frame while a finger drags both rows back and forth, drawn by the engine and, in the
// same run, the same quads drawn with raw SDL calls; the engine's own work in that frame with
// the rasterising skipped; and the C++ heap allocations of those frames (global operator new
// is counted, see bench/support).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/SceneManager.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/SlidingLayer.h"
#include "game/store/ProgressDatabase.h"
#include "support/AllocationCounter.h"
#include "support/QuadRecorder.h"
#include "support/Stage.h"

namespace {

// Constants ---------------------------------------------------------------------

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kFrame = 1.0f / 60;
constexpr int kSettleFrames = 180;  // the 1.5 s entrance and the rows' easing to rest
constexpr int kDragPeriod = 120;    // frames of one back-and-forth of the finger
constexpr int kRecordedFrames = kDragPeriod;

// Set-up --------------------------------------------------------------------------

// A writable directory with a seeded database and a mix of stars, made once per process.
void prepareFiles() {
    static bool done = false;
    if (done)
        return;
    done = true;
    char pattern[] = "/tmp/quennet-bench-levelselect-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir)
        std::abort();
    qbench::quietEngine();
    engine::FileUtils::shared().setWritablePath(std::string(dir) + "/");
    engine::UserDefault::shared().reload();
    ProgressDatabase db;
    db.open(ProgressDatabase::OpenFailure::Silent);
    db.createAndSeed();
    for (int level = 1; level <= 12; ++level) db.updateStar(1 + level % 3, level, 1 + level % 3);
    db.close();
}

struct Stage {
    std::unique_ptr<qbench::QuadRecorder> proxy;
};

Stage makeStage() {
    prepareFiles();
    Stage stage;
    stage.proxy = qbench::startRecorder(kWidth, kHeight);
    return stage;
}

// The finger, in the host's y-down coordinates, on the lower row.
void fingerAt(void (engine::View::*phase)(int, const int[], const float[], const float[]),
              float x) {
    const int ids[1] = {0};
    const float xs[1] = {x};
    const float ys[1] = {kHeight - 120.0f};
    (engine::View::shared().*phase)(1, ids, xs, ys);
}

float fingerX(int frame) {
    return 512.0f + 180.0f * std::sin(float(frame % kDragPeriod) * 6.2831853f / kDragPeriod);
}

// Level select at rest, then a finger down: from here each frame moves it and both rows.
void showGliding() {
    SceneManager::goLevelSelect();
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < kSettleFrames; ++i) director->mainLoop(kFrame);
    fingerAt(&engine::View::handleTouchesBegin, fingerX(0));
}

int dragFrame(int frame);

LevelSelect* runningLevelSelect() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene)
        return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* screen = dynamic_cast<LevelSelect*>(child))
            return screen;
    }
    return nullptr;
}

// How far each row travelled over one period of the finger (both must move).
void measureTravel(benchmark::State& state, int& frame) {
    LevelSelect* screen = runningLevelSelect();
    if (!screen) {
        state.SkipWithError("level select is not running");
        return;
    }
    for (int row = 1; row <= 2; ++row) {
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < kDragPeriod; ++i) {
            frame = dragFrame(frame);
            const float x = screen->getRow(row)->getPositionX();
            low = std::fmin(low, x);
            high = std::fmax(high, x);
        }
        state.counters[row == 1 ? "row1_travel_px" : "row2_travel_px"] = high - low;
    }
}

int dragFrame(int frame) {
    fingerAt(&engine::View::handleTouchesMove, fingerX(frame));
    engine::Director::getInstance()->mainLoop(kFrame);
    return frame + 1;
}

// Benchmarks -----------------------------------------------------------------------

// create(): the whole screen with its 36 star reads and the total, pictures already decoded.
void BM_LevelSelectCreate(benchmark::State& state) {
    Stage stage = makeStage();
    engine::AutoreleasePool::shared().drain();
    LevelSelect* warm = LevelSelect::create();  // decodes every picture once
    benchmark::DoNotOptimize(warm);
    engine::AutoreleasePool::shared().drain();
    for (auto _ : state) {
        LevelSelect* screen = LevelSelect::create();
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        engine::AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    qbench::stopStage();
}
BENCHMARK(BM_LevelSelectCreate)->Unit(benchmark::kMillisecond);

// The same with every picture decoded anew, as on the first visit after a start.
void BM_LevelSelectCreateWithDecoding(benchmark::State& state) {
    Stage stage = makeStage();
    for (auto _ : state) {
        state.PauseTiming();
        engine::TextureCache::shared().removeAllTextures();
        state.ResumeTiming();
        LevelSelect* screen = LevelSelect::create();
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        engine::AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    qbench::stopStage();
}
BENCHMARK(BM_LevelSelectCreateWithDecoding)->Unit(benchmark::kMillisecond);

// Engine frame and raw SDL frame of the same quads, in one loop, frame for frame.
void BM_GlidingFrameEngineToRaw(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Stage stage = makeStage();
    showGliding();
    // One period of the finger, written down as raw SDL calls.
    int frame = 0;
    const std::vector<qbench::RawFrame> frames =
        stage.proxy->recordFrames(kRecordedFrames, [&](int) { frame = dragFrame(frame); });
    SDL_Renderer* sdl = stage.proxy->sdlRenderer();
    double engineSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const int f = frame % kRecordedFrames;
        frame = dragFrame(frame);
        const auto t1 = Clock::now();
        qbench::drawRaw(sdl, frames[size_t(f)]);
        const auto t2 = Clock::now();
        const double e = std::chrono::duration<double>(t1 - t0).count();
        const double r = std::chrono::duration<double>(t2 - t1).count();
        engineSeconds += e;
        rawSeconds += r;
        state.SetIterationTime(e + r);
    }
    qbench::reportEngineVsRaw(state, engineSeconds, rawSeconds);
    state.counters["quads"] = double(frames[0].calls.size());
    qbench::stopStage();
}
BENCHMARK(BM_GlidingFrameEngineToRaw)->UseManualTime()->Unit(benchmark::kMillisecond);

// Touch dispatch, the rows' update, actions, visit and transforms, with no rasterising.
void BM_GlidingFrameEngineWork(benchmark::State& state) {
    Stage stage = makeStage();
    showGliding();
    stage.proxy->setMode(qbench::QuadRecorder::Mode::Skip);
    int frame = 0;
    measureTravel(state, frame);
    for (auto _ : state) frame = dragFrame(frame);
    state.counters["quads"] = stage.proxy->getQuadCount();
    qbench::stopStage();
}
BENCHMARK(BM_GlidingFrameEngineWork)->Unit(benchmark::kMicrosecond);

// Heap allocations of steady gliding frames, drawn; the figure is per frame.
void BM_GlidingFrameAllocations(benchmark::State& state) {
    Stage stage = makeStage();
    showGliding();
    int frame = 0;
    for (int i = 0; i < kDragPeriod; ++i) frame = dragFrame(frame);  // let every buffer grow
    uint64_t counted = 0, frames = 0;
    for (auto _ : state) {
        const uint64_t before = qbench::allocationCount();
        frame = dragFrame(frame);
        counted += qbench::allocationCount() - before;
        ++frames;
    }
    state.counters["heap_allocs_per_frame"] = frames ? double(counted) / double(frames) : 0;
    qbench::stopStage();
}
BENCHMARK(BM_GlidingFrameAllocations)->Unit(benchmark::kMillisecond);

}  // namespace
