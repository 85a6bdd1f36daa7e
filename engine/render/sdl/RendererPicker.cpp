// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the window's renderer: software where a GPU renderer would be software anyway.
#include "engine/render/sdl/RendererPicker.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine::sdl {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
// This exact text is both written and compared whole, newline included, so changing it makes files
// written earlier count as not remembered.
const char* const kRemembered = "software\n";

std::string lowerCase(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The GL driver's name of the renderer's context, "" when it is no GL renderer.
std::string glRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Comparing six characters accepts SDL's "opengl" as well as "opengles2"; any other backend
    // yields "".
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return "";
    using GetString = const unsigned char* (*)(unsigned);
    // The lookup needs a current GL context, so this runs while the renderer just created is still
    // alive.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    // Building a std::string from a null pointer is undefined, hence the "" fallback.
    return name ? reinterpret_cast<const char*>(name) : "";
}

SDL_Window* makeWindow(const WindowOptions& options, Uint32 flags, int width, int height) {
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window)
        log("Renderer: cannot open a window: %s", SDL_GetError());
    return window;
}

// SDL's software renderer drawing into the window surface. Without the hint SDL would
// present that surface through a GL texture of its own, GL context and all.
SDL_Renderer* makeSoftware(SDL_Window* window) {
    // The hint has to be set before the renderer is created, because creating it is what obtains
    // the window surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

SDL_Renderer* makeGpu(SDL_Window* window) {
    return SDL_CreateRenderer(
        window, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

// Only Auto looks at the two flags: with a render node and nothing remembered it gives
// GpuUnlessSoftwareRasteriser, otherwise Software. An explicit Gpu is tried even without a node.
RendererPicker::Plan RendererPicker::plan(RendererChoice asked, bool hasRenderNode,
                                          bool rememberedSoftware) {
    switch (asked) {
        case RendererChoice::Software:
            return Plan::Software;
        case RendererChoice::Gpu:
            return Plan::Gpu;
        case RendererChoice::Auto:
            break;
    }
    if (!hasRenderNode || rememberedSoftware)
        return Plan::Software;
    return Plan::GpuUnlessSoftwareRasteriser;
}

// A folder that cannot be opened counts as having no node. An entry such as "renderD128" matches
// on its first seven characters, while "card0" does not.
bool RendererPicker::hasRenderNode(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, "renderD", 7) == 0) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Matches anywhere in the name, since drivers add details around it. The listed words must stay
// lower case because the name is lowered first. An empty name gives false, so a renderer without a
// GL name is kept.
bool RendererPicker::isSoftwareRasteriser(const std::string& glRenderer) {
    const std::string name = lowerCase(glRenderer);
    for (const char* software : {"llvmpipe", "softpipe", "swiftshader"}) {
        if (name.find(software) != std::string::npos)
            return true;
    }
    return false;
}

// An empty path turns remembering off, and a failed read or different content means not
// remembered.
bool RendererPicker::remembersSoftware(const std::string& memoryPath) {
    if (memoryPath.empty())
        return false;
    std::string content;
    return FileUtils::readRegularFile(memoryPath, 64, content) == FileUtils::ReadStatus::Read &&
           content == kRemembered;
}

// Plans first, opens the window, tries the GPU if planned, and falls back to software. On success
// the caller receives both pointers; on failure the window is null.
bool RendererPicker::open(const WindowOptions& options, Uint32 flags, int width, int height,
                          SDL_Window*& window, SDL_Renderer*& renderer) {
    const bool node = hasRenderNode(options.renderNodeFolder);
    const bool remembered =
        options.renderer == RendererChoice::Auto && remembersSoftware(options.rendererMemoryPath);
    Plan chosen = plan(options.renderer, node, remembered);
    // Logged only when software ends up drawing; the GPU fallbacks below replace it. The node is
    // tested before the memory, so with both true the missing node is reported.
    const char* why = options.renderer == RendererChoice::Software ? "asked for"
                      : !node                                      ? "no GPU render node"
                      : remembered ? "the GPU's driver was a software rasteriser before"
                                   : "";
    window = makeWindow(options, flags, width, height);
    if (!window)
        return false;
    renderer = nullptr;
    if (chosen != Plan::Software) {
        renderer = makeGpu(window);
        const std::string gl = renderer ? glRendererOf(renderer) : "";
        if (!renderer) {
            // glRendererOf was not called for a null renderer, so SDL_GetError still describes the
            // failed creation.
            log("Renderer: no GPU renderer (%s); drawing in software", SDL_GetError());
            chosen = Plan::Software;
            why = "the GPU renderer failed";
        } else if (chosen == Plan::GpuUnlessSoftwareRasteriser && isSoftwareRasteriser(gl)) {
            // The GL context and window go: a window made for GL keeps its GL surface.
            SDL_DestroyRenderer(renderer);
            // The renderer is destroyed before the window it draws into.
            SDL_DestroyWindow(window);
            renderer = nullptr;
            window = makeWindow(options, flags, width, height);
            if (!window)
                return false;
            // Sends control to the software block below, which now draws into the new window.
            chosen = Plan::Software;
            why = "the GPU's driver is a software rasteriser";
            // A failed write is only logged: this run continues in software, and the next Auto
            // start tries the GPU again.
            if (!options.rendererMemoryPath.empty() &&
                !FileUtils::replaceFileDurably(options.rendererMemoryPath, kRemembered))
                log("Renderer: cannot remember the choice in %s",
                    options.rendererMemoryPath.c_str());
        } else {
            log("Renderer: gpu (%s)", gl.empty() ? "accelerated" : gl.c_str());
        }
    }
    if (chosen == Plan::Software) {
        renderer = makeSoftware(window);
        if (renderer)
            log("Renderer: software (%s)", why);
    }
    // A failed GPU attempt has already switched to Software, so a null renderer here means the
    // software one failed too.
    if (!renderer) {
        log("Renderer: cannot draw into the window: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

}  // namespace engine::sdl
