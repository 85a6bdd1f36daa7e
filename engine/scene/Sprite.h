// SPDX-License-Identifier: GPL-3.0-or-later
// A textured quad. Factories return null (and log one line) when the picture cannot be loaded.
//
// The texture rectangle is in the picture's pixels, origin top-left. A rectangle that reaches
// past the picture sets the content size to the rectangle and stretches the picture over it,
// so a small dark picture can cover the whole window.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture;

class Sprite : public Node {
  public:
    static Sprite* create();                         // empty, draws nothing
    static Sprite* create(const std::string& file);  // null when the picture cannot be loaded
    static Sprite* createWithTexture(Texture* texture);
    Sprite();
    ~Sprite() override;
    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture* texture);

    // Keeps the content size and texture rectangle in step with the new picture.
    void setTexture(Texture* texture);
    // Loads another picture; false (and one log line) when it cannot be loaded.
    bool setTextureFile(const std::string& file);
    Texture* getTexture() const { return texture_.get(); }
    // The file name the picture was asked for ("" for none), e.g. "Apple.png".
    const std::string& getFileName() const;
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    void setFlipX(bool flip);
    void setFlipY(bool flip);

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;
    bool getDrawnBox(const Affine& nodeToWorld, Rect& box) const override;
    bool isOpaque() const override;
    bool isStretchedUpright(const Affine& nodeToWorld) const override;
    bool isCostlyToClip(const Affine& nodeToWorld) const override;

  protected:
    // The tint the texture is drawn with: the sprite's colour.
    virtual Color3B getDrawnTint() const { return getColor(); }

  private:
    Ptr<Texture> texture_;
    Rect textureRect_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
