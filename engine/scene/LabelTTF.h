// SPDX-License-Identifier: GPL-3.0-or-later
// Text drawn with a TrueType font. The text is rendered once into a texture and kept until
// the text, font or size changes; the colour is applied as a tint when drawing.
// create() returns null (one log line) when the font cannot be opened.
#pragma once

#include <string>

#include "engine/render/TextAlignment.h"
#include "engine/scene/Sprite.h"

namespace engine {

class LabelTTF : public Sprite {
  public:
    // fontName: a file name ("SWEETASCANDY.TTF") or a name without extension
    // ("AmericanTypewriter-Bold") resolved to a .ttf/.otf file. Fractional sizes work (25.5).
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    // With dimensions the text wraps inside the box and is aligned in it; (0,0) means no box.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlignment alignment);
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextAlignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    const std::string& getFontName() const { return fontName_; }
    // False (the font kept, one log line) when the font cannot be opened.
    bool setFontName(const std::string& fontName);
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setAlignment(TextAlignment alignment);

    // Keeps every text inside box (the label's own units): one too wide is drawn smaller, down
    // to minFontSize, then on two lines at the largest size where they fit. Applied again to
    // each new text; a text that fits is drawn as it always was, at the label's own size.
    void setFitBox(const Size& box, float minFontSize);
    // Whether the text as drawn lies inside the fit box (always, without one).
    bool fitsBox() const;

    // Draws an outline `width` units wide in `colour` round the letters, as lettering on art
    // is drawn, the label's colour filling them; 0 takes it away. The label's size grows by
    // the outline on each side (a fit box makes room for it). Where the renderer draws no
    // outlines the text is drawn plain.
    void setOutline(float width, const Color3B& colour);
    float getOutline() const { return outline_; }
    const Color3B& getOutlineColour() const { return outlineColour_; }
    void setColor(const Color3B& color) override;
    // The text as drawn: the label's text, or it broken onto two lines by the fit box.
    const std::string& getDrawnString() const { return drawnText_; }

  protected:
    // An outlined texture has its colours in it.
    Color3B getDrawnTint() const override;

  private:
    bool updateTexture();
    void fit();

    std::string text_;
    std::string drawnText_;
    std::string fontName_;
    std::string fontPath_;
    float fontSize_ = 12;
    Size dimensions_;
    TextAlignment alignment_ = TextAlignment::Center;
    Size fitBox_;            // (0,0): no fitting
    float fitFontSize_ = 0;  // the size asked for, before fitting
    float minFontSize_ = 0;
    float outline_ = 0;
    Color3B outlineColour_;
    bool colouredTexture_ = false;  // the texture was drawn with its colours
};

}  // namespace engine
