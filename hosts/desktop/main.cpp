// The desktop host: an SDL window of a fixed size (the screens compute their layout once, when
// they are built), mouse and touch as touches, minimise/restore as background/foreground.
// --headless runs the same game on an off-screen surface for a number of frames, no display.
// The game starts as on the phone: view size -> GameApp -> launch.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameApp.h"
#include "game/app/HostBridge.h"
#include "hosts/desktop/Autoplay.h"

namespace {

constexpr int kMouseTouchId = 0;
constexpr int kFirstFingerId = 1;  // fingers after the mouse's id
constexpr double kFixedStep = 1.0 / 60;
// A frame after a stall (the window dragged, a debugger) advances the game by no more than this.
constexpr double kLongestFrame = 0.25;

struct Options {
    int width = 1024;
    int height = 768;
    bool fullscreen = false;
    bool headless = false;
    int frames = 60;
    std::string screenshot;
    std::string dataDir;
    std::string assets;
    bool seeded = false;
    uint32_t seed = 0;
    bool autoplay = false;
    int rounds = 0;  // with autoplay: stop after this many finished rounds (0: no limit)
};

void printUsage(FILE* out) {
    std::fprintf(out,
                 "usage: quennet [--size WxH] [--fullscreen] [--data-dir DIR] [--assets DIR]\n"
                 "               [--seed N] [--headless [--frames N] [--screenshot FILE]]\n"
                 "               [--autoplay [--rounds N]]\n"
                 "  --autoplay plays rounds by itself, at a child's pace (demos, soak runs).\n"
                 "  Escape or closing the window quits; F12 saves a screenshot to the data dir.\n");
}

bool parseUnsigned(const char* text, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text, &end, 10);
    return end != text && *end == '\0' && text[0] != '-';
}

// false (with a message) on anything it does not understand.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        unsigned long number = 0;
        if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--rounds" && hasValue) {
            if (!parseUnsigned(argv[++i], number) || number > 1'000'000) {
                std::fprintf(stderr, "quennet: --rounds wants a whole number\n");
                return false;
            }
            options.rounds = int(number);
        } else if (arg == "--size" && hasValue) {
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(argv[++i], "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 ||
                w > 16384 || h > 16384) {
                std::fprintf(stderr, "quennet: --size wants WxH, such as 1024x768\n");
                return false;
            }
            options.width = w;
            options.height = h;
        } else if (arg == "--frames" && hasValue) {
            if (!parseUnsigned(argv[++i], number) || number > 10'000'000) {
                std::fprintf(stderr, "quennet: --frames wants a whole number\n");
                return false;
            }
            options.frames = int(number);
        } else if (arg == "--seed" && hasValue) {
            if (!parseUnsigned(argv[++i], number) || number > 0xffffffffUL) {
                std::fprintf(stderr, "quennet: --seed wants a number from 0 to 4294967295\n");
                return false;
            }
            options.seeded = true;
            options.seed = uint32_t(number);
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--data-dir" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--assets" && hasValue) {
            options.assets = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            std::exit(0);
        } else {
            std::fprintf(stderr, "quennet: unknown or incomplete option %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

void applyPaths(const Options& options) {
    if (!options.assets.empty())
        engine::FileUtils::shared().setSearchPaths({options.assets});
    if (!options.dataDir.empty()) {
        std::string dir = options.dataDir;
        if (dir.back() != '/')
            dir += '/';
        engine::FileUtils::shared().setWritablePath(dir);
    }
    engine::UserDefault::shared().reload();
    if (options.seeded)
        engine::Random::shared().seed(options.seed);
}

// The same start on every host: view size -> GameApp -> launch. The app lives until exit.
std::unique_ptr<GameApp> launchGame(engine::Renderer* renderer) {
    const engine::Size size = renderer->getOutputSize();
    engine::Director::getInstance()->setRenderer(renderer);
    engine::View::shared().setFrameSize(size.width, size.height);
    auto app = std::make_unique<GameApp>();
    app->run();
    return app;
}

// Resident memory in KB, for the soak figures (0 where /proc is missing).
long residentKilobytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void reportAutoplay(const Autoplay& autoplay) {
    std::fprintf(stderr, "quennet: autoplay finished %d rounds, resident %ld KB\n",
                 autoplay.getFinishedRounds(), residentKilobytes());
}

std::string screenshotPath() {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return engine::FileUtils::shared().getWritablePath() + "quennet-" + stamp + ".png";
}

int runHeadless(const Options& options) {
    // Init ------------------------------------------------
    engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
    std::unique_ptr<engine::Renderer> renderer =
        engine::Renderer::createOffscreen(options.width, options.height);
    if (!renderer)
        return 1;
    std::unique_ptr<GameApp> app = launchGame(renderer.get());

    // Main loop: fixed steps; input only from autoplay ----
    // Only the frame saved at the end needs drawing.
    const bool drawEveryFrame = !options.screenshot.empty();
    engine::Director::getInstance()->setDrawingEnabled(drawEveryFrame);
    Autoplay autoplay(options.seeded ? options.seed : 1);
    for (int frame = 0; frame < options.frames; ++frame) {
        if (options.autoplay) {
            autoplay.step(kFixedStep);
            if (options.rounds > 0 && autoplay.getFinishedRounds() >= options.rounds)
                break;
        }
        engine::Director::getInstance()->mainLoop(float(kFixedStep));
    }
    if (options.autoplay)
        reportAutoplay(autoplay);

    // Shutdown -------------------------------------------
    int status = 0;
    if (!options.screenshot.empty() && !renderer->saveFramePng(options.screenshot)) {
        std::fprintf(stderr, "quennet: cannot write %s\n", options.screenshot.c_str());
        status = 1;
    }
    engine::Director::getInstance()->reset();
    return status;
}

// SDL finger ids are 64-bit and arbitrary: give each finger down a small id of its own.
class FingerIds {
  public:
    int idFor(SDL_FingerID finger) {
        auto it = ids_.find(finger);
        if (it != ids_.end())
            return it->second;
        int id = kFirstFingerId;
        for (bool taken = true; taken; ++id) {
            taken = false;
            for (const auto& entry : ids_) taken = taken || entry.second == id;
            if (!taken)
                break;
        }
        ids_[finger] = id;
        return id;
    }
    void release(SDL_FingerID finger) { ids_.erase(finger); }

  private:
    std::map<SDL_FingerID, int> ids_;
};

enum class AppState { Foreground, Background };

class WindowHost {
  public:
    explicit WindowHost(engine::Renderer* renderer) : renderer_(renderer) {}

    // false once the player asked to quit.
    bool handle(const SDL_Event& event, GameApp& app) {
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_ESCAPE)
                    return false;
                if (event.key.keysym.sym == SDLK_F12 && !event.key.repeat)
                    saveScreenshot();
                return true;
            case SDL_WINDOWEVENT:
                onWindowEvent(event.window, app);
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which != SDL_TOUCH_MOUSEID &&
                    event.button.button == SDL_BUTTON_LEFT)
                    mouse(event.type == SDL_MOUSEBUTTONDOWN ? Phase::Begin : Phase::End,
                          event.button.windowID, event.button.x, event.button.y);
                return true;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID &&
                    (event.motion.state & SDL_BUTTON_LMASK))
                    mouse(Phase::Move, event.motion.windowID, event.motion.x, event.motion.y);
                return true;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                finger(event.tfinger);
                return true;
            default:
                return true;
        }
    }

    bool isInBackground() const { return state_ == AppState::Background; }

  private:
    enum class Phase { Begin, Move, End };

    void send(Phase phase, int id, float x, float y) {
        const int ids[1] = {id};
        const float xs[1] = {x};
        const float ys[1] = {y};
        engine::View& view = engine::View::shared();
        switch (phase) {
            case Phase::Begin:
                view.handleTouchesBegin(1, ids, xs, ys);
                break;
            case Phase::Move:
                view.handleTouchesMove(1, ids, xs, ys);
                break;
            case Phase::End:
                view.handleTouchesEnd(1, ids, xs, ys);
                break;
        }
    }

    // Window coordinates to drawing-surface pixels (they differ on high-density displays).
    void mouse(Phase phase, Uint32 windowId, int x, int y) {
        int w = 0, h = 0;
        SDL_Window* window = SDL_GetWindowFromID(windowId);
        if (window)
            SDL_GetWindowSize(window, &w, &h);
        const engine::Size out = renderer_->getOutputSize();
        const float sx = w > 0 ? out.width / float(w) : 1.0f;
        const float sy = h > 0 ? out.height / float(h) : 1.0f;
        send(phase, kMouseTouchId, float(x) * sx, float(y) * sy);
    }

    void finger(const SDL_TouchFingerEvent& e) {
        const engine::Size out = renderer_->getOutputSize();
        const int id = fingers_.idFor(e.fingerId);
        const Phase phase = e.type == SDL_FINGERDOWN ? Phase::Begin
                            : e.type == SDL_FINGERUP ? Phase::End
                                                     : Phase::Move;
        send(phase, id, e.x * out.width, e.y * out.height);
        if (phase == Phase::End)
            fingers_.release(e.fingerId);
    }

    void onWindowEvent(const SDL_WindowEvent& e, GameApp& app) {
        const bool hidden =
            e.event == SDL_WINDOWEVENT_MINIMIZED || e.event == SDL_WINDOWEVENT_HIDDEN;
        const bool shown = e.event == SDL_WINDOWEVENT_RESTORED || e.event == SDL_WINDOWEVENT_SHOWN;
        if (hidden && state_ == AppState::Foreground) {
            state_ = AppState::Background;
            engine::View::shared().cancelAllTouches();
            app.applicationDidEnterBackground();
        } else if (shown && state_ == AppState::Background) {
            state_ = AppState::Foreground;
            app.applicationWillEnterForeground();
        }
    }

    void saveScreenshot() {
        const std::string path = screenshotPath();
        if (renderer_->saveFramePng(path))
            engine::log("Screenshot saved to %s", path.c_str());
        else
            engine::log("Screenshot could not be written to %s", path.c_str());
    }

    engine::Renderer* renderer_;
    FingerIds fingers_;
    AppState state_ = AppState::Foreground;
};

int runWindow(const Options& options) {
    // Init ------------------------------------------------
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "quennet: %s\n", SDL_GetError());
        return 1;
    }
    engine::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createWindow(window);
    if (!renderer) {
        std::fprintf(stderr, "quennet: no window could be opened; try --headless\n");
        return 1;
    }
    engine::AudioEngine::shared().openDefaultBackend();
    // Without a Java host there is nobody to show an ad or share: say what was asked.
    HostBridge::setRecorder(
        [](const std::string& method) { engine::log("Host request: %s", method.c_str()); });
    std::unique_ptr<GameApp> app = launchGame(renderer.get());
    WindowHost host(renderer.get());
    engine::Director* director = engine::Director::getInstance();

    Autoplay autoplay(options.seeded ? options.seed : uint32_t(std::time(nullptr)));
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    while (running) {
        // Input ---------------------------------------------
        SDL_Event event;
        if (host.isInBackground() && SDL_WaitEventTimeout(&event, 100))
            running = host.handle(event, *app);
        while (running && SDL_PollEvent(&event)) running = host.handle(event, *app);
        if (!running)
            break;

        // Update (and Draw, inside the director's frame) ------
        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = double(now - last) / double(ticksPerSecond);
        last = now;
        if (dt > kLongestFrame)
            dt = kLongestFrame;
        if (options.autoplay && !host.isInBackground()) {
            autoplay.step(dt);
            if (options.rounds > 0 && autoplay.getFinishedRounds() >= options.rounds)
                break;
        }
        director->mainLoop(float(dt));

        // Pace ------------------------------------------------
        const double interval = director->getAnimationInterval();
        const double spent = double(SDL_GetPerformanceCounter() - now) / double(ticksPerSecond);
        if (spent < interval)
            SDL_Delay(Uint32((interval - spent) * 1000.0));
    }

    // Shutdown -------------------------------------------
    if (options.autoplay)
        reportAutoplay(autoplay);
    // The game has no orderly shutdown of its own (the settings are already on disk).
    director->reset();
    HostBridge::setRecorder(nullptr);
    engine::AudioEngine::shared().reset();
    renderer.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        printUsage(stderr);
        return 2;
    }
    applyPaths(options);
    const int status = options.headless ? runHeadless(options) : runWindow(options);
    SDL_Quit();
    return status;
}
