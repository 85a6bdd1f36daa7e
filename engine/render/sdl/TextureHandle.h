// What an SDL texture's engine::Texture::getHandle() points to: the SDL texture plus what is
// needed to make it again after the drawing surface was lost.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/TextAlignment.h"

namespace engine {
namespace sdl {

class Renderer;

enum class TextureKind { Picture, Text, Target };

struct TextureHandle {
    SDL_Texture* texture = nullptr;
    Renderer* owner = nullptr;  // null once the renderer is gone (its textures went with it)
    size_t index = 0;           // slot in the owner's list of live textures
    TextureKind kind = TextureKind::Picture;
    int width = 0;
    int height = 0;
    bool opaque = false;                            // no alpha channel
    SDL_BlendMode blendMode = SDL_BLENDMODE_BLEND;  // as last set on the texture
    std::string path;                               // pictures are loaded again from their file
    // Text textures are rendered again from these.
    std::string text;
    std::string fontPath;
    float fontSize = 0;
    Size dimensions;
    TextAlignment alignment = TextAlignment::Center;
};

}  // namespace sdl
}  // namespace engine
