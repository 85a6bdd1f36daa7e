// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL_Renderer backend: a window (desktop) or a software renderer on an off-screen surface.
//
// Quads whose world transform keeps right angles go through SDL_RenderCopyExF (rotation and
// flips by SDL, opacity and tint as the texture's alpha and colour mods); only a skewed quad
// takes SDL_RenderGeometry, which is several times slower on the software renderer.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/sdl/FontCache.h"
#include "engine/render/sdl/TextureHandle.h"

namespace engine {
namespace sdl {

class Renderer : public engine::Renderer {
  public:
    // Takes ownership of what it is given; window and surface may be null (not both). A window's
    // frame is frameWidth x frameHeight (0: the window's output size).
    Renderer(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer, int frameWidth = 0,
             int frameHeight = 0);
    ~Renderer() override;

    Size getOutputSize() const override { return Size(float(width_), float(height_)); }
    bool isOffscreen() const override { return window_ == nullptr; }
    uint32_t getWindowId() const override { return window_ ? SDL_GetWindowID(window_) : 0; }
    void setPresentArea(const Rect& pixels) override;
    void setFramePixels(int width, int height) override;

    Size getTargetSize() const override;
    bool hasPushedTarget() const override { return !targets_.empty(); }

    // Half-size levels: a picture drawn whole at half its size or less in kSteadyDraws draws
    // in a row gets a half-size copy, used from then on whenever it is drawn that small.
    // On by default; off to compare frames with and without.
    static constexpr int kSteadyDraws = 30;
    void setHalfSizeCopies(bool enabled) { halfSizeCopies_ = enabled; }
    bool isHalfSizeCopies() const { return halfSizeCopies_; }
    // The SDL texture an upright draw of `texture` from `source` onto `dst` (target pixels)
    // copies from: its half-size level when one is kept and fits, with `source` moved onto
    // it; else the texture's own. Null for a texture of another renderer.
    SDL_Texture* levelFor(const Texture* texture, SDL_Rect& source, const SDL_FRect& dst) const;
    bool hasHalfSizeLevel(const Texture* texture) const;
    // Half-size levels made so far (a frame drawn across the making of one is not comparable
    // with one drawn after it).
    unsigned long getHalfSizeLevelsMade() const { return levelsMade_; }

    void beginFrame(const Color4B& clearColor) override;
    void drawTexture(Texture* texture, const Rect& source, const Size& quadSize,
                     const Affine& nodeToWorld, const QuadPaint& paint) override;
    void fillRect(const Size& quadSize, const Affine& nodeToWorld, const Color4B& color) override;
    void endFrame() override;
    // Both the window's frame texture and the off-screen surface keep their pixels.
    // A frame drawn at other pixels than the world's size is drawn whole: a changed rectangle's
    // edges would fall between its pixels.
    bool canDrawPartially() const override {
        return window_
                   ? frame_ != nullptr && framePixelWidth_ == width_ && framePixelHeight_ == height_
                   : true;
    }
    void beginPartialFrame(const Color4B& clearColor, const std::vector<Rect>& rects) override;
    bool copyFrameToLayer(Texture* layer, const std::vector<Rect>& rects) override;
    bool drawLayer(Texture* layer, const Rect& rect) override;
    unsigned long getPictureChanges() const override { return levelsMade_; }
    int getQuadCount() const override { return quads_; }
    int getSkewedQuadCount() const override { return skewedQuads_; }

    int getMaxTextureSize() const override;
    Ptr<Texture> loadTexture(const std::string& name, const std::string& path) override;
    Ptr<Texture> renderText(const std::string& text, const std::string& fontPath, float fontSize,
                            const Size& dimensions, TextAlignment alignment) override;
    Ptr<Texture> renderOutlinedText(const std::string& text, const std::string& fontPath,
                                    float fontSize, const Color3B& fill, float outline,
                                    const Color3B& outlineColour) override;
    bool canOpenFont(const std::string& fontPath, float fontSize) override;
    int countMissingGlyphs(const std::string& text, const std::string& fontPath,
                           float fontSize) override;
    Size measureText(const std::string& text, const std::string& fontPath, float fontSize) override;
    void reloadTextures() override;

    Ptr<Texture> createTarget(int width, int height) override;
    bool pushTarget(Texture* target) override;
    void popTarget() override;
    bool saveTexturePng(Texture* target, const std::string& path) override;

    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    bool saveFramePng(const std::string& path) override;

    // Where SDL_RenderCopyExF puts a rectilinear quad on a target `outputHeight` pixels high;
    // false when the quad has no area.
    struct Placement {
        SDL_FRect dst;
        double angle;
        SDL_RendererFlip flip;
    };
    static bool place(const Size& quadSize, const Affine& nodeToWorld, int outputHeight, bool flipX,
                      bool flipY, Placement& out);

    // Text is drawn at the frame's pixels per world unit (set with the frame's pixels), so it
    // is as sharp as the frame: its textures have that many more pixels but keep their size in
    // units (the same layout at any scale). 1 off-screen and for a frame at the world's size.
    float getTextScale() const { return textScale_; }
    // Bytes of the live text textures' pixels (their half-size copies included).
    size_t getTextTextureBytes() const;

    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    size_t getLiveTextureCount() const { return live_.size(); }
    // The SDL texture behind an engine texture of this renderer, or null.
    SDL_Texture* sdlTextureOf(const Texture* texture) const;

  protected:
    void applyClipRect(const Rect* rect) override;

  private:
    static void destroyHandle(void* handle);
    // A world rectangle (y up) as frame pixels (y down).
    SDL_Rect toFramePixels(const Rect& rect) const;
    // Copies the frame to the window: only `partialRects_` when the window shows the frame
    // pixel for pixel through SDL's software renderer, else all of it.
    void present();
    Ptr<Texture> adopt(SDL_Texture* texture, TextureHandle* handle, const std::string& name,
                       const std::string& path);
    void forget(TextureHandle* handle);
    SDL_Texture* makePicture(const std::string& path, int& width, int& height);
    // Sets the handle's pixel and unit sizes and the scale it was drawn at.
    SDL_Texture* makeText(TextureHandle& params);
    // A text described by handle drawn and kept; null (handle freed) when it cannot be drawn.
    Ptr<Texture> adoptText(TextureHandle* handle);
    // The text's own surface (before a box) at `scale` times its font size; null on failure.
    SDL_Surface* drawTextLines(const TextureHandle& params, float scale, TTF_Font*& font);
    // Draws every text texture again at textScale_ (their units stay).
    void redrawTexts();
    // Turns a surface into a blending texture, taking the surface (freed here).
    SDL_Texture* upload(SDL_Surface* surface, int& width, int& height);
    SDL_Texture* makeTarget(int width, int height);
    // Counts a draw towards the half-size level and makes it once the size was steady.
    void noteDrawSize(TextureHandle& handle, const SDL_Rect& source, const SDL_FRect& dst);
    void makeHalfSize(TextureHandle& handle);
    void setTarget(SDL_Texture* target, int outputHeight);
    SDL_Texture* currentTarget() const;  // the innermost pushed target, else the frame's
    // Reads the pixels of the current target into a new RGBA surface.
    SDL_Surface* readSurface(int width, int height);
    SDL_Surface* readFrame();  // the last frame at its pixels
    // The SDL texture of a layer of this renderer (a target of the frame's size), or null.
    SDL_Texture* layerTexture(Texture* layer) const;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;  // windows only: what the frame is drawn into
    int framePixelWidth_ = 0;       // frame_'s size; the world is scaled onto it
    int framePixelHeight_ = 0;
    float textScale_ = 1;
    int width_ = 0;
    int height_ = 0;
    int outputHeight_ = 0;              // of the current target: where y-up becomes y-down
    SDL_Rect presentArea_{0, 0, 0, 0};  // empty: the whole window
    bool softwareWindow_ = false;       // a window drawn by SDL's software renderer
    bool clipped_ = false;
    SDL_Rect clip_{0, 0, 0, 0};
    bool partial_ = false;  // this frame draws only partialRects_
    std::vector<SDL_Rect> partialRects_;
    int quads_ = 0;
    int skewedQuads_ = 0;
    bool halfSizeCopies_ = true;
    unsigned long levelsMade_ = 0;
    std::vector<TextureHandle*> live_;
    std::vector<TextureHandle*> targets_;  // pushed render targets, innermost last
    FontCache fonts_;
};

}  // namespace sdl
}  // namespace engine
