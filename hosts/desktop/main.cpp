// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop host: an SDL window that shows the game's picture (laid out once, for --size)
// fitted into whatever size the window has, mouse and touch as touches, minimise/restore as
// background/foreground.
// --headless runs the same game on an off-screen surface for a number of frames, no display.
// The game starts as on the phone: view size -> GameApp -> launch (hosts/common).
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/LogFile.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/input/FocusManager.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameApp.h"
#include "game/app/GameIdentity.h"
#include "game/app/Language.h"
#include "game/store/ProgressDatabase.h"
#include "hosts/common/FrameStep.h"
#include "hosts/common/GameLaunch.h"
#include "hosts/desktop/Autoplay.h"
#include "hosts/desktop/DesktopLog.h"
#include "hosts/desktop/DesktopSharing.h"
#include "hosts/desktop/FramePacer.h"
#include "hosts/desktop/InstanceLock.h"
#include "hosts/desktop/Options.h"
#include "hosts/desktop/StateReport.h"
#include "hosts/desktop/StopSignals.h"
#include "hosts/desktop/WindowHost.h"
#include "hosts/desktop/WindowWatch.h"

namespace {

constexpr double kFixedStep = 1.0 / 60;

// The command line's switch play for this run, over the grown-up settings the launch applied.
void applyScan(const Options& options) {
    engine::FocusManager& focus = engine::FocusManager::shared();
    if (options.scanIntervalMs > 0)
        focus.setScanInterval(float(options.scanIntervalMs) / 1000.0f);
    if (options.scanGroups)
        focus.setScanGroups(true);
    if (options.scan && !focus.isScanning())
        focus.setScanning(true);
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

// The system's languages as gettext reads them: LANGUAGE's list where a locale is set, then
// LC_ALL, LC_MESSAGES and LANG.
std::vector<std::string> systemLocales() {
    std::vector<std::string> locales;
    auto add = [&locales](const char* name) {
        const char* value = std::getenv(name);
        if (value && *value)
            locales.push_back(value);
    };
    add("LC_ALL");
    add("LC_MESSAGES");
    add("LANG");
    const char* list = std::getenv("LANGUAGE");
    if (list && *list && !locales.empty() && Language::matchLocale(locales.front()) != "") {
        std::vector<std::string> preferred;
        std::string all = list;
        for (size_t start = 0; start <= all.size();) {
            size_t end = all.find(':', start);
            if (end == std::string::npos)
                end = all.size();
            if (end > start)
                preferred.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        locales.insert(locales.begin(), preferred.begin(), preferred.end());
    }
    return locales;
}

// After the log has started: a damaged stored choice says so there.
void applyLanguage(const Options& options) {
    Language::shared().choose(options.language, systemLocales());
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

// When main began, on the clock the start-up script reads too (CLOCK_MONOTONIC).
int64_t gMainMicros = 0;

int64_t monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

// The script that measures start-up subtracts its own time of exec from the monotonic stamp.
void reportFirstFrame() {
    const int64_t now = monotonicMicros();
    engine::log("quennet: first frame presented %.1f ms after main, monotonic %lld us",
                double(now - gMainMicros) / 1000.0, static_cast<long long>(now));
}

// Whatever could not be stored while playing gets one more try, and a signal is named.
void storeAtExit() {
    if (const int signal = StopSignals::getSignal())
        engine::log("quennet: stopping on signal %d", signal);
    ProgressDatabase::storeAtExit();
    engine::UserDefault::shared().flush();
}

void reportAutoplay(const Autoplay& autoplay) {
    engine::log("quennet: autoplay finished %d rounds, resident %ld KB",
                autoplay.getFinishedRounds(), residentKilobytes());
}

// Without a display SDL quietly falls back to a driver that shows nothing: the game would run
// unseen for ever. Those drivers are only right when asked for by name (the tests do).
bool onInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool invisible = name == "offscreen" || name == "dummy" || name == "evdev";
    return invisible && !(asked && SDL_strcasecmp(asked, name.c_str()) == 0);
}

int runHeadless(const Options& options, DesktopLog& log) {
    // Init ------------------------------------------------
    if (!options.screenshot.empty() && !engine::FileUtils::isReplaceable(options.screenshot)) {
        log.fatal("%s is not a regular file; no screenshot is written over it",
                  options.screenshot.c_str());
        return 1;
    }
    engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
    std::unique_ptr<engine::Renderer> renderer =
        engine::Renderer::createOffscreen(options.width, options.height);
    if (!renderer) {
        log.fatal("no off-screen surface of %dx%d could be made", options.width, options.height);
        return 1;
    }
    std::unique_ptr<GameApp> app = launchGame(renderer.get(), renderer->getOutputSize());
    applyScan(options);
    FrameStep frame;

    // Main loop: fixed steps; input only from autoplay ----
    // Only the frame saved at the end needs drawing.
    const bool drawEveryFrame = !options.screenshot.empty() || options.quitAfterFirstFrame;
    engine::Director::getInstance()->setDrawingEnabled(drawEveryFrame);
    Autoplay autoplay(options.seeded ? options.seed : 1);
    for (int i = 0; i < options.frames && !StopSignals::isStopRequested(); ++i) {
        if (options.autoplay) {
            autoplay.step(kFixedStep);
            if (options.rounds > 0 && autoplay.getFinishedRounds() >= options.rounds)
                break;
        }
        frame.run(kFixedStep);
        if (options.quitAfterFirstFrame) {
            reportFirstFrame();
            break;
        }
    }
    if (options.autoplay)
        reportAutoplay(autoplay);

    // Shutdown -------------------------------------------
    storeAtExit();
    int status = 0;
    if (!options.screenshot.empty() && !renderer->saveFramePng(options.screenshot)) {
        log.fatal("cannot write %s", options.screenshot.c_str());
        status = 1;
    }
    engine::Director::getInstance()->reset();
    return status;
}

int runWindow(const Options& options, DesktopLog& log) {
    // Init ------------------------------------------------
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        log.fatal("%s", SDL_GetError());
        return 1;
    }
    // Controllers plugged in now or later arrive as events (left open until SDL_Quit).
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::log("No game controllers: %s", SDL_GetError());
    engine::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    window.renderer = options.renderer;
    window.rendererMemoryPath = engine::FileUtils::shared().getWritablePath() + "renderer.txt";
    // Containers may mount the GPU's device nodes elsewhere.
    if (const char* nodes = std::getenv("QUENNET_RENDER_NODES"))
        window.renderNodeFolder = nodes;
    std::unique_ptr<engine::Renderer> renderer;
    log.quietly([&] { renderer = engine::Renderer::createWindow(window); });
    if (renderer && onInvisibleDriver()) {
        renderer.reset();
        log.fatal("no display: set DISPLAY or use --headless");
        return 1;
    }
    if (!renderer) {
        log.fatal("no window could be opened (see %s); try --headless", log.getPath().c_str());
        return 1;
    }
    // The device search may take a tenth of a second: not before the first frame. What the
    // sound libraries print meanwhile goes to the log, as when it was opened here.
    engine::AudioEngine::shared().openBackendInBackground([&log](std::string& error) {
        std::unique_ptr<engine::AudioBackend> backend;
        log.quietly([&] { backend = engine::SdlAudioBackend::open(error); });
        return backend;
    });
    DesktopSharing sharing;  // no ads; shares behind the grown-up gate, by mail
    std::unique_ptr<GameApp> app = launchGame(renderer.get(), renderer->getOutputSize());
    applyScan(options);
    WindowHost host(renderer.get(), sharing.getGate());
    WindowWatch watch;
    watch.start(renderer->getWindowId(), [] { storeAtExit(); });
    FrameStep frame;

    Autoplay autoplay(options.seeded ? options.seed : uint32_t(std::time(nullptr)));
    engine::Director* director = engine::Director::getInstance();
    if (options.alwaysDraw)
        director->setDrawPolicy(engine::DrawPolicy::EveryFrame);
    // Sleeps stay well inside the step's clamp, so a late wake-up loses no game time.
    FramePacer pacer(FrameStep::kLongestFrame / 2);
    // Autoplay taps on its own clock and the old behaviour ran every frame: both keep 60 Hz.
    pacer.setPace(options.autoplay || options.alwaysDraw ? Pace::Steady : Pace::Idle);
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    const auto clock = [ticksPerSecond] {
        return double(SDL_GetPerformanceCounter()) / ticksPerSecond;
    };
    bool running = true;
    bool shown = false;
    StateReport report;  // --verbose: what a person sees, for the tests that drive the window
    // An event for the host, unless the window is gone; false once the program should end.
    const auto handleEvent = [&](const SDL_Event& event) {
        watch.handle(event);
        return host.handle(event, *app) && !watch.isLost(clock());
    };
    // Wakes at least this often (ms) to notice a window gone without a word.
    const Uint32 longestWait = Uint32(WindowWatch::kCheckInterval * 1000);
    double statsWritten = 0;
    const auto writeStats = [&](double now) {
        if (options.frameStats.empty() || now - statsWritten < 0.1)
            return;
        statsWritten = now;
        // Written aside and renamed, so a reader never sees a half-written file.
        const std::string aside = options.frameStats + ".new";
        if (FILE* file = std::fopen(aside.c_str(), "w")) {
            std::fprintf(file, "%lu %lu %.4f\n", director->getFrameCount(),
                         director->getDrawnFrameCount(), director->getDrawnShareSum());
            if (std::fclose(file) == 0)
                std::rename(aside.c_str(), options.frameStats.c_str());
        }
    };
    // One frame up to `now`: input already handled, the scheduler, actions, drawing if needed.
    const auto runFrame = [&](double now) {
        const double dt = now - pacer.getLastFrame();
        if (options.autoplay && !host.isInBackground()) {
            autoplay.step(dt < FrameStep::kLongestFrame ? dt : FrameStep::kLongestFrame);
            if (options.rounds > 0 && autoplay.getFinishedRounds() >= options.rounds)
                running = false;
        }
        frame.run(dt);
        if (options.verbose)
            report.afterFrame(host.getFit().getWindowPixels());
        // Escape held on the title for long enough (the frames count the time).
        if (engine::FocusManager::shared().isQuitRequested())
            running = false;
        writeStats(now);
        pacer.frameRan(now, frame.getInterval(), director->getTimeUntilNextWork());
        if (!shown && director->getDrawnFrameCount() > 0) {
            shown = true;
            if (options.quitAfterFirstFrame) {
                reportFirstFrame();
                running = false;
            }
        }
    };
    pacer.start(clock());
    while (running) {
        // Input: wait for it until the next frame is due ------
        // The loop sleeps here, never in the frame step (the browser's loop cannot).
        while (running && !pacer.isDue(clock())) {
            SDL_Event event;
            if (!pacer.isSleeping()) {
                // The next frame is due within an interval: sleep through, input waits for it
                // as it always did (SDL's wait polls every millisecond once controllers are on).
                SDL_Delay(Uint32(pacer.getWaitMilliseconds(clock())));
                while (running && SDL_PollEvent(&event)) running = handleEvent(event);
                running = running && !watch.isLost(clock());
                continue;
            }
            const int wait = pacer.getWaitMilliseconds(clock());
            if (!SDL_WaitEventTimeout(
                    &event, wait < 0 || Uint32(wait) > longestWait ? int(longestWait) : wait)) {
                running = !watch.isLost(clock());
                continue;
            }
            const double now = clock();
            if (pacer.needsCatchUp(now))
                runFrame(now);  // timers the input starts count from now, not the last frame
            running = running && handleEvent(event);
            while (running && SDL_PollEvent(&event)) running = handleEvent(event);
            pacer.inputArrived();
        }
        if (!running)
            break;

        // Update and Draw (inside the director's frame) ------
        runFrame(clock());
    }

    // Shutdown -------------------------------------------
    if (options.autoplay)
        reportAutoplay(autoplay);
    // The game has no orderly shutdown of its own (the settings are already on disk).
    storeAtExit();
    if (watch.isLost(clock())) {
        // Everything is stored. SDL's own teardown would still talk to the gone window, and
        // Xlib's answer to the error that brings is to end the process with status 1.
        engine::log("quennet: the window is gone; the program ends");
        log.stop();
        std::_Exit(0);
    }
    watch.stop();
    engine::Director::getInstance()->reset();
    engine::AudioEngine::shared().reset();
    renderer.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    gMainMicros = monotonicMicros();
    GameIdentity::use();  // first: the data folder, the log and the settings follow from it
#ifdef __GLIBC__
    // Large blocks (decoded pictures, SDL's temporary surfaces) come from and go back to the
    // system. glibc's own threshold slides up after the first big free, and the holes such
    // blocks then leave in the heap kept the resident size growing, round after round.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    Options options;
    if (!parseOptions(argc, argv, options)) {
        printUsage(stderr);
        return 2;
    }
    if (options.help) {
        printUsage(stdout);
        return 0;
    }
    StopSignals::install();
    applyPaths(options);
    // Before the log: a second copy must not rotate the first one's log away.
    const std::string dataDir = engine::FileUtils::shared().getWritablePath();
    InstanceLock lock;
    if (lock.acquire(dataDir) == InstanceLock::State::HeldElsewhere) {
        std::fprintf(stderr,
                     "quennet: another copy is already running on the data folder %s; this "
                     "one does not start\n",
                     dataDir.c_str());
        // The running copy's log says so too, for whoever reads it later.
        engine::LogFile::appendLine(
            dataDir + engine::LogFile::defaultName(),
            "quennet: a second start on this data folder was turned away (process " +
                std::to_string(long(::getpid())) + ")");
        StopSignals::uninstall();
        return 1;
    }
    DesktopLog log;
    log.start(dataDir, options.verbose ? DesktopLog::Echo::Verbose : DesktopLog::Echo::Quiet);
    // Only the copy holding the lock may judge what a kill left behind.
    if (lock.getState() == InstanceLock::State::Held) {
        if (const int removed = engine::FileUtils::removeStaleTemporaries(dataDir))
            engine::log("quennet: %d temporary files left by an ended run removed", removed);
    }
    if (lock.getState() == InstanceLock::State::Failed)
        engine::log("quennet: %s%s cannot be locked (%s); a second copy would not be noticed",
                    dataDir.c_str(), InstanceLock::kFileName, std::strerror(lock.getError()));
    applyLanguage(options);
    const int status = options.headless ? runHeadless(options, log) : runWindow(options, log);
    SDL_Quit();
    log.stop();
    StopSignals::uninstall();
    return status;
}
