// SPDX-License-Identifier: GPL-3.0-or-later
// Text drawn with a TrueType font: rendered white once into a texture, tinted when drawn.
#include "engine/scene/LabelTTF.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"

namespace engine {

// Renders a string into a texture for the sprite base to show, and renders it again when something
// baked into that texture changes. A change of text, font, size or outline goes through fit() when
// a fit box is set, and straight to updateTexture() otherwise; fit() picks fontSize_ and
// drawnText_, then calls updateTexture() itself. A fitFontSize_ above 0 means fitting is on: it
// keeps the size asked for, while fontSize_ holds the size in use. colouredTexture_ records
// whether the colours are already in the pixels, which decides how setColor() and getDrawnTint()
// behave.
LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Center);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment alignment) {
    auto* label = new LabelTTF();
    if (!label->initWithString(text, fontName, fontSize, dimensions, alignment)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextAlignment alignment) {
    if (!Sprite::init())
        return false;
    text_ = text;
    drawnText_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    alignment_ = alignment;
    fontPath_ = FileUtils::shared().fullPathForFont(fontName);
    Renderer* renderer = Director::getInstance()->getRenderer();
    // Without a renderer only the path is checked, so a label can still be created;
    // updateTexture() then leaves it without a texture and reports success.
    if (fontPath_.empty() || (renderer && !renderer->canOpenFont(fontPath_, fontSize_))) {
        log("LabelTTF: cannot open font \"%s\" at size %g", fontName.c_str(), double(fontSize));
        return false;
    }
    return updateTexture();
}

// With a fit box the search starts again from the size asked for, so a short text after a long one
// grows back.
void LabelTTF::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    drawnText_ = text;
    if (fitFontSize_ > 0)
        fit();
    else
        updateTexture();
}

void LabelTTF::setFontSize(float size) {
    if (size == fontSize_)
        return;
    fontSize_ = size;
    if (fitFontSize_ > 0) {
        fitFontSize_ = size;
        fit();
        return;
    }
    updateTexture();
}

void LabelTTF::setFitBox(const Size& box, float minFontSize) {
    // Written as negated comparisons so that a NaN side also counts as no box and switches fitting
    // off.
    if (!(box.width > 0) || !(box.height > 0)) {
        if (fitFontSize_ > 0)
            fontSize_ = fitFontSize_;
        fitBox_ = Size();
        fitFontSize_ = 0;
        drawnText_ = text_;
        updateTexture();
        return;
    }
    // Saved only when fitting starts. On a later call fontSize_ may already be shrunk: a label
    // asked for at 30 and drawn at 22 must still be fitted from 30.
    if (fitFontSize_ == 0)
        fitFontSize_ = fontSize_;
    fitBox_ = box;
    // A minimum above the size asked for is lowered to it, so the loops in fit() try at least that
    // one size.
    minFontSize_ = std::min(minFontSize, fitFontSize_);
    fit();
}

void LabelTTF::setOutline(float width, const Color3B& colour) {
    // Negative and NaN widths both become 0, meaning no outline.
    width = width > 0 ? width : 0;
    if (width == outline_ && (width == 0 || colour == outlineColour_))
        return;
    outline_ = width;
    outlineColour_ = colour;
    if (fitFontSize_ > 0)
        fit();
    else
        updateTexture();
}

void LabelTTF::setColor(const Color3B& color) {
    const bool changed = !(color == getColor());
    // Stored before updateTexture(), which reads getColor() to fill outlined letters. A plain
    // texture needs no redraw, since its colour is applied as a tint.
    Sprite::setColor(color);
    if (changed && colouredTexture_)
        updateTexture();
}

Color3B LabelTTF::getDrawnTint() const {
    // An outlined texture already holds the label's colour, so the label's tint must not be
    // applied over it a second time.
    return colouredTexture_ ? Color3B() : getColor();
}

bool LabelTTF::fitsBox() const {
    if (fitFontSize_ == 0 || text_.empty())
        return true;
    const Size& size = getContentSize();
    // Half a unit of slack on each axis: a box 100 wide accepts a label up to 100.5.
    return size.width <= fitBox_.width + 0.5f && size.height <= fitBox_.height + 0.5f;
}

// Sizes are tried in half points from the one asked for: first the text on one line, then
// broken at the space that leaves the longer line shortest. Measuring is cheap; a label is
// rendered only at a size its lines fit across.
void LabelTTF::fit() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    fontSize_ = fitFontSize_;
    drawnText_ = text_;
    // A label with its own dimensions wraps inside them, so it is drawn at the size asked for and
    // not fitted.
    if (!renderer || text_.empty() || !(dimensions_ == Size())) {
        updateTexture();
        return;
    }
    // The outline adds its width on both sides: with an outline of 2, a box 100 wide leaves 96 for
    // the measured line.
    const float edges = 2 * outline_;
    auto fits = [&](const std::string& line, float size, float lines) {
        const Size measured = renderer->measureText(line, fontPath_, size);
        return measured.width + edges <= fitBox_.width &&
               measured.height * lines + edges <= fitBox_.height;
    };
    for (float size = fitFontSize_; size >= minFontSize_; size -= 0.5f) {
        if (fits(text_, size, 1)) {
            fontSize_ = size;
            updateTexture();
            return;
        }
    }
    // Two lines: the break that makes the longer one shortest.
    std::string first, second;
    // Candidate breaks are compared at minFontSize_ only, and the chosen one is used for every
    // size tried below. "one two three" offers "one" / "two three" and "one two" / "three"; on
    // equal widths the earlier break stays. An empty first means no usable break yet, so a leading
    // space is replaced by the next candidate.
    float best = 0;
    for (size_t at = text_.find(' '); at != std::string::npos; at = text_.find(' ', at + 1)) {
        const std::string a = text_.substr(0, at), b = text_.substr(at + 1);
        const float longer = std::max(renderer->measureText(a, fontPath_, minFontSize_).width,
                                      renderer->measureText(b, fontPath_, minFontSize_).width);
        if (first.empty() || longer < best) {
            best = longer;
            first = a;
            second = b;
        }
    }
    if (!first.empty()) {
        // Lines are set a font's line skip apart, more than its height: the drawn label decides.
        drawnText_ = first + "\n" + second;
        for (float tried = fitFontSize_; tried >= minFontSize_; tried -= 0.5f) {
            // Measuring only filters out sizes that cannot fit; fitsBox() then checks the rendered
            // label, and a failure moves on to the next half point down.
            if (!fits(first, tried, 2) || !fits(second, tried, 2))
                continue;
            fontSize_ = tried;
            updateTexture();
            if (fitsBox())
                return;
        }
    }
    // Nothing fitted: the text is drawn at the minimum size, on two lines if a break was found,
    // and may stick out of the box. fitsBox() tells the caller.
    fontSize_ = minFontSize_;
    updateTexture();
}

bool LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == fontName_)
        return true;
    // The new font is resolved and opened before any member changes, so a failure leaves the label
    // drawing with its old one.
    const std::string path = FileUtils::shared().fullPathForFont(fontName);
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (path.empty() || (renderer && !renderer->canOpenFont(path, fontSize_))) {
        log("LabelTTF: cannot open font \"%s\" at size %g", fontName.c_str(), double(fontSize_));
        return false;
    }
    fontName_ = fontName;
    fontPath_ = path;
    if (fitFontSize_ > 0)
        fit();
    else
        updateTexture();
    return true;
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_)
        return;
    dimensions_ = dimensions;
    updateTexture();
}

void LabelTTF::setAlignment(TextAlignment alignment) {
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    updateTexture();
}

bool LabelTTF::updateTexture() {
    // An empty text is an empty label (the box's size when there is one), not a failure.
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (text_.empty() || !renderer) {
        setTexture(nullptr);
        setContentSize(Size(dimensions_.width, dimensions_.height));
        return true;
    }
    Ptr<Texture> texture;
    // Cleared first, because the plain rendering below, used for a boxed label or when no outlined
    // texture comes back, must be tinted when drawn.
    colouredTexture_ = false;
    if (outline_ > 0 && dimensions_ == Size()) {
        texture = renderer->renderOutlinedText(drawnText_, fontPath_, fontSize_, getColor(),
                                               outline_, outlineColour_);
        colouredTexture_ = texture != nullptr;
    }
    if (!texture)
        texture = renderer->renderText(drawnText_, fontPath_, fontSize_, dimensions_, alignment_);
    if (!texture) {
        log("LabelTTF: cannot render \"%s\" in font \"%s\"", text_.c_str(), fontName_.c_str());
        setTexture(nullptr);
        return false;
    }
    setTexture(texture.get());
    return true;
}

}  // namespace engine
