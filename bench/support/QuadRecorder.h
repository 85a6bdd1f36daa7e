// SPDX-License-Identifier: GPL-3.0-or-later
// A renderer in front of the engine's SDL renderer for the frame benchmarks: it draws through
// it, and can also write each quad down as the raw SDL calls it became, so a replay draws the
// same pixels by the same paths without the engine; or skip rasterising, leaving only the
// engine's own work.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/Renderer.h"

namespace qbench {

// One SDL call sequence exactly as the SDL renderer issues it for one quad.
struct RawCall {
    enum Kind { Copy, CopyEx, Geometry, FillRect, FillGeometry } kind;
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    uint8_t opacity = 255;
    engine::Color3B tint;
    engine::Color4B fill;
    SDL_Rect source{};
    engine::sdl::Renderer::Placement placement{};
    SDL_Vertex vertices[4]{};
};

struct RawFrame {
    engine::Color4B clear;
    std::vector<RawCall> calls;
    // Keeps the pictures alive: a rebuilt screen makes new labels, and the recorded
    // screen's would be freed while the replay still draws them.
    std::vector<engine::Ptr<engine::Texture>> keep;
};

// The recorded frame's SDL calls on the renderer's own frame, flushed.
void drawRaw(SDL_Renderer* sdl, const RawFrame& frame);

// FNV-1a over the RGBA pixels of the renderer's last finished frame; 0 when unreadable. Equal
// hashes after the engine's frame and after its raw replay show the replay drew that frame.
uint64_t frameHash(engine::Renderer& renderer);

// Tells whether raw replays drew the very frames the engine drew, on a sample of them.
class ReplayCheck {
  public:
    static constexpr int kEvery = 8;  // reading back a frame costs about as much as drawing it
    // Call with `engineHash` 0 when this frame is not sampled; see engineHash().
    uint64_t engineHash(engine::Renderer& renderer) {
        return (frames_++ % kEvery == 0) ? frameHash(renderer) : 0;
    }
    void afterReplay(engine::Renderer& renderer, uint64_t engineHash);
    // Counters replay_checked, replay_mismatched; an error when any differed.
    void report(benchmark::State& state) const;

  private:
    uint64_t frames_ = 0;
    int checked_ = 0;
    int mismatched_ = 0;
};

class QuadRecorder : public engine::Renderer {
  public:
    enum class Mode { Draw, Record, Skip };

    // `inner` must be an SDL renderer (engine::Renderer::createOffscreen), not null.
    explicit QuadRecorder(std::unique_ptr<engine::Renderer> inner);

    engine::sdl::Renderer* sdl() const { return static_cast<engine::sdl::Renderer*>(inner_.get()); }
    SDL_Renderer* sdlRenderer() const { return sdl()->getSdlRenderer(); }
    void setMode(Mode mode) { mode_ = mode; }
    const RawFrame& recorded() const { return frame_; }
    // Loads, text, targets: work a replay of quads would not redo.
    uint64_t otherCalls() const { return otherCalls_; }

    // `count` frames, each made by `frame(index)`, written down; back in Draw mode after.
    std::vector<RawFrame> recordFrames(int count, const std::function<void(int)>& frame);

    engine::Size getOutputSize() const override { return inner_->getOutputSize(); }
    engine::Size getTargetSize() const override { return inner_->getTargetSize(); }
    bool isOffscreen() const override { return true; }
    void beginFrame(const engine::Color4B& clear) override;
    void drawTexture(engine::Texture* texture, const engine::Rect& source, const engine::Size& size,
                     const engine::Affine& m, const engine::QuadPaint& paint) override;
    void fillRect(const engine::Size& size, const engine::Affine& m,
                  const engine::Color4B& color) override;
    void endFrame() override;
    int getQuadCount() const override { return quads_; }
    int getSkewedQuadCount() const override { return inner_->getSkewedQuadCount(); }
    engine::Ptr<engine::Texture> loadTexture(const std::string& name,
                                             const std::string& path) override;
    engine::Ptr<engine::Texture> renderText(const std::string& text, const std::string& font,
                                            float size, const engine::Size& box,
                                            engine::TextAlignment alignment) override;
    engine::Ptr<engine::Texture> renderOutlinedText(const std::string& text,
                                                    const std::string& font, float size,
                                                    const engine::Color3B& fill, float outline,
                                                    const engine::Color3B& outlineColour) override {
        ++otherCalls_;
        return inner_->renderOutlinedText(text, font, size, fill, outline, outlineColour);
    }
    bool canOpenFont(const std::string& font, float size) override {
        return inner_->canOpenFont(font, size);
    }
    void reloadTextures() override { inner_->reloadTextures(); }
    engine::Ptr<engine::Texture> createTarget(int w, int h) override;
    bool pushTarget(engine::Texture* target) override;
    void popTarget() override { inner_->popTarget(); }
    bool saveTexturePng(engine::Texture* target, const std::string& path) override {
        return inner_->saveTexturePng(target, path);
    }
    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) override {
        return inner_->readPixels(rgba, w, h);
    }
    bool saveFramePng(const std::string& path) override { return inner_->saveFramePng(path); }

  private:
    void recordTexture(engine::Texture* texture, const engine::Rect& source,
                       const engine::Size& size, const engine::Affine& m,
                       const engine::QuadPaint& paint);
    void recordFill(const engine::Size& size, const engine::Affine& m,
                    const engine::Color4B& color);
    void corners(const engine::Size& size, const engine::Affine& m, SDL_Color colour,
                 SDL_Vertex out[4]) const;

    std::unique_ptr<engine::Renderer> inner_;
    int height_;
    Mode mode_ = Mode::Draw;
    RawFrame frame_;
    int quads_ = 0;
    uint64_t otherCalls_ = 0;
};

// engine_ms, raw_ms and their ratio, per iteration.
void reportEngineVsRaw(benchmark::State& state, double engineSeconds, double rawSeconds);

}  // namespace qbench
