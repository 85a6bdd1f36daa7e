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

// Renderer wrapper ----------------------------------------------------------------

// Forwards to the SDL renderer; can write down each drawn quad (to replay it with raw SDL)
// or skip rasterising altogether (what is left is the engine's own work).
class BenchRenderer : public engine::Renderer {
  public:
    enum class Mode { Draw, Record, Skip };
    struct Quad {
        engine::Texture* texture;
        engine::Rect source;
        engine::Size size;
        engine::Affine transform;
        uint8_t opacity;
        engine::Color3B tint;
        bool flipX, flipY;
    };

    explicit BenchRenderer(std::unique_ptr<engine::Renderer> inner) : inner_(std::move(inner)) {}
    engine::sdl::Renderer* sdl() const { return static_cast<engine::sdl::Renderer*>(inner_.get()); }
    void setMode(Mode mode) { mode_ = mode; }
    std::vector<Quad>& recorded() { return recorded_; }

    engine::Size getOutputSize() const override { return inner_->getOutputSize(); }
    bool isOffscreen() const override { return true; }
    void beginFrame(const engine::Color4B& clear) override {
        if (mode_ != Mode::Skip)
            inner_->beginFrame(clear);
    }
    void drawTexture(engine::Texture* texture, const engine::Rect& source, const engine::Size& size,
                     const engine::Affine& m, uint8_t opacity, const engine::Color3B& tint,
                     bool flipX, bool flipY) override {
        if (mode_ == Mode::Record)
            recorded_.push_back({texture, source, size, m, opacity, tint, flipX, flipY});
        if (mode_ != Mode::Skip)
            inner_->drawTexture(texture, source, size, m, opacity, tint, flipX, flipY);
        else
            benchmark::DoNotOptimize(m);
    }
    void fillRect(const engine::Size& size, const engine::Affine& m,
                  const engine::Color4B& color) override {
        if (mode_ != Mode::Skip)
            inner_->fillRect(size, m, color);
    }
    void endFrame() override {
        if (mode_ != Mode::Skip)
            inner_->endFrame();
    }
    int getQuadCount() const override { return inner_->getQuadCount(); }
    int getSkewedQuadCount() const override { return inner_->getSkewedQuadCount(); }
    engine::Ptr<engine::Texture> loadTexture(const std::string& name,
                                             const std::string& path) override {
        return inner_->loadTexture(name, path);
    }
    engine::Ptr<engine::Texture> renderText(const std::string& text, const std::string& font,
                                            float size, const engine::Size& box,
                                            engine::TextAlignment alignment) override {
        return inner_->renderText(text, font, size, box, alignment);
    }
    bool canOpenFont(const std::string& font, float size) override {
        return inner_->canOpenFont(font, size);
    }
    void reloadTextures() override { inner_->reloadTextures(); }
    engine::Ptr<engine::Texture> createTarget(int w, int h) override {
        return inner_->createTarget(w, h);
    }
    bool pushTarget(engine::Texture* target) override { return inner_->pushTarget(target); }
    void popTarget() override { inner_->popTarget(); }
    bool saveTexturePng(engine::Texture* target, const std::string& path) override {
        return inner_->saveTexturePng(target, path);
    }
    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) override {
        return inner_->readPixels(rgba, w, h);
    }
    bool saveFramePng(const std::string& path) override { return inner_->saveFramePng(path); }

  private:
    std::unique_ptr<engine::Renderer> inner_;
    Mode mode_ = Mode::Draw;
    std::vector<Quad> recorded_;
};

// Set-up --------------------------------------------------------------------------

std::unique_ptr<BenchRenderer> startEngine() {
    static std::string dataDir = [] {
        char pattern[] = "/tmp/quennet-bench-play-XXXXXX";
        const char* dir = mkdtemp(pattern);
        return std::string(dir ? dir : "/tmp") + "/";
    }();
    engine::setLogSink([](const std::string&) {});  // the screen's debug lines
    engine::FileUtils::shared().setWritablePath(dataDir);
    engine::FileUtils::shared().setSearchPaths({QUENNET_SOURCE_ASSETS});
    engine::UserDefault::shared().reload();
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage, 1);
    engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
    engine::Random::shared().seed(1234);

    auto renderer =
        std::make_unique<BenchRenderer>(engine::Renderer::createOffscreen(kWidth, kHeight));
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::View::shared().setFrameSize(kWidth, kHeight);
    director->setView(&engine::View::shared());
    director->setRenderer(renderer.get());
    return renderer;
}

void stopEngine() {
    engine::Director::getInstance()->reset();
    engine::TextureCache::shared().removeAllTextures();
    engine::AutoreleasePool::shared().drain();
    engine::setLogSink(nullptr);
}

PlayScreen* createLevel(int level) {
    switch (level) {
        case 1:
            return Level1::create();
        case 2:
            return Level2::create();
        case 3:
            return Level3::create();
        case 4:
            return Level4::create();
        case 5:
            return Level5::create();
        case 6:
            return Level6::create();
        case 7:
            return Level7::create();
        case 8:
            return Level8::create();
        case 9:
            return Level9::create();
        case 10:
            return Level10::create();
        case 11:
            return Level11::create();
        default:
            return Level12::create();
    }
}

// A new play screen of level 1 whose six wanted objects are found, run up to the first
// frame of the measured window of its celebration.
void startCelebration() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    PlayScreen* screen = createLevel(1);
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

// Raw SDL replay ----------------------------------------------------------------------

struct RawQuad {
    SDL_Texture* texture;
    SDL_Rect source;
    engine::sdl::Renderer::Placement placement;
    uint8_t opacity;
    engine::Color3B tint;
};

// The window's frames as the SDL calls the engine made for them.
std::vector<std::vector<RawQuad>> recordWindow(BenchRenderer& renderer) {
    engine::Director* director = engine::Director::getInstance();
    std::vector<std::vector<RawQuad>> frames;
    startCelebration();
    renderer.setMode(BenchRenderer::Mode::Record);
    for (int f = kFirstFrame; f < kLastFrame; ++f) {
        renderer.recorded().clear();
        director->mainLoop(kFrame);
        std::vector<RawQuad> quads;
        for (const BenchRenderer::Quad& q : renderer.recorded()) {
            RawQuad raw;
            raw.texture = renderer.sdl()->sdlTextureOf(q.texture);
            raw.source = {int(q.source.origin.x), int(q.source.origin.y), int(q.source.size.width),
                          int(q.source.size.height)};
            raw.opacity = q.opacity;
            raw.tint = q.tint;
            if (raw.texture && engine::sdl::Renderer::place(q.size, q.transform, kHeight, q.flipX,
                                                            q.flipY, raw.placement))
                quads.push_back(raw);
        }
        frames.push_back(std::move(quads));
    }
    renderer.setMode(BenchRenderer::Mode::Draw);
    return frames;
}

void drawRaw(SDL_Renderer* sdl, const std::vector<RawQuad>& quads) {
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (const RawQuad& q : quads) {
        SDL_SetTextureAlphaMod(q.texture, q.opacity);
        SDL_SetTextureColorMod(q.texture, q.tint.r, q.tint.g, q.tint.b);
        SDL_RenderCopyExF(sdl, q.texture, &q.source, &q.placement.dst, q.placement.angle, nullptr,
                          q.placement.flip);
    }
    SDL_RenderFlush(sdl);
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
        createLevel(level);
        engine::AutoreleasePool::shared().drain();
    }
    int level = 0, created = 0, children = 0;
    for (auto _ : state) {
        PlayScreen* screen = createLevel(level % 12 + 1);
        created += screen != nullptr;
        children = screen ? int(screen->getChildrenCount()) : 0;
        engine::AutoreleasePool::shared().drain();  // frees the screen: nothing holds it
        ++level;
    }
    state.counters["created_share"] = double(created) / double(state.iterations());
    state.counters["children"] = children;
    stopEngine();
}
BENCHMARK(BM_PlayScreenCreate)->Unit(benchmark::kMillisecond);

// The engine's frame and the raw replay of the same quads, frame for frame in one loop, so
// the ratio is not skewed by the machine's mood.
void BM_CelebrationFrameVsRawSdl(benchmark::State& state) {
    auto renderer = startEngine();
    const auto frames = recordWindow(*renderer);
    SDL_Renderer* sdl = renderer->sdl()->getSdlRenderer();
    engine::Director* director = engine::Director::getInstance();
    double engineSeconds = 0, rawSeconds = 0;
    size_t quads = 0;
    uint64_t counted = 0;
    celebrationLoop(state, [&](int f) {
        const uint64_t before = qbench::allocationCount();
        const auto t0 = Clock::now();
        director->mainLoop(kFrame);
        const auto t1 = Clock::now();
        counted += qbench::allocationCount() - before;
        drawRaw(sdl, frames[size_t(f)]);
        const auto t2 = Clock::now();
        quads = frames[size_t(f)].size();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        return std::chrono::duration<double>(t1 - t0).count();
    });
    const double n = double(state.iterations());
    state.counters["engine_ms"] = engineSeconds / n * 1e3;
    state.counters["raw_ms"] = rawSeconds / n * 1e3;
    state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
    state.counters["budget_share"] = engineSeconds / n / (1.0 / 60);
    state.counters["quads"] = double(quads);
    state.counters["heap_allocs_per_frame"] = double(counted) / n;
    stopEngine();
}
BENCHMARK(BM_CelebrationFrameVsRawSdl)->UseManualTime()->Unit(benchmark::kMillisecond);

// Actions, scheduler, visit and transforms, with rasterising switched off; and the C++ heap
// allocations the frame makes.
void BM_CelebrationEngineWork(benchmark::State& state) {
    auto renderer = startEngine();
    renderer->setMode(BenchRenderer::Mode::Skip);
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
    stopEngine();
}
BENCHMARK(BM_CelebrationEngineWork)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
