// SPDX-License-Identifier: GPL-3.0-or-later
// What an SDL texture's engine::Texture::getHandle() points to: the SDL texture plus what is
// needed to make it again after the drawing surface was lost.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/base/Color.h"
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
    int width = 0;  // of the SDL texture, in pixels
    int height = 0;
    // The engine Texture's size when its pixels are denser than its units (text drawn at the
    // frame's scale); 0: width x height.
    int unitWidth = 0;
    int unitHeight = 0;
    float textScale = 1;                            // pixels per unit the text was drawn at
    bool opaque = false;                            // no alpha channel
    SDL_BlendMode blendMode = SDL_BLENDMODE_BLEND;  // as last set on the texture
    // The half-size level of a picture or text drawn at half size or less for a while: made
    // once, by the renderer's own filter, and then copied nearly 1:1 instead of scaled.
    SDL_Texture* half = nullptr;
    int halfWidth = 0;
    int halfHeight = 0;
    SDL_BlendMode halfBlendMode = SDL_BLENDMODE_BLEND;
    int smallDraws = 0;       // draws in a row at half size or less, until the level is made
    bool halfFailed = false;  // SDL could not make it: not tried again
    std::string path;         // pictures are loaded again from their file
    // Text textures are rendered again from these.
    std::string text;
    std::string fontPath;
    float fontSize = 0;
    Size dimensions;
    TextAlignment alignment = TextAlignment::Center;
    Color3B fill;     // white (tinted when drawn), unless outlined
    int outline = 0;  // pixels around the letters; 0: none
    Color3B outlineColour;
};

}  // namespace sdl
}  // namespace engine
