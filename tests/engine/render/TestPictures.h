// SPDX-License-Identifier: GPL-3.0-or-later
// Small pictures written by the tests themselves, so every pixel is known.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <functional>
#include <string>

#include "engine/base/Color.h"

namespace qtest {

using PixelColour = std::function<engine::Color4B(int x, int y)>;  // origin top-left

// Builds an RGBA surface by asking colourAt for every pixel, row by row from the top, and saves it
// as a PNG; a solid picture is the same walk with a constant answer. False means the surface could
// not be made or the file not saved.
inline bool writePicture(const std::string& path, int width, int height,
                         const PixelColour& colourAt) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return false;
    for (int y = 0; y < height; ++y) {
        // Rows start pitch bytes apart, which may be more than width * 4.
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const engine::Color4B c = colourAt(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    // The result is kept so that the surface is freed on failure too.
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

inline bool writeSolidPicture(const std::string& path, int width, int height,
                              const engine::Color4B& colour) {
    return writePicture(path, width, height, [&](int, int) { return colour; });
}

}  // namespace qtest
