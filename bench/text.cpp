// SPDX-License-Identifier: GPL-3.0-or-later
// Text on a dense screen: the bytes of text texture each screen keeps with the 1024x768 world
// drawn at density 3 (3072x2304 pixels) and at 1, and the cost of drawing every text of the
// screen again when the density changes (3 -> 2 -> 3 counts two). A window on SDL's dummy
// driver, drawn in software.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <functional>
#include <memory>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "support/Stage.h"

namespace {

// Times how long text takes to follow a change of pixel density, one benchmark per screen. Each
// benchmark hands measure() an image-type setting and a function that opens its screen. measure()
// builds the stage, swaps in a real window, runs the screen for a while, reads the text bytes at
// both densities and then times the switches alone.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kFrame = 1.0f / 60;

void measure(benchmark::State& state, int way, const std::function<void()>& open) {
    auto stage = qbench::startRoundStage("text", kWidth, kHeight);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    std::unique_ptr<engine::Renderer> window = engine::Renderer::createWindow(options);
    // The cast gives null for a null window too, so the check below covers both a failed window
    // and another kind of renderer.
    auto* sdl = dynamic_cast<engine::sdl::Renderer*>(window.get());
    if (!stage || !sdl) {
        state.SkipWithError("no window on the dummy driver");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(window.get());
    // Written after startRoundStage, which sets pictures mode itself, and before open() builds the
    // screen.
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage, way);
    open();
    // 120 frames of 1/60 s give the screen two seconds of engine time before the first reading.
    for (int f = 0; f < 120; ++f) director->mainLoop(kFrame);
    const double atOne = double(sdl->getTextTextureBytes());
    window->setFramePixels(kWidth * 3, kHeight * 3);
    director->mainLoop(kFrame);
    const double atThree = double(sdl->getTextTextureBytes());
    // Density is already 3 here, so every pass makes two real changes and ends where it began. No
    // frame runs inside the loop.
    for (auto _ : state) {
        window->setFramePixels(kWidth * 2, kHeight * 2);
        window->setFramePixels(kWidth * 3, kHeight * 3);
    }
    state.counters["text_KiB_at_1"] = atOne / 1024;
    state.counters["text_KiB_at_3"] = atThree / 1024;
    state.SetItemsProcessed(state.iterations() * 2);
    qbench::stopStage();
    // The director was given a plain pointer, and the window is destroyed on return.
    director->setRenderer(nullptr);
}

void BM_Text_Title(benchmark::State& state) {
    measure(state, 1, [] { SceneManager::goMainMenu(); });
}
BENCHMARK(BM_Text_Title)->Unit(benchmark::kMillisecond);

void BM_Text_LevelSelect(benchmark::State& state) {
    measure(state, 1, [] { SceneManager::goLevelSelect(); });
}
BENCHMARK(BM_Text_LevelSelect)->Unit(benchmark::kMillisecond);

void BM_Text_Settings(benchmark::State& state) {
    measure(state, 1, [] { SceneManager::goSettings(); });
}
BENCHMARK(BM_Text_Settings)->Unit(benchmark::kMillisecond);

void BM_Text_PlayPictures(benchmark::State& state) {
    measure(state, 1, [] { SceneManager::goLevel1(); });
}
BENCHMARK(BM_Text_PlayPictures)->Unit(benchmark::kMillisecond);

void BM_Text_PlayReading(benchmark::State& state) {
    measure(state, 3, [] { SceneManager::goLevel1(); });
}
BENCHMARK(BM_Text_PlayReading)->Unit(benchmark::kMillisecond);

}  // namespace
