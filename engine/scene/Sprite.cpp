// SPDX-License-Identifier: GPL-3.0-or-later
// A textured quad: a picture (or part of it) drawn over the node's content rectangle.
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// The part of `rect` that lies on the picture.
Rect clipToTexture(const Rect& rect, const Texture& texture) {
    const float minX = std::max(rect.getMinX(), 0.0f);
    const float minY = std::max(rect.getMinY(), 0.0f);
    const float maxX = std::min(rect.getMaxX(), float(texture.getWidth()));
    const float maxY = std::min(rect.getMaxY(), float(texture.getHeight()));
    // Rectangles that only touch the picture's edge count as empty, and callers detect that by the
    // width alone. On a 64x64 picture, x 48 with width 32 is cut to x 48 with width 16.
    if (maxX <= minX || maxY <= minY)
        return Rect();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    if (!sprite->init()) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new Sprite();
    if (!sprite->initWithFile(file)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* sprite = new Sprite();
    if (!sprite->initWithTexture(texture)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite::Sprite() {
    // The anchor is the middle of the content rectangle, whatever size a later texture gives it.
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() = default;

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithFile(const std::string& file) {
    // init() is virtual, so a subclass's version runs here, before any texture is set.
    if (!init())
        return false;
    // The cache logs the failure, once per name.
    Texture* texture = TextureCache::shared().addImage(file);
    if (!texture)
        return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!init())
        return false;
    if (!texture) {
        log("Sprite: no texture to make a sprite from");
        return false;
    }
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    // A new texture always resets the rectangle to the whole picture, dropping an earlier
    // setTextureRect(). Null gives an empty rectangle and so an empty content size.
    const Rect whole =
        texture ? Rect(0, 0, float(texture->getWidth()), float(texture->getHeight())) : Rect();
    // This must compare before the members are overwritten. The rectangle counts too: setting the
    // same texture again after narrowing the rectangle changes what is drawn.
    if (texture != texture_.get() || !(whole == textureRect_))
        markFrameDirty();
    texture_ = texture;
    textureRect_ = whole;
    setContentSize(textureRect_.size);
}

bool Sprite::setTextureFile(const std::string& file) {
    Texture* texture = TextureCache::shared().addImage(file);
    // On failure the sprite keeps its old picture, rectangle and size.
    if (!texture)
        return false;
    setTexture(texture);
    return true;
}

const std::string& Sprite::getFileName() const {
    // Static, because a reference is returned and must outlive the call.
    static const std::string none;
    return texture_ ? texture_->getName() : none;
}

void Sprite::setTextureRect(const Rect& rect) {
    if (!(rect == textureRect_))
        markFrameDirty();
    textureRect_ = rect;
    // The size follows the unclipped rectangle; clipping waits until drawing. A 960x640 rectangle
    // on a 32x32 picture gives a 960x640 quad filled from 32x32 pixels.
    setContentSize(rect.size);
}

void Sprite::setFlipX(bool flip) {
    // Setting the same value again does not mark the frame dirty.
    if (flip == flipX_)
        return;
    flipX_ = flip;
    markFrameDirty();
}

void Sprite::setFlipY(bool flip) {
    if (flip == flipY_)
        return;
    flipY_ = flip;
    markFrameDirty();
}

void Sprite::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!texture_)
        return;
    const Rect source = clipToTexture(textureRect_, *texture_);
    if (source.size.width <= 0)
        return;
    // A rectangle reaching past the picture: its visible part is stretched over the whole quad.
    QuadPaint paint;
    paint.opacity = getOpacity();
    paint.tint = getDrawnTint();
    paint.flipX = flipX_;
    paint.flipY = flipY_;
    renderer.drawTexture(texture_.get(), source, getContentSize(), nodeToWorld, paint);
}

bool Sprite::getDrawnBox(const Affine& nodeToWorld, Rect& box) const {
    // Matches the cases where draw() returns early, and adds full transparency. On false, `box` is
    // left untouched.
    if (!texture_ || getOpacity() == 0 || clipToTexture(textureRect_, *texture_).size.width <= 0)
        return false;
    const Size& size = getContentSize();
    // Written as negated comparisons so that a NaN size is rejected as well.
    if (!(size.width > 0) || !(size.height > 0))
        return false;
    box = nodeToWorld.apply(Rect(0, 0, size.width, size.height));
    return true;
}

bool Sprite::isStretchedUpright(const Affine& m) const {
    // Non-zero b or c means the quad is turned or skewed, which is not upright, so the answer is
    // false however much it is scaled.
    if (!texture_ || std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f)
        return false;
    const Rect source = clipToTexture(textureRect_, *texture_);
    const Size& size = getContentSize();
    // Compares the drawn size with the source pixels, each axis on its own. The absolute scale
    // makes mirroring neutral: a 100 pixel source with a = -1 still covers 100, while a = 2 covers
    // 200 and counts as stretched. A rectangle reaching past the picture counts even at scale 1.
    return std::fabs(std::fabs(m.a) * size.width - source.size.width) > 1e-3f ||
           std::fabs(std::fabs(m.d) * size.height - source.size.height) > 1e-3f;
}

bool Sprite::isCostlyToClip(const Affine& m) const {
    // Right angles are copied without turning; anything else is turned whole before the clip.
    const bool upright = std::fabs(m.b) <= 1e-6f && std::fabs(m.c) <= 1e-6f;
    // A quarter turn moves the whole scale into b and c, leaving a and d near zero. At 45 degrees
    // all four are about 0.71, so neither test holds and the sprite is costly.
    const bool quarter = std::fabs(m.a) <= 1e-6f && std::fabs(m.d) <= 1e-6f;
    return texture_ && !upright && !quarter;
}

bool Sprite::isOpaque() const {
    // Even opacity 254 lets the background through, so only the full 255 counts.
    return texture_ && texture_->isOpaque() && getOpacity() == 255;
}

}  // namespace engine
