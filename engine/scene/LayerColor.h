// SPDX-License-Identifier: GPL-3.0-or-later
// A layer that fills its content rectangle with one RGBA colour.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {

// A layer with a colour of its own, kept apart from the node's opacity; the two are combined
// whenever the layer is drawn or asked what it covers.
class LayerColor : public Layer {
  public:
    static LayerColor* create(const Color4B& color);  // window-sized
    static LayerColor* create(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void setFillColor(const Color4B& color);
    const Color4B& getFillColor() const { return fill_; }
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;
    bool getDrawnBox(const Affine& nodeToWorld, Rect& box) const override;
    // True only when fill alpha and opacity are both 255; 255 with 254 already gives 254.
    bool isOpaque() const override { return effectiveAlpha() == 255; }

  private:
    uint8_t effectiveAlpha() const;

    Color4B fill_;
};

}  // namespace engine
