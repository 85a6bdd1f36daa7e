// SPDX-License-Identifier: GPL-3.0-or-later
// The browser host: the same game on a canvas, one frame per tick of emscripten's main loop
// (the browser's animation frames). Input, the canvas fit, the launch and the frame step are
// the shared ones (hosts/common); this file keeps only the loop's shape and the page's calls.
// The page (pre.js) has mounted the writable directory from IndexedDB before main runs.
#include <emscripten.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/input/FocusManager.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameApp.h"
#include "game/app/GameIdentity.h"
#include "game/app/HostServices.h"
#include "game/app/Language.h"
#include "game/app/SceneManager.h"
#include "hosts/common/CanvasFit.h"
#include "hosts/common/EventInput.h"
#include "hosts/common/FocusInput.h"
#include "hosts/common/FrameStep.h"
#include "hosts/common/GameLaunch.h"
#include "hosts/web/Probe.h"
#include "hosts/web/ProgressFile.h"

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
// The page's choice of language (?lang=, the stored copy, the browser's) and the browser's
// own list, "code|tag,tag"; the page loaded that language's package.
EM_JS(void, quennet_page_languages, (char* out, int size), {
    var text = (Module["language"] || "") + "|" + (Module["browserLanguages"] || "");
    stringToUTF8(text, out, size);
});
// The browser's own voice (tablets and phones have natural ones): 1 when it has a voice of the
// language and took the text, 0 at once otherwise (no speechSynthesis, voices not loaded yet,
// none for the language), and the game plays its recording.
EM_JS(int, quennet_page_speak, (const char* text, const char* language), {
    if (!window.speechSynthesis || !window.SpeechSynthesisUtterance)
        return 0;
    var tag = UTF8ToString(language);
    var primary = tag.split("-")[0].toLowerCase();
    var voices = window.speechSynthesis.getVoices() || [];
    var exact = null;
    var near = null;
    for (var i = 0; i < voices.length; i++) {
        var lang = String(voices[i].lang || "").replace("_", "-");
        if (lang.toLowerCase() == tag.toLowerCase() && !exact)
            exact = voices[i];
        if (lang.split("-")[0].toLowerCase() == primary && !near)
            near = voices[i];
    }
    var voice = exact || near;
    if (!voice)
        return 0;
    var utterance = new SpeechSynthesisUtterance(UTF8ToString(text));
    utterance.voice = voice;
    utterance.lang = voice.lang;
    utterance.rate = 0.9;
    window.speechSynthesis.cancel();
    window.speechSynthesis.speak(utterance);
    if (Module["onSpeak"])
        Module["onSpeak"](utterance.text, voice.lang);
    return 1;
});
// Keeps the page's copy of a stored choice, read before the game's files are.
EM_JS(void, quennet_page_store_language, (const char* code), {
    try {
        window.localStorage.setItem("quennet-language", UTF8ToString(code));
    } catch (e) {
    }
});
// Another language's package into the game's files while it runs (page.js); the page answers
// through quennet_language_fetched. 0 when the page cannot fetch one.
EM_JS(int, quennet_page_fetch_language, (const char* code), {
    if (!Module["onFetchLanguage"])
        return 0;
    Module["onFetchLanguage"](UTF8ToString(code));
    return 1;
});
// The game's language now, for the page's own words.
EM_JS(void, quennet_page_language, (const char* code), {
    if (Module["onLanguage"])
        Module["onLanguage"](UTF8ToString(code));
});
// ?scan-groups=1: group scanning for this visit.
EM_JS(int, quennet_page_scan_groups, (),
      { return new URLSearchParams(window.location.search).get("scan-groups") == "1" ? 1 : 0; });
EM_JS(void, quennet_page_first_frame, (), {
    if (Module["onFirstFrame"])
        Module["onFirstFrame"]();
});
// The page's fit (page.js): the canvas's pixels, recomputed on every resize, turn, full-screen
// and density change. Writes width and height; returns the fit's generation (0: none yet).
EM_JS(int, quennet_page_fit, (int* pixels), {
    var fit = Module["fit"] ? Module["fit"]() : null;
    if (!fit)
        return 0;
    HEAP32[pixels >> 2] = fit.width;
    HEAP32[(pixels >> 2) + 1] = fit.height;
    return fit.generation;
});
EM_JS(void, quennet_page_renderer, (const char* kind), {
    if (Module["onRenderer"])
        Module["onRenderer"](UTF8ToString(kind));
});

// A level's files (hosts/web/packages.js): 1 when they are here; 0 when they are on their
// way, and quennet_level_files answers later.
EM_JS(int, quennet_page_level_files, (int level),
      { return Module["levelFiles"] ? Module["levelFiles"](level) : 1; });

EM_JS(void, quennet_page_close_gate, (), {
    if (Module["onCloseGate"])
        Module["onCloseGate"]();
});

void chooseLanguage() {
    char answer[512] = {};
    quennet_page_languages(answer, int(sizeof answer));
    const std::string text = answer;
    const size_t bar = text.find('|');
    std::vector<std::string> locales;
    const std::string list = bar == std::string::npos ? std::string() : text.substr(bar + 1);
    for (size_t start = 0; start < list.size();) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            locales.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    Language::shared().choose(text.substr(0, bar), locales);
    Language::setStoreListener(
        [](const std::string& code) { quennet_page_store_language(code.c_str()); });
}

// The page's grown-up gate was passed for the title's grown-ups button.
extern "C" EMSCRIPTEN_KEEPALIVE void quennet_open_settings() {
    SceneManager::goSettings();
}

namespace {

// While the page's gate is open no key or controller button reaches the game; B or Back
// close it, and so does the switch once the scan went a whole lap since it opened.
bool gateOpen = false;
unsigned long gateOpenedAtStep = 0;

bool switchClosesGate() {
    const engine::FocusManager& focus = engine::FocusManager::shared();
    if (!focus.isScanning())
        return false;
    const int lap = focus.getScanLapLength() > 0 ? focus.getScanLapLength() : 1;
    return focus.getScanStepCount() - gateOpenedAtStep >= (unsigned long)lap;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void quennet_set_gate_open(int open) {
    gateOpen = open != 0;
    if (gateOpen)
        gateOpenedAtStep = engine::FocusManager::shared().getScanStepCount();
}

// The page's keys at its open gate: 1 when the switch (Space or Enter let go) closes it now.
extern "C" EMSCRIPTEN_KEEPALIVE int quennet_gate_switch() {
    return gateOpen && switchClosesGate() ? 1 : 0;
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
constexpr size_t kMostSettingsBytes = 4 * 1024 * 1024;  // as the store itself reads

struct WebGame {
    std::unique_ptr<engine::Renderer> renderer;
    int fitGeneration = 0;
    bool stopped = false;  // another tab plays now: no frames, no input, no writes
    std::unique_ptr<GameApp> app;
    CanvasFit fit;
    std::unique_ptr<EventInput> input;
    FocusInput keys;  // a page cannot quit: Escape on the title screen does nothing here
    FrameStep frame;
    double lastSeconds = 0;
    bool firstFrameShown = false;
};

WebGame* theGame = nullptr;  // lives as long as the page

// The canvas's pixels are the window's units (no SDL density): mouse and fingers arrive in
// them, the frame is drawn at them, and the world keeps the logical size.
void applyFit(WebGame& game) {
    int size[2] = {0, 0};
    const int generation = quennet_page_fit(size);
    SDL_Window* window = SDL_GetWindowFromID(game.renderer->getWindowId());
    if (!window || generation == 0 || size[0] <= 0 || size[1] <= 0)
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (generation == game.fitGeneration && w == size[0] && h == size[1])
        return;
    game.fitGeneration = generation;
    SDL_SetWindowSize(window, size[0], size[1]);
    // A frame larger than a texture can be is drawn smaller and shown scaled.
    int frameWidth = size[0], frameHeight = size[1];
    const int most = game.renderer->getMaxTextureSize();
    if (most > 0 && (frameWidth > most || frameHeight > most)) {
        const double k = double(most) / double(std::max(frameWidth, frameHeight));
        frameWidth = std::max(1, int(frameWidth * k));
        frameHeight = std::max(1, int(frameHeight * k));
    }
    game.renderer->setFramePixels(frameWidth, frameHeight);
    const engine::Size pixels{float(size[0]), float(size[1])};
    game.fit.setWindowSize(pixels, pixels);
    engine::Director::getInstance()->markFrameDirty();  // a new size clears the canvas
}

void deliverLevelFiles();

void tick() {
    WebGame& game = *theGame;
    if (game.stopped)
        return;
    applyFit(game);
    deliverLevelFiles();
    // Input ---------------------------------------------
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (gateOpen && (event.type == SDL_CONTROLLERBUTTONDOWN ||
                         event.type == SDL_CONTROLLERBUTTONUP || event.type == SDL_KEYDOWN ||
                         event.type == SDL_KEYUP || event.type == SDL_CONTROLLERAXISMOTION)) {
            const bool back = event.type == SDL_CONTROLLERBUTTONDOWN &&
                              (event.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                               event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK);
            if (back || (event.type == SDL_CONTROLLERBUTTONUP && switchClosesGate()))
                quennet_page_close_gate();
            continue;
        }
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
// A level's files are fetched when first needed; their answers reach the game between
// frames (at the start of the next tick), as input does.
class WebHost : public HostServices {
  public:
    void prepareLevel(int level, std::function<void(bool ready)> ready) override {
        if (quennet_page_level_files(level) == 1) {
            ready(true);
            return;
        }
        waiting_.push_back({level, std::move(ready)});
    }
    void levelFilesArrived(int level, bool ok) { arrived_.push_back({level, ok}); }
    // The answers that came since the last frame.
    void deliverLevelFiles() {
        std::vector<std::pair<int, bool>> arrived;
        arrived.swap(arrived_);
        for (const auto& [level, ok] : arrived) {
            std::vector<Waiting> answered;
            for (auto it = waiting_.begin(); it != waiting_.end();) {
                if (it->level == level) {
                    answered.push_back(std::move(*it));
                    it = waiting_.erase(it);
                } else {
                    ++it;
                }
            }
            for (Waiting& w : answered) w.ready(ok);
        }
    }
    void share(ShareTarget target) override {
        quennet_page_share(target == ShareTarget::Facebook ? "sharefacebook" : "Sharetwitter");
    }
    void openSettings() override { quennet_page_share("openSettings"); }
    bool speak(const std::string& text, const std::string& language) override {
        return quennet_page_speak(text.c_str(), language.c_str()) != 0;
    }
    // One fetch waits at a time: a later request (Done tapped again) replaces the earlier.
    void fetchLanguage(const std::string& code, LanguageReady ready) override {
        pendingCode_ = code;
        pendingReady_ = std::move(ready);
        if (!quennet_page_fetch_language(code.c_str()))
            languageFetched(code, true);  // a page without a loader: the files may be there
    }
    void languageFetched(const std::string& code, bool ready) {
        if (!pendingReady_ || code != pendingCode_)
            return;
        LanguageReady done = std::move(pendingReady_);
        pendingReady_ = nullptr;
        pendingCode_.clear();
        done(ready);
        quennet_page_language(Language::shared().getCode().c_str());
    }

  private:
    struct Waiting {
        int level;
        std::function<void(bool)> ready;
    };
    std::vector<Waiting> waiting_;
    std::vector<std::pair<int, bool>> arrived_;
    std::string pendingCode_;
    LanguageReady pendingReady_;
};

WebHost theHost;

void deliverLevelFiles() {
    theHost.deliverLevelFiles();
}

}  // namespace

// The page's answer to quennet_page_fetch_language: 1 when the language's files are there.
extern "C" EMSCRIPTEN_KEEPALIVE void quennet_language_fetched(const char* code, int ready) {
    theHost.languageFetched(code ? code : "", ready != 0);
}

// The page's calls: another tab takes over (the game goes to the background for good, which
// pauses its sound and stores its settings), and stars another tab stored, merged in.
extern "C" EMSCRIPTEN_KEEPALIVE void quennet_stop() {
    if (!theGame || theGame->stopped)
        return;
    theGame->input->enterBackground(*theGame->app);
    theGame->stopped = true;
}

// packages.js: a level's files have come (ok 1) or could not be had (ok 0).
extern "C" EMSCRIPTEN_KEEPALIVE void quennet_level_files(int level, int ok) {
    theHost.levelFilesArrived(level, ok != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE int quennet_merge_stars(const char* theirs) {
    return ProgressFile::raiseStars("/data/Data.db", theirs ? theirs : "");
}

// Settings another tab stored, taken in key by key: those this tab changed since `base` (the
// file as this tab last read or stored it) stay ours. 1 when taken in.
extern "C" EMSCRIPTEN_KEEPALIVE int quennet_merge_settings(const char* theirs, const char* base) {
    std::string their, before;
    if (!theirs || engine::FileUtils::readRegularFile(theirs, kMostSettingsBytes, their) !=
                       engine::FileUtils::ReadStatus::Read)
        return 0;
    if (base && engine::FileUtils::readRegularFile(base, kMostSettingsBytes, before) !=
                    engine::FileUtils::ReadStatus::Read)
        before.clear();
    return engine::UserDefault::shared().mergeFrom(their, before) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int quennet_star_total() {
    return ProgressFile::starTotal("/data/Data.db");
}

int main() {
    // Init ------------------------------------------------
    GameIdentity::use();
    engine::FileUtils::shared().setSearchPaths({"/assets/"});
    engine::FileUtils::shared().setWritablePath("/data/");
    engine::UserDefault::shared().reload();
    chooseLanguage();
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return 1;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // the browser's gamepads; none is fine
    engine::WindowOptions window;
    window.width = int(kLogicalSize.width);
    window.height = int(kLogicalSize.height);
    // WebGL where the browser has it, else SDL's software renderer (the page caps its size).
    window.renderer = engine::RendererChoice::Gpu;
    window.highDensity = false;
    window.resizable = false;
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createWindow(window);
    if (!renderer)
        return 1;
    SDL_RendererInfo info;
    SDL_Renderer* sdlRenderer = SDL_GetRenderer(SDL_GetWindowFromID(renderer->getWindowId()));
    const bool software = !sdlRenderer || SDL_GetRendererInfo(sdlRenderer, &info) != 0 ||
                          (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    quennet_page_renderer(software ? "software" : "webgl");
    engine::AudioEngine::shared().openBackend(&engine::SdlAudioBackend::open);
    HostServices::set(&theHost);

    theGame = new WebGame();
    theGame->renderer = std::move(renderer);
    theGame->fit.setLogicalSize(kLogicalSize);
    theGame->fit.setWindowSize(kLogicalSize, kLogicalSize);
    applyFit(*theGame);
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
