// SPDX-License-Identifier: GPL-3.0-or-later
// A layer that fills its content rectangle with one colour; the node's opacity fades it.
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws one rectangle the size of the layer's content, in fill_ faded by the node's opacity.
// Drawing and the reported box both take their alpha from effectiveAlpha(), so a fully faded layer
// neither draws nor claims an area. Both create() forms end in the sized initWithColor().
LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size window = Director::getInstance()->getWinSize();
    return initWithColor(color, window.width, window.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init())
        return false;
    fill_ = color;
    // Must follow Layer::init(), which sets the window's size.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::setFillColor(const Color4B& color) {
    if (color == fill_)
        return;
    fill_ = color;
    markFrameDirty();
}

// Multiplies the two alphas and rounds to the nearest step: 128 with opacity 128 gives (16384 +
// 127) / 255 = 64, and 255 with 255 stays 255.
uint8_t LayerColor::effectiveAlpha() const {
    return uint8_t((unsigned(fill_.a) * getOpacity() + 127) / 255);
}

bool LayerColor::getDrawnBox(const Affine& nodeToWorld, Rect& box) const {
    const Size& size = getContentSize();
    if (effectiveAlpha() == 0 || !(size.width > 0) || !(size.height > 0))
        return false;
    box = nodeToWorld.apply(Rect(0, 0, size.width, size.height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const Affine& nodeToWorld) {
    const uint8_t alpha = effectiveAlpha();
    if (alpha == 0)
        return;
    renderer.fillRect(getContentSize(), nodeToWorld, Color4B(fill_.r, fill_.g, fill_.b, alpha));
}

}  // namespace engine
