// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuadRecorder.h"

#include <cmath>
#include <utility>

namespace qbench {

// Repeats the calls in recorded order, because later quads cover earlier ones. The textures must
// still be alive, which the frame's keep list ensures.
void drawRaw(SDL_Renderer* sdl, const RawFrame& frame) {
    // Two triangles, 0-1-2 and 2-3-0, over the four vertices in the order corners() writes them.
    static const int kIndices[6] = {0, 1, 2, 2, 3, 0};
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, frame.clear.r, frame.clear.g, frame.clear.b, frame.clear.a);
    SDL_RenderClear(sdl);
    for (const RawCall& c : frame.calls) {
        switch (c.kind) {
            case RawCall::FillRect:
                SDL_SetRenderDrawColor(sdl, c.fill.r, c.fill.g, c.fill.b, c.fill.a);
                SDL_RenderFillRectF(sdl, &c.placement.dst);
                // Goes on to the next call of the loop. Leaving only the switch would run the
                // texture code below with a null texture.
                continue;
            case RawCall::FillGeometry:
                SDL_RenderGeometry(sdl, nullptr, c.vertices, 4, kIndices, 6);
                continue;
            default:
                break;
        }
        // These settings belong to the texture and not to the call, so a picture copied at opacity
        // 255 and then at 128 needs them set again each time.
        SDL_SetTextureBlendMode(c.texture, c.blend);
        SDL_SetTextureAlphaMod(c.texture, c.opacity);
        SDL_SetTextureColorMod(c.texture, c.tint.r, c.tint.g, c.tint.b);
        if (c.kind == RawCall::Copy)
            SDL_RenderCopyF(sdl, c.texture, &c.source, &c.placement.dst);
        else if (c.kind == RawCall::CopyEx)
            SDL_RenderCopyExF(sdl, c.texture, &c.source, &c.placement.dst, c.placement.angle,
                              nullptr, c.placement.flip);
        else
            SDL_RenderGeometry(sdl, c.texture, c.vertices, 4, kIndices, 6);
    }
    // SDL may queue draw calls. Flushing submits them here, so a caller timing this function
    // includes that work.
    SDL_RenderFlush(sdl);
}

uint64_t frameHash(engine::Renderer& renderer) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!renderer.readPixels(pixels, w, h) || pixels.empty())
        return 0;
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t byte : pixels) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// Call it right after the replay, while that is still the last finished frame. A hash of 0 means
// not sampled or not readable, and neither counts as checked. If only the replay can't be read,
// its 0 differs from engineHash and counts as a mismatch.
void ReplayCheck::afterReplay(engine::Renderer& renderer, uint64_t engineHash) {
    if (engineHash == 0)
        return;
    ++checked_;
    mismatched_ += frameHash(renderer) != engineHash;
}

void ReplayCheck::report(benchmark::State& state) const {
    state.counters["replay_checked"] = checked_;
    state.counters["replay_mismatched"] = mismatched_;
    if (mismatched_ > 0)
        state.SkipWithError("a raw replay drew another frame than the engine");
}

// inner_ is declared before height_, so it is already set when height_ is read from it; the
// parameter itself has been moved from by then. The height is kept to turn the engine's upward y
// into SDL's downward y.
QuadRecorder::QuadRecorder(std::unique_ptr<engine::Renderer> inner)
    : inner_(std::move(inner)),
      height_(inner_ ? int(std::lround(inner_->getOutputSize().height)) : 0) {}

// Each call of frame must draw one whole frame through this recorder, since beginFrame is what
// empties frame_. The copy taken afterwards holds its own texture references and so outlives the
// next clearing. A count of 0 or less gives an empty vector.
std::vector<RawFrame> QuadRecorder::recordFrames(int count, const std::function<void(int)>& frame) {
    std::vector<RawFrame> frames(size_t(count > 0 ? count : 0));
    setMode(Mode::Record);
    for (int f = 0; f < count; ++f) {
        frame(f);
        frames[size_t(f)] = frame_;
    }
    setMode(Mode::Draw);
    return frames;
}

// The quad count restarts in every mode, but the recording only in Record mode. Change the mode
// only between frames: Skip leaves out both the inner beginFrame and endFrame, and a switch in
// between would call one without the other.
void QuadRecorder::beginFrame(const engine::Color4B& clear) {
    quads_ = 0;
    if (mode_ == Mode::Record) {
        frame_.calls.clear();
        frame_.keep.clear();
        frame_.clear = clear;
    }
    if (mode_ != Mode::Skip)
        inner_->beginFrame(clear);
}

void QuadRecorder::drawTexture(engine::Texture* texture, const engine::Rect& source,
                               const engine::Size& size, const engine::Affine& m,
                               const engine::QuadPaint& paint) {
    // Counted before the mode is looked at, so getQuadCount also works when nothing is drawn.
    ++quads_;
    if (mode_ == Mode::Skip) {
        // Nothing else uses the matrix in Skip mode; this keeps the compiler from dropping the
        // work that produced it.
        benchmark::DoNotOptimize(m);
        return;
    }
    inner_->drawTexture(texture, source, size, m, paint);
    // Must follow the inner draw, because recordTexture reads back the blend mode that draw left
    // on the texture.
    if (mode_ == Mode::Record)
        recordTexture(texture, source, size, m, paint);
}

void QuadRecorder::fillRect(const engine::Size& size, const engine::Affine& m,
                            const engine::Color4B& color) {
    ++quads_;
    if (mode_ == Mode::Skip)
        return;
    inner_->fillRect(size, m, color);
    if (mode_ == Mode::Record)
        recordFill(size, m, color);
}

void QuadRecorder::endFrame() {
    if (mode_ != Mode::Skip)
        inner_->endFrame();
}

// This and the three calls below are passed on in every mode, even Skip, because the engine needs
// their results. A rise in otherCalls() during a frame shows work that drawRaw does not repeat.
engine::Ptr<engine::Texture> QuadRecorder::loadTexture(const std::string& name,
                                                       const std::string& path) {
    ++otherCalls_;
    return inner_->loadTexture(name, path);
}

engine::Ptr<engine::Texture> QuadRecorder::renderText(const std::string& text,
                                                      const std::string& font, float size,
                                                      const engine::Size& box,
                                                      engine::TextAlignment alignment) {
    ++otherCalls_;
    return inner_->renderText(text, font, size, box, alignment);
}

engine::Ptr<engine::Texture> QuadRecorder::createTarget(int w, int h) {
    ++otherCalls_;
    return inner_->createTarget(w, h);
}

bool QuadRecorder::pushTarget(engine::Texture* target) {
    ++otherCalls_;
    return inner_->pushTarget(target);
}

// The same tests and choices the SDL renderer makes, so nothing is replayed it skipped.
void QuadRecorder::recordTexture(engine::Texture* texture, const engine::Rect& source,
                                 const engine::Size& size, const engine::Affine& m,
                                 const engine::QuadPaint& paint) {
    const uint8_t opacity = paint.opacity;
    const bool flipX = paint.flipX, flipY = paint.flipY;
    RawCall c{};
    c.texture = sdl()->sdlTextureOf(texture);
    if (!c.texture || opacity == 0 || size.width <= 0 || size.height <= 0 ||
        source.size.width <= 0 || source.size.height <= 0)
        return;
    c.opacity = opacity;
    c.tint = paint.tint;
    if (m.isRectilinear()) {
        if (!engine::sdl::Renderer::place(size, m, height_, flipX, flipY, c.placement))
            return;
        // SDL copies from a whole-pixel rectangle, so each value is rounded to the nearest: 10.4
        // becomes 10 and 10.6 becomes 11.
        c.source = {int(std::lround(source.origin.x)), int(std::lround(source.origin.y)),
                    int(std::lround(source.size.width)), int(std::lround(source.size.height))};
        // The half-size level, when the draw just copied from it.
        c.texture = sdl()->levelFor(texture, c.source, c.placement.dst);
        // A placement without turn or mirroring needs only the plain copy; anything else takes
        // CopyEx.
        c.kind = c.placement.angle == 0 && c.placement.flip == SDL_FLIP_NONE ? RawCall::Copy
                                                                             : RawCall::CopyEx;
    } else {
        int tw = 0, th = 0;
        SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
        if (tw <= 0 || th <= 0)
            return;
        // Vertices take texture coordinates as fractions of the picture. A source at x 64, 32
        // wide, in a 256-wide texture gives u0 = 0.25 and u1 = 0.375; flipX swaps the two.
        float u0 = source.getMinX() / float(tw), u1 = source.getMaxX() / float(tw);
        float vTop = source.getMinY() / float(th), vBottom = source.getMaxY() / float(th);
        if (flipX)
            std::swap(u0, u1);
        if (flipY)
            std::swap(vTop, vBottom);
        // In the order of corners(), which starts at the quad's origin, its lower left. Texture v
        // grows downwards, so that corner gets vBottom.
        const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        corners(size, m, {255, 255, 255, 255}, c.vertices);
        for (int i = 0; i < 4; ++i) c.vertices[i].tex_coord = uv[i];
        c.kind = RawCall::Geometry;
    }
    SDL_GetTextureBlendMode(c.texture, &c.blend);  // as the draw just set it
    frame_.calls.push_back(c);
    // RawCall holds only a bare SDL pointer; this reference keeps the texture behind it alive.
    frame_.keep.emplace_back(texture);
}

void QuadRecorder::recordFill(const engine::Size& size, const engine::Affine& m,
                              const engine::Color4B& color) {
    if (color.a == 0 || size.width <= 0 || size.height <= 0)
        return;
    RawCall c{};
    c.fill = color;
    // Without b and c the matrix only scales and moves, so the result is still an upright
    // rectangle. The tolerance absorbs float rounding.
    if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
        const engine::Rect world = m.apply(engine::Rect(0, 0, size.width, size.height));
        // SDL places a rectangle by its top edge, measured downwards. With height 768, a rectangle
        // from y 100 to 150 starts at 768 - 150 = 618.
        c.placement.dst = {world.getMinX(), float(height_) - world.getMaxY(), world.size.width,
                           world.size.height};
        c.kind = RawCall::FillRect;
    } else {
        corners(size, m, {color.r, color.g, color.b, color.a}, c.vertices);
        c.kind = RawCall::FillGeometry;
    }
    frame_.calls.push_back(c);
}

// Applies the matrix first and flips y afterwards, as the matrix works in the engine's upward
// coordinates. The zero texture coordinates suit fills; recordTexture overwrites them.
void QuadRecorder::corners(const engine::Size& size, const engine::Affine& m, SDL_Color colour,
                           SDL_Vertex out[4]) const {
    const engine::Vec2 p[4] = {m.apply(engine::Vec2(0, 0)), m.apply(engine::Vec2(size.width, 0)),
                               m.apply(engine::Vec2(size.width, size.height)),
                               m.apply(engine::Vec2(0, size.height))};
    for (int i = 0; i < 4; ++i) {
        out[i].position = {p[i].x, float(height_) - p[i].y};
        out[i].color = colour;
        out[i].tex_coord = {0, 0};
    }
}

void reportEngineVsRaw(benchmark::State& state, double engineSeconds, double rawSeconds) {
    const double n = double(state.iterations());
    state.counters["engine_ms"] = n > 0 ? engineSeconds / n * 1e3 : 0;
    state.counters["raw_ms"] = n > 0 ? rawSeconds / n * 1e3 : 0;
    state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
}

}  // namespace qbench
