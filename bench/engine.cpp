// SPDX-License-Identifier: GPL-3.0-or-later
// Frame cost of the engine layer: 200 moving, turning, swelling sprites on a 1024x768
// off-screen target, drawn by the engine and, in the same run, the same quads drawn with raw
// SDL calls; the engine's own per-frame work with a renderer that draws nothing; and the C++
// heap allocations of steady frames (global operator new is counted, see bench/support).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/AllocationCounter.h"
#include "support/QuadRecorder.h"

namespace {

// Constants ---------------------------------------------------------------------

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 200;
constexpr int kPictures = 8;
constexpr int kPictureSize = 96;
constexpr float kFrame = 1.0f / 60;
constexpr int kWarmFrames = 240;
constexpr int kRecordedFrames = 240;

// Pictures ----------------------------------------------------------------------

// Round, soft-edged discs in eight colours, written once per run.
const std::vector<std::string>& picturePaths() {
    static std::vector<std::string> paths = [] {
        char pattern[] = "/tmp/quennet-bench-XXXXXX";
        const char* dir = mkdtemp(pattern);
        std::vector<std::string> out;
        for (int i = 0; i < kPictures; ++i) {
            const std::string path =
                std::string(dir ? dir : "/tmp") + "/disc" + std::to_string(i) + ".png";
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kPictureSize, kPictureSize, 32,
                                                            SDL_PIXELFORMAT_RGBA32);
            for (int y = 0; y < kPictureSize; ++y) {
                auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
                for (int x = 0; x < kPictureSize; ++x) {
                    const float dx = x - kPictureSize / 2.0f, dy = y - kPictureSize / 2.0f;
                    const float edge = kPictureSize / 2.0f - std::sqrt(dx * dx + dy * dy);
                    row[x * 4 + 0] = uint8_t(40 + 27 * i);
                    row[x * 4 + 1] = uint8_t(200 - 20 * i);
                    row[x * 4 + 2] = uint8_t((x * 255) / kPictureSize);
                    row[x * 4 + 3] = uint8_t(std::fmax(0.0f, std::fmin(1.0f, edge)) * 255);
                }
            }
            IMG_SavePNG(s, path.c_str());
            SDL_FreeSurface(s);
            out.push_back(path);
        }
        return out;
    }();
    return paths;
}

// A renderer that draws nothing: what is left of a frame is the engine's own work.
class CountingRenderer : public engine::Renderer {
  public:
    engine::Size getOutputSize() const override { return engine::Size(kWidth, kHeight); }
    bool isOffscreen() const override { return true; }
    void beginFrame(const engine::Color4B&) override { quads_ = 0; }
    void drawTexture(engine::Texture* texture, const engine::Rect&, const engine::Size&,
                     const engine::Affine& m, const engine::QuadPaint&) override {
        ++quads_;
        benchmark::DoNotOptimize(texture);
        benchmark::DoNotOptimize(m);
    }
    void fillRect(const engine::Size&, const engine::Affine&, const engine::Color4B&) override {
        ++quads_;
    }
    void endFrame() override {}
    int getQuadCount() const override { return quads_; }
    int getSkewedQuadCount() const override { return 0; }
    engine::Ptr<engine::Texture> loadTexture(const std::string& name,
                                             const std::string& path) override {
        auto* texture = new engine::Texture(kPictureSize, kPictureSize, nullptr, name, path);
        engine::Ptr<engine::Texture> result(texture);
        texture->release();
        return result;
    }
    engine::Ptr<engine::Texture> renderText(const std::string&, const std::string&, float,
                                            const engine::Size&, engine::TextAlignment) override {
        return nullptr;
    }
    void reloadTextures() override {}
    engine::Ptr<engine::Texture> createTarget(int, int) override { return nullptr; }
    bool pushTarget(engine::Texture*) override { return false; }
    void popTarget() override {}
    bool saveTexturePng(engine::Texture*, const std::string&) override { return false; }
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    bool saveFramePng(const std::string&) override { return false; }

  private:
    int quads_ = 0;
};

// Scene -------------------------------------------------------------------------

// 200 sprites, each with three endless actions: back-and-forth moves, a turn, a pulse.
// With `stretchX` other than 1 the sprites sit in a node stretched across, so every turned
// sprite is skewed and takes the geometry path.
std::vector<engine::Sprite*> startScene(engine::Renderer* renderer, float stretchX = 1) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::View::shared().setFrameSize(kWidth, kHeight);
    director->setView(&engine::View::shared());
    director->setRenderer(renderer);
    engine::Scene* scene = engine::Scene::create();
    engine::Node* holder = scene;
    if (stretchX != 1) {
        holder = engine::Node::create();
        holder->setScaleX(stretchX);
        scene->addChild(holder);
    }
    std::vector<engine::Sprite*> sprites;
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return float((seed >> 8) % uint32_t(range));
    };
    for (int i = 0; i < kSprites; ++i) {
        engine::Sprite* sprite = engine::Sprite::create(picturePaths()[i % kPictures]);
        if (!sprite)
            continue;
        const engine::Vec2 from(next(kWidth), next(kHeight));
        const engine::Vec2 to(next(kWidth), next(kHeight));
        sprite->setPosition(from);
        sprite->setScale(0.6f + next(40) / 100.0f);
        holder->addChild(sprite, int(next(5)));
        sprite->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveTo::create(1.5f + next(100) / 100.0f, to),
                                     engine::MoveTo::create(1.5f, from), nullptr)));
        sprite->runAction(engine::RepeatForever::create(
            engine::RotateBy::create(2.0f + next(200) / 100.0f, (i % 2) ? 360.0f : -360.0f)));
        sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(1.0f, 0.5f), engine::ScaleTo::create(1.0f, 1.0f), nullptr)));
        sprites.push_back(sprite);
    }
    director->runWithScene(scene);
    for (int i = 0; i < kWarmFrames; ++i) director->mainLoop(kFrame);
    return sprites;
}

uint64_t allocationsOver(int frames) {
    engine::Director* director = engine::Director::getInstance();
    const uint64_t before = qbench::allocationCount();
    for (int i = 0; i < frames; ++i) director->mainLoop(kFrame);
    return qbench::allocationCount() - before;
}

void stopScene() {
    engine::Director::getInstance()->reset();
    engine::TextureCache::shared().removeAllTextures();
    engine::AutoreleasePool::shared().drain();
}

// The engine's next frames, written down as the SDL calls its quads became.
std::vector<qbench::RawFrame> recordFrames(qbench::QuadRecorder& renderer) {
    return renderer.recordFrames(kRecordedFrames,
                                 [](int) { engine::Director::getInstance()->mainLoop(kFrame); });
}

// Benchmarks -----------------------------------------------------------------------

void BM_EngineFrame200Sprites(benchmark::State& state) {
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createOffscreen(kWidth, kHeight);
    startScene(renderer.get());
    const uint64_t steadyAllocations = allocationsOver(100);
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrame);
    state.counters["quads"] = renderer->getQuadCount();
    state.counters["heap_allocs_per_100_frames"] = double(steadyAllocations);
    stopScene();
}
BENCHMARK(BM_EngineFrame200Sprites)->Unit(benchmark::kMillisecond);

void BM_RawSdlFrame200Quads(benchmark::State& state) {
    qbench::QuadRecorder renderer(engine::Renderer::createOffscreen(kWidth, kHeight));
    startScene(&renderer);
    const auto frames = recordFrames(renderer);
    size_t f = 0;
    for (auto _ : state) {
        qbench::drawRaw(renderer.sdlRenderer(), frames[f]);
        f = (f + 1) % frames.size();
    }
    state.counters["quads"] = double(frames[0].calls.size());
    stopScene();
}
BENCHMARK(BM_RawSdlFrame200Quads)->Unit(benchmark::kMillisecond);

// Both in one loop, frame for frame, so the ratio is not skewed by the machine's mood: each
// engine frame is written down as it is drawn and that very frame replayed (a sample read back
// to check the pixels agree). Writing down happens inside the engine's timed frame.
void BM_EngineToRawRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    qbench::QuadRecorder renderer(engine::Renderer::createOffscreen(kWidth, kHeight));
    startScene(&renderer);
    renderer.setMode(qbench::QuadRecorder::Mode::Record);
    engine::Director* director = engine::Director::getInstance();
    qbench::ReplayCheck check;
    double engineSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        director->mainLoop(kFrame);
        const auto t1 = Clock::now();
        const uint64_t drawn = check.engineHash(renderer);
        const auto t2 = Clock::now();
        qbench::drawRaw(renderer.sdlRenderer(), renderer.recorded());
        const auto t3 = Clock::now();
        check.afterReplay(renderer, drawn);
        const double e = std::chrono::duration<double>(t1 - t0).count();
        const double r = std::chrono::duration<double>(t3 - t2).count();
        engineSeconds += e;
        rawSeconds += r;
        state.SetIterationTime(e + r);
    }
    qbench::reportEngineVsRaw(state, engineSeconds, rawSeconds);
    check.report(state);
    stopScene();
}
BENCHMARK(BM_EngineToRawRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same scene with every turned sprite skewed: the cost of the geometry path.
void BM_EngineFrame200SkewedSprites(benchmark::State& state) {
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createOffscreen(kWidth, kHeight);
    startScene(renderer.get(), 0.75f);
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrame);
    state.counters["quads"] = renderer->getQuadCount();
    state.counters["skewed"] = renderer->getSkewedQuadCount();
    stopScene();
}
BENCHMARK(BM_EngineFrame200SkewedSprites)->Unit(benchmark::kMillisecond);

// Visit, transforms, actions and scheduler with no rasterising at all.
void BM_EngineWorkPerFrame(benchmark::State& state) {
    CountingRenderer renderer;
    startScene(&renderer);
    const uint64_t steadyAllocations = allocationsOver(100);
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrame);
    state.counters["quads"] = renderer.getQuadCount();
    state.counters["heap_allocs_per_100_frames"] = double(steadyAllocations);
    stopScene();
}
BENCHMARK(BM_EngineWorkPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
