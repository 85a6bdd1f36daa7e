// SPDX-License-Identifier: GPL-3.0-or-later
// Forwards to the real renderer, drawing only when asked to.
#include "tests/game/play/QuietRenderer.h"

namespace qtest {

// Gates the four drawing calls on one flag and passes the rest to the inner renderer whatever the
// flag says. Because beginFrame and endFrame read the flag separately, it has to keep its value
// for a whole frame; changed in between, the inner renderer would get a begin without its end, or
// the reverse.
void QuietRenderer::beginFrame(const engine::Color4B& clear) {
    if (drawing_)
        inner_->beginFrame(clear);
}

void QuietRenderer::drawTexture(engine::Texture* texture, const engine::Rect& source,
                                const engine::Size& size, const engine::Affine& nodeToWorld,
                                const engine::QuadPaint& paint) {
    if (drawing_)
        inner_->drawTexture(texture, source, size, nodeToWorld, paint);
}

void QuietRenderer::fillRect(const engine::Size& size, const engine::Affine& nodeToWorld,
                             const engine::Color4B& color) {
    if (drawing_)
        inner_->fillRect(size, nodeToWorld, color);
}

void QuietRenderer::endFrame() {
    if (drawing_)
        inner_->endFrame();
}

engine::Ptr<engine::Texture> QuietRenderer::loadTexture(const std::string& name,
                                                        const std::string& path) {
    return inner_->loadTexture(name, path);
}

engine::Ptr<engine::Texture> QuietRenderer::renderText(const std::string& text,
                                                       const std::string& fontPath, float fontSize,
                                                       const engine::Size& dimensions,
                                                       engine::TextAlignment alignment) {
    return inner_->renderText(text, fontPath, fontSize, dimensions, alignment);
}

bool QuietRenderer::canOpenFont(const std::string& fontPath, float fontSize) {
    return inner_->canOpenFont(fontPath, fontSize);
}

engine::Ptr<engine::Texture> QuietRenderer::createTarget(int width, int height) {
    return inner_->createTarget(width, height);
}

// Saves what the texture holds. Draw calls made into it while drawing was off were dropped, so
// switch drawing on before painting a target that is to be saved.
bool QuietRenderer::saveTexturePng(engine::Texture* target, const std::string& path) {
    return inner_->saveTexturePng(target, path);
}

// Not gated either: with drawing off, the pixels do not show the frames stepped since.
bool QuietRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    return inner_->readPixels(rgba, width, height);
}

}  // namespace qtest
