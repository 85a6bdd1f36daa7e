// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL_Renderer backend and the two factories of engine::Renderer.
//
// Every texture made here is listed in live_ through its TextureHandle, so the renderer can
// make them all again after a surface loss (reloadTextures) and cut them loose when it is
// destroyed first (SDL frees a renderer's textures with it; the handles then only free
// themselves).
#include "engine/render/sdl/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/RendererPicker.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

// PNG bytes are made in memory and written in one go by FileUtils, so a failed or short
// write (a full disk) is a failure and leaves no partial file, and a symlink at the path is
// replaced, never written through.
size_t SDLCALL appendToString(SDL_RWops* context, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(context->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 SDLCALL noSize(SDL_RWops*) {
    return -1;
}

Sint64 SDLCALL noSeek(SDL_RWops*, Sint64, int) {
    return -1;
}

int SDLCALL closeWriter(SDL_RWops* context) {
    SDL_FreeRW(context);
    return 0;
}

bool savePng(SDL_Surface* surface, const std::string& path) {
    std::string bytes;
    SDL_RWops* writer = SDL_AllocRW();
    if (!writer)
        return false;
    writer->size = noSize;
    writer->seek = noSeek;
    writer->read = nullptr;
    writer->write = appendToString;
    writer->close = closeWriter;
    writer->hidden.unknown.data1 = &bytes;
    const bool encoded = IMG_SavePNG_RW(surface, writer, 1) == 0;
    return encoded && !bytes.empty() && FileUtils::replaceRegularFile(path, bytes);
}

constexpr float kPi = 3.14159265358979f;
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

void initImageLoading() {
    static const bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

// Angles within a thousandth of a degree of a right angle are snapped to it: SDL copies those
// without resampling.
float snapAngle(float degrees) {
    const float quarter = std::round(degrees / 90.0f) * 90.0f;
    return std::fabs(degrees - quarter) < 1e-3f ? quarter : degrees;
}

// Text is drawn at the frame's scale within these: beyond them it is scaled as before.
constexpr float kSmallestTextScale = 0.25f;
constexpr float kLargestTextScale = 4;

// A window can be made this small (each side), not smaller: below it nothing can be hit.
constexpr int kSmallestWindow = 240;

// A window asked larger than the display's free area opens smaller, with the same shape.
void fitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return;
    const double scale = std::min({1.0, double(usable.w) / width, double(usable.h) / height});
    width = std::max(1, int(width * scale));
    height = std::max(1, int(height * scale));
}

// A text texture drawn at another scale than its units.
bool hasDenserPixels(const sdl::TextureHandle& handle, const Texture& texture) {
    return handle.kind == sdl::TextureKind::Text && texture.getWidth() > 0 &&
           texture.getHeight() > 0 &&
           (handle.width != texture.getWidth() || handle.height != texture.getHeight());
}

// Whether an upright copy of the whole of a picture lands at half its size or less.
bool isHalfSizeOrLess(const sdl::TextureHandle& handle, const SDL_Rect& source,
                      const SDL_FRect& dst) {
    constexpr float kSlack = 1e-3f;  // a scale computed as 0.5 may come out a hair above
    return handle.kind != sdl::TextureKind::Target && handle.width >= 2 && handle.height >= 2 &&
           source.x == 0 && source.y == 0 && source.w == handle.width &&
           source.h == handle.height && dst.w <= source.w * (0.5f + kSlack) &&
           dst.h <= source.h * (0.5f + kSlack);
}

// Blend mode (set only on a change), fade and tint of one draw.
void setDrawModes(SDL_Texture* texture, SDL_BlendMode& last, SDL_BlendMode blend, uint8_t opacity,
                  const Color3B& tint) {
    if (blend != last) {
        SDL_SetTextureBlendMode(texture, blend);
        last = blend;
    }
    SDL_SetTextureAlphaMod(texture, opacity);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
}

int wrappedAlign(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlignment::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

// Factories -----------------------------------------------------------------

std::unique_ptr<Renderer> Renderer::createWindow(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("Renderer: cannot open a window (no display): %s", SDL_GetError());
        return nullptr;
    }
    // The host maps input from window points through the present area, so the back buffer may
    // have the display's full density.
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDensity)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int width = std::max(1, options.width);
    const int height = std::max(1, options.height);
    int windowWidth = width, windowHeight = height;
    fitToDisplay(windowWidth, windowHeight);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!sdl::RendererPicker::open(options, flags, windowWidth, windowHeight, window, renderer)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, std::min(width, kSmallestWindow),
                             std::min(height, kSmallestWindow));
    return std::make_unique<sdl::Renderer>(window, nullptr, renderer, width, height);
}

std::unique_ptr<Renderer> Renderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        log("Renderer: bad off-screen size %dx%d", width, height);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTextureFormat);
    if (!surface) {
        log("Renderer: cannot make a %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("Renderer: cannot make a software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<sdl::Renderer>(nullptr, surface, renderer);
}

namespace sdl {

// Life -------------------------------------------------------------------------

Renderer::Renderer(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer, int frameWidth,
                   int frameHeight)
    : window_(window), surface_(surface), renderer_(renderer) {
    initImageLoading();
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    if (window_ && frameWidth > 0 && frameHeight > 0) {
        width_ = frameWidth;
        height_ = frameHeight;
    }
    outputHeight_ = height_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // A window's back buffer is undefined after presenting, so a window draws each frame into
    // a texture of its own and copies that to the screen: the last frame stays readable.
    if (window_) {
        SDL_RendererInfo info;
        softwareWindow_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                          SDL_strcmp(info.name, "software") == 0;
        setFramePixels(0, 0);
    }
}

void Renderer::setFramePixels(int width, int height) {
    if (!window_)
        return;
    if (width <= 0 || height <= 0) {
        width = width_;
        height = height_;
    }
    if (frame_ && width == framePixelWidth_ && height == framePixelHeight_)
        return;
    SDL_Texture* frame =
        SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!frame) {
        log("Renderer: no %dx%d frame: %s", width, height, SDL_GetError());
        if (frame_)
            return;  // the old frame stays, scaled as before
    } else {
        SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
        if (frame_)
            SDL_DestroyTexture(frame_);
        frame_ = frame;
        framePixelWidth_ = width;
        framePixelHeight_ = height;
    }
    if (targets_.empty())
        setTarget(frame_, height_);
    // Text follows the frame: the world is shown at its scale, so text drawn at it is sharp.
    float scale = std::min(float(framePixelWidth_) / float(std::max(1, width_)),
                           float(framePixelHeight_) / float(std::max(1, height_)));
    if (!(scale > 0) || std::fabs(scale - 1) < 1e-3f)
        scale = 1;
    scale = std::min(std::max(scale, kSmallestTextScale), kLargestTextScale);
    if (scale != textScale_) {
        textScale_ = scale;
        redrawTexts();
    }
}

Renderer::~Renderer() {
    TextureCache::shared().forgetRenderer(this);
    for (TextureHandle* handle : live_) {
        if (handle->texture)
            SDL_DestroyTexture(handle->texture);
        if (handle->half)
            SDL_DestroyTexture(handle->half);
        handle->texture = nullptr;
        handle->half = nullptr;
        handle->owner = nullptr;
    }
    live_.clear();
    fonts_.clear();
    if (frame_)
        SDL_DestroyTexture(frame_);
    SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Frame -------------------------------------------------------------------------

void Renderer::beginFrame(const Color4B& clearColor) {
    targets_.clear();
    partial_ = false;
    setTarget(frame_, height_);
    quads_ = 0;
    skewedQuads_ = 0;
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(renderer_);
}

void Renderer::beginPartialFrame(const Color4B& clearColor, const std::vector<Rect>& rects) {
    targets_.clear();
    partial_ = true;
    partialRects_.clear();
    setTarget(frame_, height_);
    quads_ = 0;
    skewedQuads_ = 0;
    // Filled, not blended: the clear colour replaces what was there, as a whole clear does.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    for (const Rect& rect : rects) {
        const SDL_Rect pixels = toFramePixels(rect);
        partialRects_.push_back(pixels);
        SDL_RenderSetClipRect(renderer_, &pixels);
        SDL_RenderFillRect(renderer_, &pixels);
    }
    SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SDL_Texture* Renderer::layerTexture(Texture* layer) const {
    SDL_Texture* texture = sdlTextureOf(layer);
    const auto* handle = texture ? static_cast<const TextureHandle*>(layer->getHandle()) : nullptr;
    if (!handle || handle->kind != TextureKind::Target || handle->width != width_ ||
        handle->height != height_ || !canDrawPartially())
        return nullptr;
    return texture;
}

bool Renderer::copyFrameToLayer(Texture* layer, const std::vector<Rect>& rects) {
    SDL_Texture* texture = layerTexture(layer);
    if (!texture || !targets_.empty())
        return false;
    if (window_) {
        // The frame is a texture of its own: copied as it is (it never blends).
        SDL_SetRenderTarget(renderer_, texture);
        SDL_RenderSetClipRect(renderer_, nullptr);
        for (const Rect& rect : rects) {
            const SDL_Rect pixels = toFramePixels(rect);
            SDL_RenderCopy(renderer_, frame_, &pixels, &pixels);
        }
        setTarget(currentTarget(), outputHeight_);
        return true;
    }
    // Off-screen the frame is the surface itself: its rows go into the layer's pixels.
    SDL_RenderFlush(renderer_);
    for (const Rect& rect : rects) {
        const SDL_Rect pixels = toFramePixels(rect);
        if (pixels.w <= 0 || pixels.h <= 0)
            continue;
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) +
                          size_t(pixels.y) * size_t(surface_->pitch) + size_t(pixels.x) * 4;
        if (SDL_UpdateTexture(texture, &pixels, row, surface_->pitch) != 0)
            return false;
    }
    return true;
}

bool Renderer::drawLayer(Texture* layer, const Rect& rect) {
    SDL_Texture* texture = layerTexture(layer);
    if (!texture || !targets_.empty())
        return false;
    auto* handle = static_cast<TextureHandle*>(layer->getHandle());
    setDrawModes(texture, handle->blendMode, SDL_BLENDMODE_NONE, 255, Color3B(255, 255, 255));
    const SDL_Rect pixels = toFramePixels(rect);
    ++quads_;
    return SDL_RenderCopy(renderer_, texture, &pixels, &pixels) == 0;
}

SDL_Rect Renderer::toFramePixels(const Rect& rect) const {
    const int x = int(std::lround(rect.getMinX()));
    const int top = height_ - int(std::lround(rect.getMaxY()));
    return {x, top, int(std::lround(rect.getMaxX())) - x,
            height_ - int(std::lround(rect.getMinY())) - top};
}

void Renderer::applyClipRect(const Rect* rect) {
    clipped_ = rect != nullptr;
    if (rect)
        clip_ = toFramePixels(*rect);
    if (targets_.empty())
        SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
}

void Renderer::drawTexture(Texture* texture, const Rect& source, const Size& quadSize,
                           const Affine& m, const QuadPaint& paint) {
    const uint8_t opacity = paint.opacity;
    const Color3B& tint = paint.tint;
    const bool flipX = paint.flipX, flipY = paint.flipY;
    SDL_Texture* sdlTexture = sdlTextureOf(texture);
    if (!sdlTexture || opacity == 0)
        return;
    if (quadSize.width <= 0 || quadSize.height <= 0)
        return;
    if (source.size.width <= 0 || source.size.height <= 0)
        return;

    // A picture without an alpha channel (a JPEG background) drawn at full opacity is a plain
    // copy: blending it would cost SDL's software renderer some thirty times as much.
    auto* handle = static_cast<TextureHandle*>(texture->getHandle());
    const SDL_BlendMode blend =
        handle->opaque && opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;

    if (m.isRectilinear()) {
        Placement placement;
        if (!place(quadSize, m, outputHeight_, flipX, flipY, placement))
            return;
        SDL_Rect src = {int(std::lround(source.origin.x)), int(std::lround(source.origin.y)),
                        int(std::lround(source.size.width)), int(std::lround(source.size.height))};
        if (hasDenserPixels(*handle, *texture)) {
            // The texture's units are fewer than its pixels (text at the frame's scale).
            const float fx = float(handle->width) / float(texture->getWidth());
            const float fy = float(handle->height) / float(texture->getHeight());
            src.x = int(std::lround(source.getMinX() * fx));
            src.y = int(std::lround(source.getMinY() * fy));
            src.w = int(std::lround(source.getMaxX() * fx)) - src.x;
            src.h = int(std::lround(source.getMaxY() * fy)) - src.y;
        }
        // Half-size decisions go by the pixels the quad covers, the frame's scale included.
        float scaleX = 1, scaleY = 1;
        SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
        const SDL_FRect covered = {placement.dst.x * scaleX, placement.dst.y * scaleY,
                                   placement.dst.w * scaleX, placement.dst.h * scaleY};
        if (halfSizeCopies_)
            noteDrawSize(*handle, src, covered);
        SDL_Texture* drawn = levelFor(texture, src, covered);
        setDrawModes(drawn, drawn == sdlTexture ? handle->blendMode : handle->halfBlendMode, blend,
                     opacity, tint);
        ++quads_;
        // An upright, unflipped quad is a plain copy, which SDL's software renderer blits faster.
        if (placement.angle == 0 && placement.flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(renderer_, drawn, &src, &placement.dst);
        } else {
            SDL_RenderCopyExF(renderer_, drawn, &src, &placement.dst, placement.angle, nullptr,
                              placement.flip);
        }
        return;
    }
    setDrawModes(sdlTexture, handle->blendMode, blend, opacity, tint);

    // Skewed: the four corners as two triangles.
    int textureWidth = 0, textureHeight = 0;
    SDL_QueryTexture(sdlTexture, nullptr, nullptr, &textureWidth, &textureHeight);
    if (hasDenserPixels(*handle, *texture)) {
        textureWidth = texture->getWidth();  // the source is in units, not pixels
        textureHeight = texture->getHeight();
    }
    if (textureWidth <= 0 || textureHeight <= 0)
        return;
    float u0 = source.getMinX() / float(textureWidth);
    float u1 = source.getMaxX() / float(textureWidth);
    float vTop = source.getMinY() / float(textureHeight);
    float vBottom = source.getMaxY() / float(textureHeight);
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(vTop, vBottom);
    const Vec2 corners[4] = {m.apply(Vec2(0, 0)), m.apply(Vec2(quadSize.width, 0)),
                             m.apply(Vec2(quadSize.width, quadSize.height)),
                             m.apply(Vec2(0, quadSize.height))};
    const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    const SDL_Color colour = {255, 255, 255, 255};  // the mods above tint and fade
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = {corners[i].x, float(outputHeight_) - corners[i].y};
        vertices[i].color = colour;
        vertices[i].tex_coord = uv[i];
    }
    static const int kIndices[6] = {0, 1, 2, 2, 3, 0};
    ++quads_;
    ++skewedQuads_;
    SDL_RenderGeometry(renderer_, sdlTexture, vertices, 4, kIndices, 6);
}

bool Renderer::place(const Size& quadSize, const Affine& m, int outputHeight, bool flipX,
                     bool flipY, Placement& out) {
    // Lengths of the local axes in the world give the size; the x axis's direction (in y-down
    // screen space) gives SDL's clockwise angle; a mirrored transform is a vertical flip.
    const float width = quadSize.width * std::hypot(m.a, m.b);
    const float height = quadSize.height * std::hypot(m.c, m.d);
    if (!(width > 0) || !(height > 0))
        return false;
    const Vec2 centre = m.apply(Vec2(quadSize.width * 0.5f, quadSize.height * 0.5f));
    const float screenY = float(outputHeight) - centre.y;
    const bool mirrored = m.a * m.d - m.b * m.c < 0;
    int flip = SDL_FLIP_NONE;
    if (flipX)
        flip ^= SDL_FLIP_HORIZONTAL;
    if (flipY != mirrored)
        flip ^= SDL_FLIP_VERTICAL;
    out.dst = {centre.x - width * 0.5f, screenY - height * 0.5f, width, height};
    out.angle = snapAngle(std::atan2(-m.b, m.a) * (180.0f / kPi));
    out.flip = SDL_RendererFlip(flip);
    return true;
}

void Renderer::fillRect(const Size& quadSize, const Affine& m, const Color4B& color) {
    if (color.a == 0 || quadSize.width <= 0 || quadSize.height <= 0)
        return;
    ++quads_;
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
        const Rect world = m.apply(Rect(0, 0, quadSize.width, quadSize.height));
        const SDL_FRect rect = {world.getMinX(), float(outputHeight_) - world.getMaxY(),
                                world.size.width, world.size.height};
        SDL_RenderFillRectF(renderer_, &rect);
        return;
    }
    if (!m.isRectilinear())
        ++skewedQuads_;
    const Vec2 corners[4] = {m.apply(Vec2(0, 0)), m.apply(Vec2(quadSize.width, 0)),
                             m.apply(Vec2(quadSize.width, quadSize.height)),
                             m.apply(Vec2(0, quadSize.height))};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = {corners[i].x, float(outputHeight_) - corners[i].y};
        vertices[i].color = {color.r, color.g, color.b, color.a};
        vertices[i].tex_coord = {0, 0};
    }
    static const int kIndices[6] = {0, 1, 2, 2, 3, 0};
    SDL_RenderGeometry(renderer_, nullptr, vertices, 4, kIndices, 6);
}

void Renderer::endFrame() {
    if (window_) {
        present();
        setTarget(currentTarget(), outputHeight_);
    } else {
        SDL_RenderFlush(renderer_);
    }
    partial_ = false;
}

void Renderer::present() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (partial_ && frame_ && softwareWindow_ && !partialRects_.empty()) {
        int windowWidth = 0, windowHeight = 0;
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_GetRendererOutputSize(renderer_, &windowWidth, &windowHeight);
        const bool whole = presentArea_.w <= 0 || presentArea_.h <= 0 ||
                           (presentArea_.x == 0 && presentArea_.y == 0 &&
                            presentArea_.w == width_ && presentArea_.h == height_);
        // Pixel for pixel: only the changed rectangles are copied and sent to the screen.
        if (whole && windowWidth == width_ && windowHeight == height_) {
            for (const SDL_Rect& rect : partialRects_)
                SDL_RenderCopy(renderer_, frame_, &rect, &rect);
            SDL_RenderFlush(renderer_);
            if (SDL_UpdateWindowSurfaceRects(window_, partialRects_.data(),
                                             int(partialRects_.size())) == 0)
                return;
        }
    }
    if (frame_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        const bool whole = presentArea_.w <= 0 || presentArea_.h <= 0;
        if (!whole) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);  // the bars beside the picture
        }
        SDL_RenderCopy(renderer_, frame_, nullptr, whole ? nullptr : &presentArea_);
    }
    SDL_RenderPresent(renderer_);
}

void Renderer::setPresentArea(const Rect& pixels) {
    presentArea_ = {int(std::lround(pixels.origin.x)), int(std::lround(pixels.origin.y)),
                    int(std::lround(pixels.size.width)), int(std::lround(pixels.size.height))};
}

// Resources ---------------------------------------------------------------------

SDL_Texture* Renderer::sdlTextureOf(const Texture* texture) const {
    if (!texture || texture->getDeleter() != &Renderer::destroyHandle)
        return nullptr;
    const auto* handle = static_cast<const TextureHandle*>(texture->getHandle());
    if (!handle || handle->owner != this)
        return nullptr;
    return handle->texture;
}

void Renderer::destroyHandle(void* opaque) {
    auto* handle = static_cast<TextureHandle*>(opaque);
    if (handle->owner)
        handle->owner->forget(handle);
    if (handle->texture)
        SDL_DestroyTexture(handle->texture);
    if (handle->half)
        SDL_DestroyTexture(handle->half);
    delete handle;
}

Ptr<Texture> Renderer::adopt(SDL_Texture* sdlTexture, TextureHandle* handle,
                             const std::string& name, const std::string& path) {
    handle->texture = sdlTexture;
    handle->owner = this;
    Uint32 format = 0;
    SDL_QueryTexture(sdlTexture, &format, nullptr, nullptr, nullptr);
    handle->opaque = !SDL_ISPIXELFORMAT_ALPHA(format);
    handle->blendMode = SDL_BLENDMODE_BLEND;
    handle->index = live_.size();
    live_.push_back(handle);
    auto* texture = new Texture(handle->unitWidth > 0 ? handle->unitWidth : handle->width,
                                handle->unitHeight > 0 ? handle->unitHeight : handle->height,
                                handle, name, path);
    texture->setDeleter(&Renderer::destroyHandle);
    texture->setOpaque(handle->opaque && handle->kind == TextureKind::Picture);
    Ptr<Texture> result(texture);
    texture->release();  // the Ptr keeps the one reference
    return result;
}

void Renderer::forget(TextureHandle* handle) {
    // Swap-remove keeps the list dense.
    const size_t index = handle->index;
    if (index < live_.size() && live_[index] == handle) {
        live_[index] = live_.back();
        live_[index]->index = index;
        live_.pop_back();
    }
    auto pushed = std::find(targets_.begin(), targets_.end(), handle);
    if (pushed != targets_.end()) {
        targets_.erase(pushed, targets_.end());
        if (targets_.empty()) {
            setTarget(frame_, height_);
        } else {
            setTarget(targets_.back()->texture, targets_.back()->height);
        }
    }
    handle->owner = nullptr;
}

SDL_Texture* Renderer::makePicture(const std::string& path, int& width, int& height) {
    // Judged again here, not only by the texture cache: a reload reads the file afresh.
    PictureHeader header;
    if (!header.read(path) || !header.fits(getMaxTextureSize()))
        return nullptr;
    // Only the decoder the header named: SDL_image would otherwise try every format it knows.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file)
        return nullptr;
    const char* type = header.getFormat() == PictureHeader::Format::Png ? "PNG" : "JPG";
    SDL_Surface* surface = IMG_LoadTyped_RW(file, 1, type);
    if (!surface)
        return nullptr;
    return upload(surface, width, height);
}

int Renderer::getMaxTextureSize() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0)
        return 0;
    const int across = info.max_texture_width;
    const int down = info.max_texture_height;
    if (across > 0 && down > 0)
        return std::min(across, down);
    return std::max(across, down);  // one side limited, or neither (0)
}

SDL_Surface* Renderer::drawTextLines(const TextureHandle& params, float scale, TTF_Font*& font) {
    font = fonts_.get(params.fontPath, params.fontSize * scale);
    if (!font || params.text.empty())
        return nullptr;
    TTF_SetFontWrappedAlign(font, wrappedAlign(params.alignment));
    fonts_.prepareFor(font, params.text);
    const std::string ordered = fonts_.orderFor(font, params.text);
    auto render = [&](const Color3B& colour) -> SDL_Surface* {
        const SDL_Color ink = {colour.r, colour.g, colour.b, 255};
        if (params.dimensions.width > 0) {
            const float wrapWidth = std::ceil(params.dimensions.width) * scale;
            return TTF_RenderUTF8_Blended_Wrapped(font, ordered.c_str(), ink,
                                                  Uint32(std::max(1L, std::lround(wrapWidth))));
        }
        if (params.text.find('\n') != std::string::npos)
            return TTF_RenderUTF8_Blended_Wrapped(font, ordered.c_str(), ink, 0);
        return TTF_RenderUTF8_Blended(font, ordered.c_str(), ink);
    };
    SDL_Surface* text = render(params.fill);
    const int outlinePixels = int(std::lround(float(params.outline) * scale));
    if (!text || outlinePixels <= 0)
        return text;
    // The stroked letters (grown by the outline all round), the letters laid over them.
    TTF_SetFontOutline(font, outlinePixels);
    SDL_Surface* outline = render(params.outlineColour);
    TTF_SetFontOutline(font, 0);
    if (!outline) {
        SDL_FreeSurface(text);
        return nullptr;
    }
    SDL_Rect at = {(outline->w - text->w) / 2, (outline->h - text->h) / 2, text->w, text->h};
    SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(text, nullptr, outline, &at);
    SDL_FreeSurface(text);
    return outline;
}

// The label's size in units is always that of the text drawn at its own font size; at another
// scale the text is drawn again at the scaled font size and laid into that size's pixels.
SDL_Texture* Renderer::makeText(TextureHandle& params) {
    TTF_Font* font = nullptr;
    SDL_Surface* text = drawTextLines(params, 1, font);
    if (!text)
        return nullptr;
    const bool boxed = params.dimensions.width > 0;
    // The box is the label's size: the text sits at its top, aligned across it.
    const int unitWidth = boxed ? int(std::ceil(params.dimensions.width)) : text->w;
    const int unitHeight =
        boxed && params.dimensions.height > 0 ? int(std::ceil(params.dimensions.height)) : text->h;
    float scale = textScale_;
    int pixelWidth = unitWidth, pixelHeight = unitHeight;
    int top = 0;  // where the text's top row goes in a box
    if (scale != 1) {
        pixelWidth = std::max(1, int(std::lround(unitWidth * scale)));
        pixelHeight = std::max(1, int(std::lround(unitHeight * scale)));
        const int most = getMaxTextureSize();
        TTF_Font* denseFont = nullptr;
        SDL_Surface* dense = most > 0 && (pixelWidth > most || pixelHeight > most)
                                 ? nullptr
                                 : drawTextLines(params, scale, denseFont);
        // Wrapped at the larger size it must break into the same lines, else it leaves its box.
        if (dense && std::fabs(float(dense->h) - float(text->h) * scale) >
                         0.5f * float(TTF_FontLineSkip(denseFont))) {
            SDL_FreeSurface(dense);
            dense = nullptr;
        }
        if (dense) {
            // The first baseline where the unit-sized text has it.
            top = int(std::lround(float(TTF_FontAscent(font)) * scale)) - TTF_FontAscent(denseFont);
            SDL_FreeSurface(text);
            text = dense;
        } else {
            scale = 1;
            pixelWidth = unitWidth;
            pixelHeight = unitHeight;
        }
    }

    SDL_Surface* picture = text;
    if (boxed || scale != 1) {
        picture = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, kTextureFormat);
        if (picture) {
            SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 0, 0, 0, 0));
            SDL_Rect at = {0, top, text->w, text->h};
            if (!boxed || params.alignment == TextAlignment::Center)
                at.x = (pixelWidth - text->w) / 2;
            if (boxed && params.alignment == TextAlignment::Right)
                at.x = pixelWidth - text->w;
            if (!boxed)
                at.y = (pixelHeight - text->h) / 2;
            SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(text, nullptr, picture, &at);
        }
        SDL_FreeSurface(text);
        if (!picture)
            return nullptr;
    }
    int width = 0, height = 0;
    SDL_Texture* texture = upload(picture, width, height);
    if (!texture)
        return nullptr;
    params.width = width;
    params.height = height;
    params.unitWidth = unitWidth;
    params.unitHeight = unitHeight;
    params.textScale = scale;
    return texture;
}

void Renderer::redrawTexts() {
    fonts_.clear();  // the sizes of the old scale are not wanted again
    for (TextureHandle* handle : live_) {
        if (handle->kind != TextureKind::Text || !handle->texture)
            continue;
        SDL_Texture* texture = makeText(*handle);
        if (!texture)
            continue;  // the old pixels stay, scaled
        SDL_DestroyTexture(handle->texture);
        if (handle->half)
            SDL_DestroyTexture(handle->half);
        handle->texture = texture;
        handle->half = nullptr;
        handle->smallDraws = 0;
        handle->halfFailed = false;
        handle->blendMode = SDL_BLENDMODE_BLEND;
    }
}

size_t Renderer::getTextTextureBytes() const {
    size_t bytes = 0;
    for (const TextureHandle* handle : live_) {
        if (handle->kind != TextureKind::Text)
            continue;
        bytes += size_t(handle->width) * size_t(handle->height) * 4;
        if (handle->half)
            bytes += size_t(handle->halfWidth) * size_t(handle->halfHeight) * 4;
    }
    return bytes;
}

SDL_Texture* Renderer::upload(SDL_Surface* surface, int& width, int& height) {
    // A picture with alpha in the frame's own byte order blends through SDL's fast same-format
    // path; in any other order (PNGs decode as ABGR) a full-window blend costs several times as
    // much. Pictures without alpha stay as they are: they are copied, not blended.
    if (SDL_ISPIXELFORMAT_ALPHA(surface->format->format) &&
        surface->format->format != kTextureFormat) {
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, kTextureFormat, 0)) {
            SDL_FreeSurface(surface);
            surface = converted;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

SDL_Texture* Renderer::makeTarget(int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

Ptr<Texture> Renderer::loadTexture(const std::string& name, const std::string& path) {
    auto* handle = new TextureHandle;
    SDL_Texture* texture = makePicture(path, handle->width, handle->height);
    if (!texture) {
        delete handle;
        return nullptr;
    }
    handle->kind = TextureKind::Picture;
    handle->path = path;
    return adopt(texture, handle, name, path);
}

Ptr<Texture> Renderer::renderText(const std::string& text, const std::string& fontPath,
                                  float fontSize, const Size& dimensions, TextAlignment alignment) {
    auto* handle = new TextureHandle;
    handle->text = text;
    handle->fontPath = fontPath;
    handle->fontSize = fontSize;
    handle->dimensions = dimensions;
    handle->alignment = alignment;
    return adoptText(handle);
}

Ptr<Texture> Renderer::renderOutlinedText(const std::string& text, const std::string& fontPath,
                                          float fontSize, const Color3B& fill, float outline,
                                          const Color3B& outlineColour) {
    auto* handle = new TextureHandle;
    handle->text = text;
    handle->fontPath = fontPath;
    handle->fontSize = fontSize;
    handle->fill = fill;
    handle->outline = std::max(0, int(std::lround(outline)));
    handle->outlineColour = outlineColour;
    return adoptText(handle);
}

Ptr<Texture> Renderer::adoptText(TextureHandle* handle) {
    handle->kind = TextureKind::Text;
    SDL_Texture* texture = makeText(*handle);
    if (!texture) {
        delete handle;
        return nullptr;
    }
    return adopt(texture, handle, "", "");
}

bool Renderer::canOpenFont(const std::string& fontPath, float fontSize) {
    return fonts_.get(fontPath, fontSize) != nullptr;
}

Size Renderer::measureText(const std::string& text, const std::string& fontPath, float fontSize) {
    TTF_Font* font = fonts_.get(fontPath, fontSize);
    if (!font || text.empty())
        return Size();
    fonts_.prepareFor(font, text);
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font, fonts_.orderFor(font, text).c_str(), &width, &height) != 0)
        return Size();
    return Size(float(width), float(height));
}

int Renderer::countMissingGlyphs(const std::string& text, const std::string& fontPath,
                                 float fontSize) {
    return FontCache::countMissingGlyphs(fonts_.get(fontPath, fontSize), text);
}

void Renderer::reloadTextures() {
    for (TextureHandle* handle : live_) {
        if (handle->texture)
            SDL_DestroyTexture(handle->texture);
        if (handle->half)
            SDL_DestroyTexture(handle->half);
        handle->half = nullptr;  // made again from the new texture once drawn small again
        handle->smallDraws = 0;
        handle->halfFailed = false;
        // The Texture keeps its first size; a file changed meanwhile is stretched to it.
        int width = 0, height = 0;
        switch (handle->kind) {
            case TextureKind::Picture:
                handle->texture = makePicture(handle->path, width, height);
                break;
            case TextureKind::Text:
                handle->texture = makeText(*handle);
                break;
            case TextureKind::Target:
                handle->texture = makeTarget(handle->width, handle->height);
                break;
        }
        handle->blendMode = SDL_BLENDMODE_BLEND;
        if (!handle->texture)
            log("Renderer: cannot reload texture \"%s\"", handle->path.c_str());
    }
    if (frame_) {
        SDL_DestroyTexture(frame_);
        frame_ = makeTarget(framePixelWidth_, framePixelHeight_);
        if (frame_)
            SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    }
    targets_.clear();
    setTarget(frame_, height_);
}

// Half-size levels -------------------------------------------------------------------

void Renderer::noteDrawSize(TextureHandle& handle, const SDL_Rect& source, const SDL_FRect& dst) {
    if (handle.half || handle.halfFailed)
        return;
    if (!isHalfSizeOrLess(handle, source, dst)) {
        handle.smallDraws = 0;
        return;
    }
    if (++handle.smallDraws >= kSteadyDraws)
        makeHalfSize(handle);
}

void Renderer::makeHalfSize(TextureHandle& handle) {
    const int width = (handle.width + 1) / 2;
    const int height = (handle.height + 1) / 2;
    SDL_Texture* half = makeTarget(width, height);
    if (!half) {
        handle.halfFailed = true;
        return;
    }
    // Copied as it is (no blending onto the cleared target, no fade or tint), scaled by the
    // same filter a direct draw at this size uses.
    SDL_SetTextureBlendMode(handle.texture, SDL_BLENDMODE_NONE);
    handle.blendMode = SDL_BLENDMODE_NONE;
    SDL_SetTextureAlphaMod(handle.texture, 255);
    SDL_SetTextureColorMod(handle.texture, 255, 255, 255);
    SDL_SetRenderTarget(renderer_, half);
    SDL_RenderCopy(renderer_, handle.texture, nullptr, nullptr);
    setTarget(currentTarget(), outputHeight_);
    handle.half = half;
    ++levelsMade_;
    handle.halfWidth = width;
    handle.halfHeight = height;
    handle.halfBlendMode = SDL_BLENDMODE_BLEND;  // as makeTarget left it
}

SDL_Texture* Renderer::levelFor(const Texture* texture, SDL_Rect& source,
                                const SDL_FRect& dst) const {
    SDL_Texture* own = sdlTextureOf(texture);
    if (!own || !halfSizeCopies_)
        return own;
    const auto* handle = static_cast<const TextureHandle*>(texture->getHandle());
    if (!handle->half || !isHalfSizeOrLess(*handle, source, dst))
        return own;
    source = {0, 0, handle->halfWidth, handle->halfHeight};
    return handle->half;
}

bool Renderer::hasHalfSizeLevel(const Texture* texture) const {
    return sdlTextureOf(texture) &&
           static_cast<const TextureHandle*>(texture->getHandle())->half != nullptr;
}

// Off-screen targets ----------------------------------------------------------------

Size Renderer::getTargetSize() const {
    if (targets_.empty())
        return getOutputSize();
    return Size(float(targets_.back()->width), float(targets_.back()->height));
}

Ptr<Texture> Renderer::createTarget(int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    SDL_Texture* texture = makeTarget(width, height);
    if (!texture)
        return nullptr;
    auto* handle = new TextureHandle;
    handle->kind = TextureKind::Target;
    handle->width = width;
    handle->height = height;
    return adopt(texture, handle, "", "");
}

SDL_Texture* Renderer::currentTarget() const {
    return targets_.empty() ? frame_ : targets_.back()->texture;
}

void Renderer::setTarget(SDL_Texture* target, int outputHeight) {
    SDL_SetRenderTarget(renderer_, target);
    outputHeight_ = outputHeight;
    // SDL resets the scale on every change of target; the frame's maps the world onto it.
    if (target && target == frame_ && framePixelWidth_ > 0 && width_ > 0 && height_ > 0)
        SDL_RenderSetScale(renderer_, float(framePixelWidth_) / float(width_),
                           float(framePixelHeight_) / float(height_));
    // The clip holds for the frame only; SDL keeps one per renderer (in the scaled units).
    SDL_RenderSetClipRect(renderer_,
                          clipped_ && target == frame_ && targets_.empty() ? &clip_ : nullptr);
}

bool Renderer::pushTarget(Texture* target) {
    SDL_Texture* texture = sdlTextureOf(target);
    auto* handle = texture ? static_cast<TextureHandle*>(target->getHandle()) : nullptr;
    if (!handle || handle->kind != TextureKind::Target)
        return false;
    targets_.push_back(handle);
    setTarget(texture, handle->height);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    return true;
}

void Renderer::popTarget() {
    if (targets_.empty())
        return;
    targets_.pop_back();
    if (targets_.empty()) {
        setTarget(frame_, height_);
    } else {
        setTarget(targets_.back()->texture, targets_.back()->height);
    }
}

SDL_Surface* Renderer::readSurface(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                             surface->pitch) != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

SDL_Surface* Renderer::readFrame() {
    if (!window_)
        return readSurface(width_, height_);
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_RenderSetScale(renderer_, 1, 1);  // the whole frame, pixel for pixel
    SDL_Surface* surface = readSurface(framePixelWidth_, framePixelHeight_);
    setTarget(currentTarget(), outputHeight_);
    return surface;
}

bool Renderer::saveTexturePng(Texture* target, const std::string& path) {
    SDL_Texture* texture = sdlTextureOf(target);
    auto* handle = texture ? static_cast<TextureHandle*>(target->getHandle()) : nullptr;
    if (!handle || handle->kind != TextureKind::Target || path.empty())
        return false;
    SDL_SetRenderTarget(renderer_, texture);
    SDL_Surface* surface = readSurface(handle->width, handle->height);
    setTarget(currentTarget(), outputHeight_);
    if (!surface)
        return false;
    const bool saved = savePng(surface, path);
    SDL_FreeSurface(surface);
    return saved;
}

// The last finished frame ---------------------------------------------------------------

bool Renderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    SDL_Surface* surface = readFrame();
    if (!surface)
        return false;
    width = surface->w;
    height = surface->h;
    rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        std::copy(row, row + width * 4, rgba.begin() + size_t(y) * size_t(width) * 4);
    }
    SDL_FreeSurface(surface);
    return true;
}

bool Renderer::saveFramePng(const std::string& path) {
    if (path.empty())
        return false;
    SDL_Surface* surface = readFrame();
    if (!surface)
        return false;
    const bool saved = savePng(surface, path);
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace sdl
}  // namespace engine
