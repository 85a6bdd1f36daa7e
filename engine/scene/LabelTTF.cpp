// Text drawn with a TrueType font: rendered white once into a texture, tinted when drawn.
#include "engine/scene/LabelTTF.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"

namespace engine {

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
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    alignment_ = alignment;
    fontPath_ = FileUtils::shared().fullPathForFont(fontName);
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (fontPath_.empty() || (renderer && !renderer->canOpenFont(fontPath_, fontSize_))) {
        log("LabelTTF: cannot open font \"%s\" at size %g", fontName.c_str(), double(fontSize));
        return false;
    }
    return updateTexture();
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    updateTexture();
}

void LabelTTF::setFontSize(float size) {
    if (size == fontSize_)
        return;
    fontSize_ = size;
    updateTexture();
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
    Ptr<Texture> texture =
        renderer->renderText(text_, fontPath_, fontSize_, dimensions_, alignment_);
    if (!texture) {
        log("LabelTTF: cannot render \"%s\" in font \"%s\"", text_.c_str(), fontName_.c_str());
        setTexture(nullptr);
        return false;
    }
    setTexture(texture.get());
    return true;
}

}  // namespace engine
