// Open TrueType fonts by file and size.
//
// SDL_ttf takes whole point sizes; a fractional size is opened at a multiple of it and a
// matching fraction of the default 72 DPI, so 25.5 becomes 51 points at 36 DPI.
#include "engine/render/sdl/FontCache.h"

#include <cmath>
#include <cstdio>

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
}

}  // namespace sdl
}  // namespace engine
