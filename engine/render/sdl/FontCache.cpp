// SPDX-License-Identifier: GPL-3.0-or-later
// Open TrueType fonts by file and size.
//
// SDL_ttf takes whole point sizes; a fractional size is opened at a multiple of it and a
// matching fraction of the default 72 DPI, so 25.5 becomes 51 points at 36 DPI.
#include "engine/render/sdl/FontCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {
namespace sdl {

namespace {

constexpr unsigned kDefaultDpi = 72;

TTF_Font* openFont(const std::string& path, float size) {
    if (path.empty() || !(size > 0) || size > 4096)
        return nullptr;
    if (size == std::floor(size))
        return TTF_OpenFont(path.c_str(), int(size));
    const float doubled = size * 2;
    if (doubled == std::floor(doubled)) {
        return TTF_OpenFontDPI(path.c_str(), int(doubled), kDefaultDpi / 2, kDefaultDpi / 2);
    }
    // Any other fraction: points at 1 DPI, good to 1/72 of a pixel.
    return TTF_OpenFontDPI(path.c_str(), int(std::lround(size * kDefaultDpi)), 1, 1);
}

// The next code point of UTF-8 text at i (advanced past it); U+FFFD for a broken sequence.
uint32_t nextCodePoint(const std::string& text, size_t& i) {
    const auto lead = uint8_t(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra = (lead & 0xE0) == 0xC0   ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    if (extra < 0)
        return 0xFFFD;
    uint32_t cp = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (i >= text.size() || (uint8_t(text[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (uint8_t(text[i++]) & 0x3F);
    }
    return cp;
}

struct ScriptRange {
    uint32_t first, last;
    const char* script;
    TTF_Direction direction;
};

const ScriptRange kScripts[] = {
    {0x0600, 0x06FF, "Arab", TTF_DIRECTION_RTL}, {0x0750, 0x077F, "Arab", TTF_DIRECTION_RTL},
    {0xFB50, 0xFDFF, "Arab", TTF_DIRECTION_RTL}, {0xFE70, 0xFEFF, "Arab", TTF_DIRECTION_RTL},
    {0x0900, 0x097F, "Deva", TTF_DIRECTION_LTR}, {0x3000, 0x303F, "Hani", TTF_DIRECTION_LTR},
    {0x3400, 0x4DBF, "Hani", TTF_DIRECTION_LTR}, {0x4E00, 0x9FFF, "Hani", TTF_DIRECTION_LTR},
    {0xFF00, 0xFFEF, "Hani", TTF_DIRECTION_LTR},
};

const ScriptRange* scriptOf(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = nextCodePoint(text, i);
        for (const ScriptRange& range : kScripts) {
            if (cp >= range.first && cp <= range.last)
                return &range;
        }
    }
    return nullptr;
}

}  // namespace

FontCache::FontCache() {
    if (!TTF_WasInit())
        TTF_Init();
}

FontCache::~FontCache() {
    clear();
}

TTF_Font* FontCache::get(const std::string& path, float size) {
    char sizeText[32];
    std::snprintf(sizeText, sizeof sizeText, "|%g", double(size));
    const std::string key = path + sizeText;
    auto found = fonts_.find(key);
    if (found != fonts_.end())
        return found->second;
    TTF_Font* font = TTF_WasInit() ? openFont(path, size) : nullptr;
    fonts_.emplace(key, font);
    return font;
}

void FontCache::clear() {
    for (auto& entry : fonts_) {
        if (entry.second)
            TTF_CloseFont(entry.second);
    }
    fonts_.clear();
    scripts_.clear();
}

void FontCache::prepareFor(TTF_Font* font, const std::string& text) {
    if (!font)
        return;
    const ScriptRange* range = scriptOf(text);
    auto given = scripts_.find(font);
    if (!range && given == scripts_.end())
        return;  // never shaped as anything else: SDL_ttf's defaults, as always
    const char* script = range ? range->script : "Zyyy";
    if (given != scripts_.end() && std::strcmp(given->second, script) == 0)
        return;
    // Without HarfBuzz in SDL_ttf these fail; the text is then drawn unshaped.
    TTF_SetFontDirection(font, range ? range->direction : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, script);
    scripts_[font] = script;
}

std::string FontCache::orderFor(TTF_Font* font, const std::string& text) const {
    auto given = scripts_.find(font);
    if (given == scripts_.end() || std::strcmp(given->second, "Arab") != 0)
        return text;
    std::string out = text;
    // A number: ASCII digits with the marks inside it ("1.5", "3/10"), never ending in one.
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t i = 0; i < out.size();) {
        if (!isDigit(out[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < out.size() &&
               (isDigit(out[end]) ||
                ((out[end] == '.' || out[end] == ',' || out[end] == '/' || out[end] == ':') &&
                 end + 1 < out.size() && isDigit(out[end + 1]))))
            ++end;
        std::reverse(out.begin() + long(i), out.begin() + long(end));
        i = end;
    }
    return out;
}

int FontCache::countMissingGlyphs(TTF_Font* font, const std::string& text) {
    if (!font)
        return int(text.size());
    int missing = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = nextCodePoint(text, i);
        // Spaces, joiners and marks of direction need no glyph of their own.
        if (cp <= 0x20 || cp == 0xA0 || (cp >= 0x200B && cp <= 0x200F))
            continue;
        if (cp == 0xFFFD || !TTF_GlyphIsProvided32(font, cp))
            ++missing;
    }
    return missing;
}

}  // namespace sdl
}  // namespace engine
