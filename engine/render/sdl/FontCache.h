// SPDX-License-Identifier: GPL-3.0-or-later
// Open TrueType fonts by file and size, shared by every label of a renderer.
#pragma once

#include <SDL_ttf.h>

#include <string>
#include <unordered_map>

namespace engine {
namespace sdl {

class FontCache {
  public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null when the file cannot be opened at that size; failures are remembered too.
    TTF_Font* get(const std::string& path, float size);
    void clear();

    // Sets the script and direction the text is shaped in (Arabic right to left and joined,
    // Devanagari with its conjuncts, Han); a font never given a script keeps SDL_ttf's
    // defaults, so Latin text is drawn as it always was.
    void prepareFor(TTF_Font* font, const std::string& text);
    // The text as handed to SDL_ttf after prepareFor: in right-to-left text, each number's
    // digits reversed, so that shaping the whole line right to left (SDL_ttf has no
    // bidirectional pass) shows them in their own left-to-right order ("1.5", not "5.1").
    std::string orderFor(TTF_Font* font, const std::string& text) const;
    // Characters of text that the font has no glyph for (spaces and joiners aside).
    static int countMissingGlyphs(TTF_Font* font, const std::string& text);

  private:
    std::unordered_map<std::string, TTF_Font*> fonts_;
    std::unordered_map<TTF_Font*, const char*> scripts_;  // fonts given a script, and which
};

}  // namespace sdl
}  // namespace engine
