// The browser host: the same game on a canvas, one frame per tick of emscripten's main loop
// (the browser's animation frames). Input, the canvas fit, the launch and the frame step are
// the shared ones (hosts/common); this file keeps only the loop's shape and the page's calls.
// The page (pre.js) has mounted the writable directory from IndexedDB before main runs.
#include <emscripten.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/FocusManager.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameApp.h"
#include "game/app/HostServices.h"
#include "game/app/SceneManager.h"
#include "hosts/common/CanvasFit.h"
#include "hosts/common/EventInput.h"
#include "hosts/common/FocusInput.h"
#include "hosts/common/FrameStep.h"
#include "hosts/common/GameLaunch.h"
#include "hosts/web/Probe.h"

// The page's side of the bridge (pre.js): the share gate and the first-frame signal.
EM_JS(void, quennet_page_share, (const char* method), {
    if (Module["onShareRequest"])
        Module["onShareRequest"](UTF8ToString(method));
});
// One-switch play from the page's address, over the grown-up settings: ?scan=1, and
// &scan-interval=MS (200 to 60000); -1 when the address does not ask for scanning, else the
// milliseconds, 0 when it gives none (the settings' interval).
EM_JS(int, quennet_page_scan_interval, (), {
    var query = new URLSearchParams(window.location.search);
    if (query.get("scan") != "1")  // (not !==: the formatter splits it)
        return -1;
    var ms = parseInt(query.get("scan-interval") || "0", 10);
    return ms >= 200 && ms <= 60000 ? ms : 0;
});
// ?scan-groups=1: group scanning for this visit.
EM_JS(int, quennet_page_scan_groups, (),
      { return new URLSearchParams(window.location.search).get("scan-groups") == "1" ? 1 : 0; });
EM_JS(void, quennet_page_first_frame, (), {
    if (Module["onFirstFrame"])
        Module["onFirstFrame"]();
});

// The page's grown-up gate was passed for the title's grown-ups button.
extern "C" EMSCRIPTEN_KEEPALIVE void quennet_open_settings() {
    SceneManager::goSettings();
}

// For the page's tests and figures (Module.probe in pre.js).
extern "C" EMSCRIPTEN_KEEPALIVE const char* quennet_probe(const char* question) {
    static std::string answer;
    answer = Probe::answer(question ? question : "");
    return answer.c_str();
}

namespace {

// What the director's frames cost, for the figures (quennet_frame_cost).
double frameMilliseconds = 0;
int framesMeasured = 0;

}  // namespace

// Mean wall time of one director frame in ms since the last call that passed `reset`.
extern "C" EMSCRIPTEN_KEEPALIVE double quennet_frame_cost(int reset) {
    const double mean = framesMeasured > 0 ? frameMilliseconds / framesMeasured : 0;
    if (reset) {
        frameMilliseconds = 0;
        framesMeasured = 0;
    }
    return mean;
}

namespace {

// The screens are built once for the desktop's default size; the page scales the canvas.
const engine::Size kLogicalSize(1024, 768);

struct WebGame {
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<GameApp> app;
    CanvasFit fit;
    std::unique_ptr<EventInput> input;
    FocusInput keys;  // a page cannot quit: Escape on the title screen does nothing here
    FrameStep frame;
    double lastSeconds = 0;
    bool firstFrameShown = false;
};

WebGame* theGame = nullptr;  // lives as long as the page

void tick() {
    WebGame& game = *theGame;
    // Input ---------------------------------------------
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (game.keys.handle(event) == InputResult::NotMine)
            game.input->handle(event, *game.app);
    }

    // Update (and Draw, inside the director's frame) ------
    const double now = emscripten_get_now() / 1000.0;
    const double dt = now - game.lastSeconds;
    game.lastSeconds = now;
    if (game.input->isInBackground())
        return;
    const double started = emscripten_get_now();
    game.frame.run(dt);
    frameMilliseconds += emscripten_get_now() - started;
    ++framesMeasured;
    if (!game.firstFrameShown) {
        game.firstFrameShown = true;
        quennet_page_first_frame();
    }
}

// No ads in the browser; the page asks a grown-up before it shares or opens the settings.
class WebHost : public HostServices {
  public:
    void share(ShareTarget target) override {
        quennet_page_share(target == ShareTarget::Facebook ? "sharefacebook" : "Sharetwitter");
    }
    void openSettings() override { quennet_page_share("openSettings"); }
};

WebHost theHost;

}  // namespace

int main() {
    // Init ------------------------------------------------
    engine::FileUtils::shared().setSearchPaths({"/assets/"});
    engine::FileUtils::shared().setWritablePath("/data/");
    engine::UserDefault::shared().reload();
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return 1;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // the browser's gamepads; none is fine
    engine::WindowOptions window;
    window.width = int(kLogicalSize.width);
    window.height = int(kLogicalSize.height);
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createWindow(window);
    if (!renderer)
        return 1;
    engine::AudioEngine::shared().openDefaultBackend();
    HostServices::set(&theHost);

    theGame = new WebGame();
    theGame->renderer = std::move(renderer);
    // The canvas keeps the logical size in pixels and the page scales it with CSS; SDL maps
    // input through that scale, so the fit here is one to one.
    theGame->fit.setLogicalSize(kLogicalSize);
    theGame->fit.setWindowSize(kLogicalSize, kLogicalSize);
    theGame->input = std::make_unique<EventInput>(theGame->fit);
    theGame->keys.setCanQuit(false);
    theGame->app = launchGame(theGame->renderer.get(), kLogicalSize);
    engine::FocusManager& focus = engine::FocusManager::shared();
    const int scanMs = quennet_page_scan_interval();
    if (scanMs > 0)
        focus.setScanInterval(float(scanMs) / 1000.0f);
    if (quennet_page_scan_groups())
        focus.setScanGroups(true);
    if (scanMs >= 0 && !focus.isScanning())
        focus.setScanning(true);
    theGame->lastSeconds = emscripten_get_now() / 1000.0;

    // Main loop: the browser calls tick once per animation frame; main returns at once.
    emscripten_set_main_loop(tick, 0, 0);
    return 0;
}
