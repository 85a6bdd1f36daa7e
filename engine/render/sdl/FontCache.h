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

  private:
    std::unordered_map<std::string, TTF_Font*> fonts_;
};

}  // namespace sdl
}  // namespace engine
