// SPDX-License-Identifier: GPL-3.0-or-later
// Forwards everything to another renderer but can skip the drawing itself: the play tests
// step thousands of frames, and rasterising them on the software renderer would be most of
// their time. Pictures and text still load through the real renderer, so sizes are true.
#pragma once

#include "engine/render/Renderer.h"

namespace qtest {

// Wraps a renderer and decides per call whether it gets to draw. Frame begin and end, textures and
// filled rectangles go through only while drawing_ is set; loading, text, measuring, targets and
// read-back go straight to the inner renderer. A test steps its frames with drawing off and calls
// setDrawing(true) before a frame whose pixels it wants to look at.
class QuietRenderer : public engine::Renderer {
  public:
    // The inner renderer must not be null and must outlive this object, since the forwarding calls
    // use the pointer without a check.
    explicit QuietRenderer(engine::Renderer* inner) : inner_(inner) {}
    // Works from the next call on, so call it between frames.
    void setDrawing(bool drawing) { drawing_ = drawing; }
    bool isDrawing() const { return drawing_; }

    engine::Size getOutputSize() const override { return inner_->getOutputSize(); }
    engine::Size getTargetSize() const override { return inner_->getTargetSize(); }
    bool isOffscreen() const override { return inner_->isOffscreen(); }
    void beginFrame(const engine::Color4B& clear) override;
    void drawTexture(engine::Texture* texture, const engine::Rect& source, const engine::Size& size,
                     const engine::Affine& nodeToWorld, const engine::QuadPaint& paint) override;
    void fillRect(const engine::Size& size, const engine::Affine& nodeToWorld,
                  const engine::Color4B& color) override;
    void endFrame() override;
    // The inner renderer's own count. Quads dropped while drawing is off never reach it and are
    // not included.
    int getQuadCount() const override { return inner_->getQuadCount(); }
    int getSkewedQuadCount() const override { return inner_->getSkewedQuadCount(); }
    engine::Ptr<engine::Texture> loadTexture(const std::string& name,
                                             const std::string& path) override;
    engine::Ptr<engine::Texture> renderText(const std::string& text, const std::string& fontPath,
                                            float fontSize, const engine::Size& dimensions,
                                            engine::TextAlignment alignment) override;
    engine::Ptr<engine::Texture> renderOutlinedText(const std::string& text,
                                                    const std::string& fontPath, float fontSize,
                                                    const engine::Color3B& fill, float outline,
                                                    const engine::Color3B& outlineColour) override {
        return inner_->renderOutlinedText(text, fontPath, fontSize, fill, outline, outlineColour);
    }
    bool canOpenFont(const std::string& fontPath, float fontSize) override;
    engine::Size measureText(const std::string& text, const std::string& fontPath,
                             float fontSize) override {
        return inner_->measureText(text, fontPath, fontSize);
    }
    int countMissingGlyphs(const std::string& text, const std::string& fontPath,
                           float fontSize) override {
        return inner_->countMissingGlyphs(text, fontPath, fontSize);
    }
    void reloadTextures() override { inner_->reloadTextures(); }
    engine::Ptr<engine::Texture> createTarget(int width, int height) override;
    // Push and pop are forwarded even with drawing off, so the inner renderer's targets stay
    // paired when the flag changes. Only what is drawn between them is dropped.
    bool pushTarget(engine::Texture* target) override { return inner_->pushTarget(target); }
    void popTarget() override { inner_->popTarget(); }
    bool saveTexturePng(engine::Texture* target, const std::string& path) override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    // Needs a frame that was drawn: with drawing off, the stepped frames left nothing new to save.
    bool saveFramePng(const std::string& path) override { return inner_->saveFramePng(path); }

  private:
    engine::Renderer* inner_;  // not owned: the fixture's off-screen renderer
    // Off from the start, so a test that compares pixels has to ask for drawing first.
    bool drawing_ = false;
};

}  // namespace qtest
