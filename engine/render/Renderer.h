// SPDX-License-Identifier: GPL-3.0-or-later
// What the node tree draws with. One renderer is current at a time (Director::setRenderer).
// Backends: a window (desktop) and an off-screen software surface (tests, Java host,
// screenshots); both live in render/sdl/ and are made through the factories below.
//
// World coordinates are window pixels, origin bottom-left, y up; the backend flips to its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AppIdentity.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/QuadPaint.h"
#include "engine/render/TextAlignment.h"
#include "engine/render/Texture.h"

namespace engine {

// The window can be resized and is drawn at the display's full density; the frame itself
// stays width x height and is shown scaled into the present area (setPresentArea).
// Which SDL renderer draws into a window. Auto: the GPU's, unless there is no GPU or its
// driver is a software rasteriser, then SDL's own software renderer (no GL context at all).
enum class RendererChoice { Auto, Software, Gpu };

struct WindowOptions {
    std::string title = AppIdentity::current().name;
    int width = 1024;
    int height = 768;
    bool fullscreen = false;  // the window covers the display; the frame keeps its size
    RendererChoice renderer = RendererChoice::Auto;
    // Where Auto remembers that the GPU's driver turned out to be a software rasteriser, so
    // later starts skip the GL context ("" remembers nothing).
    std::string rendererMemoryPath;
    // Where GPU render nodes (renderD*) would be.
    std::string renderNodeFolder = "/dev/dri";
    // A page's canvas: one window unit per canvas pixel (the page sets the density) and a
    // size only the host changes.
    bool highDensity = true;
    bool resizable = true;
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    // Null (one log line) when no window can be opened (no display).
    static std::unique_ptr<Renderer> createWindow(const WindowOptions& options);
    // Always works where SDL's software renderer does: needs no display.
    static std::unique_ptr<Renderer> createOffscreen(int width, int height);

    virtual Size getOutputSize() const = 0;
    virtual bool isOffscreen() const = 0;
    // Windows only: the window's id (0 off-screen), and the rectangle of its pixels (origin
    // top-left) that the finished frame is scaled into; the rest is black. Until set, the
    // whole window.
    virtual uint32_t getWindowId() const { return 0; }
    virtual void setPresentArea(const Rect& pixels) { (void)pixels; }
    // Windows only: the frame is drawn at width x height pixels (0 x 0: at the output size)
    // while the world keeps the output size, so a dense display gets every pixel drawn
    // instead of a scaled-up frame. Text is drawn at that density too (drawn again when it
    // changes); its size in world units stays.
    virtual void setFramePixels(int width, int height) { (void)width, (void)height; }

    // Of what draws go into now: the output, or the innermost pushed target.
    virtual Size getTargetSize() const { return getOutputSize(); }
    // Whether draws go into a pushed target rather than the frame.
    virtual bool hasPushedTarget() const { return false; }

    // Culling -------------------------------------------------------------
    // Nodes skip drawing a quad that lies wholly outside the target: it would change no pixel,
    // yet a software renderer still pays for turning or scaling it. On by default; off only to
    // compare frames with and without it.
    void setCulling(bool enabled) { culling_ = enabled; }
    bool isCulling() const { return culling_; }
    // True when the local quad (0,0)-(quadSize) mapped by `nodeToWorld` misses the target (and
    // the clip rectangle, when one is set) by more than a rasteriser's rounding; false when in
    // doubt (a transform that is not finite).
    bool isOutsideTarget(const Size& quadSize, const Affine& nodeToWorld) const;
    bool isOutsideTarget(const Rect& worldBox) const;

    // Partial frames --------------------------------------------------------
    // Whether the frame keeps its pixels from one frame to the next, so that only the
    // rectangles that changed need drawing again.
    virtual bool canDrawPartially() const { return false; }
    // Starts a frame that draws only `rects` (world pixels, whole numbers, inside the output):
    // each is cleared now, and endFrame presents only them. Draws are clipped to the clip
    // rectangle. Without partial frames: a whole frame.
    virtual void beginPartialFrame(const Color4B& clearColor, const std::vector<Rect>& rects) {
        (void)rects;
        beginFrame(clearColor);
    }
    // Later draws into the frame change only pixels inside `rect` (world pixels, whole
    // numbers); null: anywhere.
    void setClipRect(const Rect* rect);
    bool hasClipRect() const { return clipped_; }

    // Kept layers ------------------------------------------------------------
    // A layer is a target of the frame's size (createTarget) holding a copy of frame pixels,
    // to be copied back later instead of drawing them again. Both copies are pixel for pixel
    // (no blending) and only where the frame can be drawn partially; false where they cannot.
    // Copies `rects` (world pixels, whole numbers) of the frame as drawn so far into `layer`.
    virtual bool copyFrameToLayer(Texture* layer, const std::vector<Rect>& rects) {
        (void)layer, (void)rects;
        return false;
    }
    // Puts the layer's pixels into the frame over `rect`, replacing what was there.
    virtual bool drawLayer(Texture* layer, const Rect& rect) {
        (void)layer, (void)rect;
        return false;
    }
    // Goes up whenever a picture may come out with other pixels than before at the same place
    // (a half-size copy was made): pixels kept from before are out of date.
    virtual unsigned long getPictureChanges() const { return 0; }

    // Frame ---------------------------------------------------------------
    virtual void beginFrame(const Color4B& clearColor) = 0;
    // Draws `source` (texture pixels, origin top-left) of `texture` stretched over the local
    // quad (0,0)-(quadSize), mapped to the world by `nodeToWorld`, painted as `paint` says.
    virtual void drawTexture(Texture* texture, const Rect& source, const Size& quadSize,
                             const Affine& nodeToWorld, const QuadPaint& paint) = 0;
    virtual void fillRect(const Size& quadSize, const Affine& nodeToWorld,
                          const Color4B& color) = 0;
    virtual void endFrame() = 0;  // presents (window) or keeps the frame (off-screen)
    // Quads drawn since the last beginFrame, and of them those that needed the geometry path.
    virtual int getQuadCount() const = 0;
    virtual int getSkewedQuadCount() const = 0;

    // Resources -----------------------------------------------------------
    // The longest texture side the backend can hold; 0 when it sets no limit.
    virtual int getMaxTextureSize() const { return 0; }
    // Null (no log: the caller logs) when the file cannot be decoded, or is not a PNG or JPEG
    // of a size PictureHeader allows (checked before decoding).
    virtual Ptr<Texture> loadTexture(const std::string& name, const std::string& path) = 0;
    // White text on transparent; null when the font cannot be opened.
    virtual Ptr<Texture> renderText(const std::string& text, const std::string& fontPath,
                                    float fontSize, const Size& dimensions,
                                    TextAlignment alignment) = 0;
    // Text in `fill` inside an outline `outline` pixels wide in `outlineColour`, as lettering
    // on art is drawn, on transparent: renderText's picture grown by the outline on each side,
    // drawn untinted. Null where the backend draws no outlines (the caller draws plain text).
    virtual Ptr<Texture> renderOutlinedText(const std::string& text, const std::string& fontPath,
                                            float fontSize, const Color3B& fill, float outline,
                                            const Color3B& outlineColour) {
        (void)text, (void)fontPath, (void)fontSize, (void)fill, (void)outline, (void)outlineColour;
        return nullptr;
    }
    // Whether the font file opens at that size (labels check it even for an empty text).
    virtual bool canOpenFont(const std::string& fontPath, float fontSize) {
        return !fontPath.empty() && fontSize > 0;
    }
    // The size of text set on one line; (0,0) where it cannot tell (the text then counts as
    // fitting anywhere).
    virtual Size measureText(const std::string& text, const std::string& fontPath, float fontSize) {
        (void)text, (void)fontPath, (void)fontSize;
        return Size();
    }
    // Characters of text that the font draws no glyph for (a box); 0 where it cannot tell.
    virtual int countMissingGlyphs(const std::string& text, const std::string& fontPath,
                                   float fontSize) {
        (void)text, (void)fontPath, (void)fontSize;
        return 0;
    }
    // Re-creates every texture's handle from its file (after the drawing surface was lost).
    virtual void reloadTextures() = 0;

    // Off-screen targets ----------------------------------------------------
    virtual Ptr<Texture> createTarget(int width, int height) = 0;
    virtual bool pushTarget(Texture* target) = 0;  // later draws go into target (cleared)
    virtual void popTarget() = 0;
    virtual bool saveTexturePng(Texture* target, const std::string& path) = 0;

    // The last finished frame ------------------------------------------------
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    virtual bool saveFramePng(const std::string& path) = 0;

  protected:
    // The backend clips its draws into the frame (not into pushed targets) to `rect`, or not.
    virtual void applyClipRect(const Rect* rect) { (void)rect; }

  private:
    bool culling_ = true;
    bool clipped_ = false;
    Rect clip_;
};

}  // namespace engine
