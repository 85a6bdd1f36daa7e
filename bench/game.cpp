// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game's figures side by side, in one run: start-up to the first drawn title frame
// (fresh directory, and after 1,000 earlier starts), creation of each screen with its pictures
// already decoded, and the steady frame of four screens on the 1024x768 software renderer
// against raw SDL drawing the same quads in the same loop, with the C++ heap allocations of
// those frames (global operator new is counted, see bench/support) and the engine's own work
// with rasterising skipped.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameApp.h"
#include "game/app/Globals.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/play/Levels.h"
#include "game/popup/RingAlert.h"
#include "game/store/ProgressDatabase.h"
#include "support/AllocationCounter.h"
#include "support/QuadRecorder.h"
#include "support/Stage.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kFrame = 1.0f / 60;
constexpr int kEarlierStarts = 1000;
constexpr int kPopupTag = PlayScreen::kPopupTag;

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

std::string makeDir(const char* stem) {
    std::string pattern = std::string("/dev/shm/") + stem + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern + "/";
}

// Stage ---------------------------------------------------------------------------

// One writable directory for the screens' benchmarks: settings, and a database with a mix of
// stars, made once per process.
void prepareFiles() {
    static const std::string dir = [] {
        const std::string d = makeDir("quennet-bench-game");
        engine::FileUtils::shared().setWritablePath(d);
        engine::UserDefault::shared().reload();
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Silent);
        db.createAndSeed();
        for (int level = 1; level <= 12; ++level)
            db.updateStar(1 + level % 3, level, 1 + level % 3);
        db.close();
        return d;
    }();
    engine::FileUtils::shared().setWritablePath(dir);
    engine::UserDefault::shared().reload();
    engine::UserDefault& settings = engine::UserDefault::shared();
    settings.setIntegerForKey(SettingsKey::LevelTypeOfimage, 1);
    settings.setStringForKey(SettingsKey::LevelNAme, "Animal");
    settings.setIntegerForKey(SettingsKey::WrongObject, 3);
}

std::unique_ptr<qbench::QuadRecorder> startEngine() {
    qbench::quietEngine();  // the screens' debug lines
    prepareFiles();
    engine::Random::shared().seed(1234);
    return qbench::startRecorder(kWidth, kHeight);
}

void runFrames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kFrame);
}

template <class Screen>
Screen* runningScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene)
        return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* screen = dynamic_cast<Screen*>(child))
            return screen;
    return nullptr;
}

// Start-up --------------------------------------------------------------------------

// The database 1,000 earlier starts leave behind, made by the game's own seeding 1,000 times.
std::string earlierStartsDatabase() {
    static const std::string path = [] {
        const std::string dir = makeDir("quennet-bench-game-1000");
        engine::FileUtils::shared().setWritablePath(dir);
        for (int start = 0; start < kEarlierStarts; ++start)
            GameApp::createEditableCopyOfDatabaseIfNeeded();
        return ProgressDatabase::path();
    }();
    return path;
}

int countRows() {
    ProgressDatabase db;
    db.open(ProgressDatabase::OpenFailure::Silent);
    return db.readInteger("select count(*) from DataFTO");
}

// Each start: a fresh directory on tmpfs (no settings file; no database or the one of 1,000
// earlier starts), no decoded picture; then the hosts' path, view size, GameApp, launch, and
// the first frame drawn. Process start and dynamic loading are not included.
// What a start finds: no database, or the one of 1,000 earlier starts.
enum class Earlier { None, Starts };

void startUp(benchmark::State& state, Earlier earlier) {
    const bool earlierStarts = earlier == Earlier::Starts;
    engine::setLogSink([](const std::string&) {});
    engine::FileUtils::shared().setSearchPaths({QUENNET_SOURCE_ASSETS});
    engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
    const std::string earlierFile = earlierStarts ? earlierStartsDatabase() : std::string();
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createOffscreen(kWidth, kHeight);
    if (!renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    std::unique_ptr<GameApp> app;
    std::string dir;
    int quads = 0, rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.reset();
        engine::Director::getInstance()->reset();
        engine::TextureCache::shared().removeAllTextures();
        engine::AutoreleasePool::shared().drain();
        if (!dir.empty())
            fs::remove_all(dir);
        dir = makeDir("quennet-bench-game-start");
        engine::FileUtils::shared().setWritablePath(dir);
        engine::UserDefault::shared().reload();
        if (earlierStarts)
            fs::copy_file(earlierFile, ProgressDatabase::path());
        engine::Director::getInstance()->setRenderer(renderer.get());
        state.ResumeTiming();

        engine::View::shared().setFrameSize(float(kWidth), float(kHeight));
        app = std::make_unique<GameApp>();
        app->run();
        engine::Director::getInstance()->mainLoop(kFrame);

        state.PauseTiming();
        quads = renderer->getQuadCount();
        state.ResumeTiming();
    }
    rows = countRows();
    state.counters["first_frame_quads"] = quads;
    state.counters["title_running"] = runningScreen<MainMenu>() != nullptr;
    state.counters["rows"] = rows;
    app.reset();
    engine::Director::getInstance()->reset();
    engine::TextureCache::shared().removeAllTextures();
    engine::AutoreleasePool::shared().drain();
    engine::AudioEngine::shared().reset();
    fs::remove_all(dir);
    engine::setLogSink(nullptr);
}

void BM_StartUp_Fresh(benchmark::State& state) {
    startUp(state, Earlier::None);
}
BENCHMARK(BM_StartUp_Fresh)->Unit(benchmark::kMillisecond);

void BM_StartUp_After1000Starts(benchmark::State& state) {
    startUp(state, Earlier::Starts);
}
BENCHMARK(BM_StartUp_After1000Starts)->Unit(benchmark::kMillisecond);

// Creation of each screen ---------------------------------------------------------------

// Builds one screen per iteration (and for a popup, adds it to its opener), pictures decoded
// by an untimed first build; the removal and the pool drain that frees it are not timed.
// A full screen never enters the stage here, so a touch registration its init made itself
// is undone as leaving the stage would (else the dispatcher keeps every copy alive).
void createLoop(benchmark::State& state, const std::function<engine::Node*()>& create,
                const std::function<void(engine::Node*)>& dispose) {
    engine::Node* warm = create();  // decodes every picture once
    if (!warm) {
        state.SkipWithError("the screen was not created");
        return;
    }
    dispose(warm);
    engine::AutoreleasePool::shared().drain();
    int made = 0, children = 0;
    for (auto _ : state) {
        engine::Node* node = create();
        state.PauseTiming();
        made += node != nullptr;
        children = node ? int(node->getChildrenCount()) : 0;
        dispose(node);
        engine::AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    state.counters["created_share"] = double(made) / double(state.iterations());
    state.counters["children"] = children;
    state.counters["touch_targets_after"] =
        double(engine::Director::getInstance()->getTouchDispatcher()->getTargetedCount());
}

void unregister(engine::Node* node) {
    if (auto* layer = dynamic_cast<engine::Layer*>(node))
        engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(layer);
}

void BM_Create_MainMenu(benchmark::State& state) {
    auto renderer = startEngine();
    createLoop(
        state, [] { return static_cast<engine::Node*>(MainMenu::create()); }, unregister);
    qbench::stopStage();
}
BENCHMARK(BM_Create_MainMenu)->Unit(benchmark::kMillisecond);

void BM_Create_LevelSelect(benchmark::State& state) {
    auto renderer = startEngine();
    createLoop(
        state, [] { return static_cast<engine::Node*>(LevelSelect::create()); }, unregister);
    qbench::stopStage();
}
BENCHMARK(BM_Create_LevelSelect)->Unit(benchmark::kMillisecond);

void BM_Create_Level3(benchmark::State& state) {
    auto renderer = startEngine();
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelNumberOfGame, 3);
    createLoop(
        state, [] { return static_cast<engine::Node*>(Level3::create()); }, unregister);
    qbench::stopStage();
}
BENCHMARK(BM_Create_Level3)->Unit(benchmark::kMillisecond);

// A popup built and added to its running opener (entering the stage registers its touches).
void popupCreate(benchmark::State& state, engine::Layer* opener, int alertIndex) {
    if (!opener) {
        state.SkipWithError("no opener screen running");
        return;
    }
    createLoop(
        state,
        [opener, alertIndex]() -> engine::Node* {
            AlertIndex = alertIndex;
            RingAlert* popup = RingAlert::create();
            if (popup)
                opener->addChild(popup, INT_MAX, kPopupTag);
            return popup;
        },
        [opener](engine::Node*) { opener->removeChildByTag(kPopupTag, true); });
}

void BM_Create_Chooser_AlertIndex3(benchmark::State& state) {
    auto renderer = startEngine();
    SceneManager::goLevelSelect();
    runFrames(2);
    popupCreate(state, runningScreen<LevelSelect>(), 3);
    qbench::stopStage();
}
BENCHMARK(BM_Create_Chooser_AlertIndex3)->Unit(benchmark::kMillisecond);

void BM_Create_Results_AlertIndex15(benchmark::State& state) {
    auto renderer = startEngine();
    SceneManager::goLevel3();
    runFrames(2);
    popupCreate(state, runningScreen<PlayScreen>(), RingAlert::kResultsIndex);
    qbench::stopStage();
}
BENCHMARK(BM_Create_Results_AlertIndex15)->Unit(benchmark::kMillisecond);

// Steady frames ---------------------------------------------------------------------------

// A screen reached by `enter`, then `window` measured frames, each after `input(frame)`.
// A looping screen goes on past the window (its frames repeat with the period `window`);
// a passing one (an animation that ends) is entered again, untimed, after each window.
struct Scenario {
    std::function<void()> enter;
    std::function<void(int)> input;
    int window;
    bool loops;
};

// The title: nothing moves, the frame is the same every time.
Scenario titleScenario() {
    return {[] {
                SceneManager::goMainMenu();
                runFrames(60);
            },
            [](int) {}, 60, true};
}

// Level select while a finger drags both rows back and forth on the lower row.
constexpr int kDragPeriod = 120;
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
Scenario glidingScenario() {
    return {[] {
                engine::View::shared().cancelAllTouches();
                SceneManager::goLevelSelect();
                runFrames(180);  // the entrance and the rows' easing to rest
                fingerAt(&engine::View::handleTouchesBegin, fingerX(0));
            },
            [](int f) { fingerAt(&engine::View::handleTouchesMove, fingerX(f + 1)); }, kDragPeriod,
            true};
}

// A level-1 play screen whose six wanted objects are found: the window is 1.0 s to 3.5 s of
// its celebration (every object spinning and leaping, before the results open at 3.9 s).
PlayScreen* findAll() {
    engine::Random::shared().seed(1234);  // the same shuffle every time the window starts
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelNumberOfGame, 1);
    engine::Scene* scene = engine::Scene::create();
    PlayScreen* screen = Level1::create();
    scene->addChild(screen);
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    runFrames(1);
    for (int k = 1; k <= PlayScreen::kWantedCount; ++k) screen->getSlot(k).object->setScale(0);
    screen->checkRefresh(0);
    return screen;
}
Scenario celebrationScenario() {
    return {[] {
                findAll();
                runFrames(60);
            },
            [](int) {}, 150, false};
}

// The results popup the play screen opened itself, 3.0 s to 4.1 s after it opened: all ten
// balloons fly in every measured frame.
Scenario resultsScenario() {
    return {[] {
                PlayScreen* screen = findAll();
                for (int f = 0; f < 600 && !screen->getChildByTag(kPopupTag); ++f) runFrames(1);
                runFrames(180);
            },
            [](int) {}, 66, false};
}

Scenario scenario(int which) {
    switch (which) {
        case 0:
            return titleScenario();
        case 1:
            return glidingScenario();
        case 2:
            return celebrationScenario();
        default:
            return resultsScenario();
    }
}
const char* scenarioName(int which) {
    static const char* names[] = {"title", "level select gliding", "play celebration",
                                  "results with ten balloons"};
    return names[which];
}

// Runs the scenario's measured frames for as long as the benchmark wants; `frame(f)` does
// one measured frame (input and main loop included) and returns its timed seconds.
template <class F>
void scenarioLoop(benchmark::State& state, const Scenario& s, F frame) {
    int f = 0;
    for (auto _ : state) {
        if (!s.loops && f == s.window) {
            s.enter();
            f = 0;
        }
        state.SetIterationTime(frame(f));
        ++f;
    }
}

// The engine's frame and the raw replay of the very quads it just drew, frame for frame in one
// loop, so the ratio is not skewed by the machine's mood (a sample of frames is read back to
// check that the replay drew the same pixels); and the heap calls of the engine's frame
// (input dispatch included): operator new, and malloc, calloc and realloc by who called.
// Writing the quads down happens inside the engine's timed frame, a little against it.
void BM_Frame_EngineVsRawSdl(benchmark::State& state) {
    const int which = int(state.range(0));
    auto renderer = startEngine();
    if (!renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    const Scenario s = scenario(which);
    engine::Director* director = engine::Director::getInstance();
    s.enter();
    // One window, unmeasured, so every buffer has grown before allocations are counted.
    renderer->setMode(qbench::QuadRecorder::Mode::Record);
    for (int f = 0; f < s.window; ++f) {
        s.input(f);
        director->mainLoop(kFrame);
    }
    if (!s.loops)
        s.enter();

    SDL_Renderer* sdl = renderer->sdlRenderer();
    qbench::ReplayCheck check;
    double engineSeconds = 0, rawSeconds = 0;
    uint64_t counted = 0, other = 0;
    qbench::HeapCalls cCalls;
    size_t calls = 0;
    int quads = 0;
    scenarioLoop(state, s, [&](int f) {
        const int index = s.loops ? f % s.window : f;
        const uint64_t before = qbench::allocationCount();
        const qbench::HeapCalls cBefore = qbench::heapCalls();
        const uint64_t otherBefore = renderer->otherCalls();
        const auto t0 = Clock::now();
        s.input(index);
        director->mainLoop(kFrame);
        const auto t1 = Clock::now();
        cCalls += qbench::heapCalls() - cBefore;
        counted += qbench::allocationCount() - before;
        other += renderer->otherCalls() - otherBefore;
        const uint64_t drawn = check.engineHash(*renderer);
        const auto t2 = Clock::now();
        qbench::drawRaw(sdl, renderer->recorded());
        const auto t3 = Clock::now();
        check.afterReplay(*renderer, drawn);
        calls = renderer->recorded().calls.size();
        quads = renderer->getQuadCount();
        engineSeconds += seconds(t0, t1);
        rawSeconds += seconds(t2, t3);
        return seconds(t0, t1);
    });
    const double n = double(state.iterations());
    qbench::reportEngineVsRaw(state, engineSeconds, rawSeconds);
    state.counters["budget_share"] = engineSeconds / n / (1.0 / 60);
    state.counters["quads"] = quads;
    state.counters["raw_calls"] = double(calls);
    state.counters["heap_allocs_per_frame"] = double(counted) / n;
    state.counters["c_heap_calls_game_per_frame"] = double(cCalls.ours) / n;
    state.counters["c_heap_calls_sdl_per_frame"] = double(cCalls.sdl) / n;
    state.counters["c_heap_calls_other_per_frame"] = double(cCalls.other) / n;
    state.counters["other_renderer_calls_per_frame"] = double(other) / n;
    check.report(state);
    state.SetLabel(scenarioName(which));
    qbench::stopStage();
}
BENCHMARK(BM_Frame_EngineVsRawSdl)
    ->DenseRange(0, 3)
    ->ArgName("screen")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The windowed path, as the desktop program runs it: the same frames drawn by the window's
// renderer into its frame, copied to the window and presented. Needs a display (Xvfb) or SDL's
// dummy video driver, which presents into a plain buffer.
void BM_Frame_Windowed(benchmark::State& state) {
    const int which = int(state.range(0));
    qbench::quietEngine();
    prepareFiles();
    engine::Random::shared().seed(1234);
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    std::unique_ptr<engine::Renderer> window = engine::Renderer::createWindow(options);
    if (!window) {
        state.SkipWithError("no window could be opened");
        qbench::stopStage();
        return;
    }
    qbench::findSdlLibraries();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::View::shared().setFrameSize(float(kWidth), float(kHeight));
    director->setView(&engine::View::shared());
    director->setRenderer(window.get());
    const Scenario s = scenario(which);
    s.enter();
    for (int f = 0; f < s.window; ++f) {
        s.input(f);
        director->mainLoop(kFrame);
    }
    if (!s.loops)
        s.enter();
    uint64_t counted = 0;
    qbench::HeapCalls cCalls;
    int quads = 0;
    scenarioLoop(state, s, [&](int f) {
        const uint64_t before = qbench::allocationCount();
        const qbench::HeapCalls cBefore = qbench::heapCalls();
        const auto t0 = Clock::now();
        s.input(s.loops ? f % s.window : f);
        director->mainLoop(kFrame);
        const auto t1 = Clock::now();
        cCalls += qbench::heapCalls() - cBefore;
        counted += qbench::allocationCount() - before;
        quads = window->getQuadCount();
        return seconds(t0, t1);
    });
    const double n = double(state.iterations());
    state.counters["quads"] = quads;
    state.counters["heap_allocs_per_frame"] = double(counted) / n;
    state.counters["c_heap_calls_game_per_frame"] = double(cCalls.ours) / n;
    state.counters["c_heap_calls_sdl_per_frame"] = double(cCalls.sdl) / n;
    state.counters["c_heap_calls_other_per_frame"] = double(cCalls.other) / n;
    const char* driver = SDL_GetCurrentVideoDriver();
    state.SetLabel(std::string(scenarioName(which)) + ", " + (driver ? driver : "?"));
    qbench::stopStage();
    director->setRenderer(nullptr);
}
BENCHMARK(BM_Frame_Windowed)
    ->DenseRange(0, 3)
    ->ArgName("screen")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The floor: a minimal SDL2 program drawing the same pictures at the same places. A screen's
// frames are written down as a software-rendered window drew them, then replayed straight into
// that window (cleared, every quad, presented: the whole window each frame) 60 times a second,
// and nothing else. The CPU of this process meanwhile is what showing that screen costs at the
// least: scripts/measure-cpu.sh runs it beside the real program. 20 seconds of frames in one
// run, so the set-up is not repeated while it is measured. Needs a display (Xvfb).
void BM_Floor_Windowed(benchmark::State& state) {
    const int which = int(state.range(0));
    qbench::quietEngine();
    prepareFiles();
    engine::Random::shared().seed(1234);
    engine::WindowOptions options;
    options.title = "quennet floor";
    options.width = kWidth;
    options.height = kHeight;
    options.renderer = engine::RendererChoice::Software;
    std::unique_ptr<engine::Renderer> window = engine::Renderer::createWindow(options);
    if (!window) {
        state.SkipWithError("no window could be opened");
        qbench::stopStage();
        return;
    }
    qbench::QuadRecorder recorder(std::move(window));
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::View::shared().setFrameSize(float(kWidth), float(kHeight));
    director->setView(&engine::View::shared());
    director->setRenderer(&recorder);
    const Scenario s = scenario(which);
    s.enter();
    const std::vector<qbench::RawFrame> frames = recorder.recordFrames(s.window, [&](int f) {
        s.input(f);
        director->mainLoop(kFrame);
    });
    SDL_Renderer* sdl = recorder.sdlRenderer();
    double drawSeconds = 0;
    size_t f = 0;
    auto next = Clock::now();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        qbench::drawRaw(sdl, frames[f]);
        SDL_RenderPresent(sdl);
        drawSeconds += seconds(t0, Clock::now());
        SDL_PumpEvents();
        f = (f + 1) % frames.size();
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    state.counters["draw_ms"] = 1000 * drawSeconds / double(state.iterations());
    state.counters["quads"] = double(frames[0].calls.size());
    state.SetLabel(scenarioName(which));
    director->setRenderer(nullptr);
    qbench::stopStage();
}
BENCHMARK(BM_Floor_Windowed)
    ->DenseRange(2, 3)
    ->ArgName("screen")
    ->Iterations(60 * 20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same frames with rasterising skipped: input, scheduler, actions, visit, transforms.
void BM_Frame_EngineWorkOnly(benchmark::State& state) {
    const int which = int(state.range(0));
    auto renderer = startEngine();
    if (!renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    const Scenario s = scenario(which);
    engine::Director* director = engine::Director::getInstance();
    s.enter();
    renderer->setMode(qbench::QuadRecorder::Mode::Skip);
    uint64_t counted = 0;
    scenarioLoop(state, s, [&](int f) {
        const uint64_t before = qbench::allocationCount();
        const auto t0 = Clock::now();
        s.input(f % s.window);
        director->mainLoop(kFrame);
        const auto t1 = Clock::now();
        counted += qbench::allocationCount() - before;
        return seconds(t0, t1);
    });
    state.counters["heap_allocs_per_frame"] = double(counted) / double(state.iterations());
    state.SetLabel(scenarioName(which));
    qbench::stopStage();
}
// A short minimum: the passing screens' untimed rebuilds dwarf these microseconds.
BENCHMARK(BM_Frame_EngineWorkOnly)
    ->DenseRange(0, 3)
    ->ArgName("screen")
    ->MinTime(0.05)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
