// Desktop keys and the shared input.
#include "hosts/desktop/WindowHost.h"

#include <ctime>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"

namespace {

std::string screenshotPath() {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return engine::FileUtils::shared().getWritablePath() + "quennet-" + stamp + ".png";
}

}  // namespace

WindowHost::WindowHost(engine::Renderer* renderer) : renderer_(renderer) {
    // Until an event names the window, take the picture to fill it one to one.
    const engine::Size out = renderer_->getOutputSize();
    fit_.setLogicalSize(out);
    fit_.setWindowSize(out, out);
}

bool WindowHost::handle(const SDL_Event& event, GameApp& app) {
    if (event.type == SDL_KEYDOWN) {
        if (event.key.keysym.sym == SDLK_ESCAPE)
            return false;
        if (event.key.keysym.sym == SDLK_F12 && !event.key.repeat)
            saveScreenshot();
        return true;
    }
    switch (event.type) {
        case SDL_WINDOWEVENT:
            syncWindowSize(event.window.windowID);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            syncWindowSize(event.button.windowID);
            break;
        case SDL_MOUSEMOTION:
            syncWindowSize(event.motion.windowID);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            syncWindowSize(event.tfinger.windowID);
            break;
        default:
            break;
    }
    return input_.handle(event, app) != InputResult::Quit;
}

// Window points to drawing pixels: they differ on high-density displays.
void WindowHost::syncWindowSize(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    int w = 0, h = 0;
    if (window)
        SDL_GetWindowSize(window, &w, &h);
    if (w > 0 && h > 0)
        fit_.setWindowSize(engine::Size(float(w), float(h)), renderer_->getOutputSize());
}

void WindowHost::saveScreenshot() {
    const std::string path = screenshotPath();
    if (renderer_->saveFramePng(path))
        engine::log("Screenshot saved to %s", path.c_str());
    else
        engine::log("Screenshot could not be written to %s", path.c_str());
}
