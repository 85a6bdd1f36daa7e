// SPDX-License-Identifier: GPL-3.0-or-later
// Which SDL renderer draws into the window, and opening it.
//
// Auto picks SDL's software renderer presenting through the window surface (no GL context at
// all) where the accelerated one would only be a software rasteriser anyway: when there is
// no GPU render node, without trying, and when the accelerated renderer's GL driver turns out
// to be llvmpipe, softpipe or SwiftShader, after trying once; that finding is remembered in
// a small file so later starts skip the GL context. A real GPU keeps the accelerated
// renderer with vsync. The choice is logged once.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/render/Renderer.h"

namespace engine::sdl {

class RendererPicker {
  public:
    enum class Plan { Software, Gpu, GpuUnlessSoftwareRasteriser };

    // What to try for the choice asked for, given what is known before opening anything.
    static Plan plan(RendererChoice asked, bool hasRenderNode, bool rememberedSoftware);
    // Whether `folder` holds a GPU render node (renderD*).
    static bool hasRenderNode(const std::string& folder);
    // Whether a GL renderer string names a software rasteriser.
    static bool isSoftwareRasteriser(const std::string& glRenderer);
    static bool remembersSoftware(const std::string& memoryPath);

    // Opens the window (with `flags`) and its renderer; false (logged) when neither opens.
    static bool open(const WindowOptions& options, Uint32 flags, int width, int height,
                     SDL_Window*& window, SDL_Renderer*& renderer);
};

}  // namespace engine::sdl
