// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program under xvfb-run, in its own process group so it can always be stopped,
// driven from outside with xdotool. Everything it prints goes to one file (run it with
// --verbose to read its log lines there, and its "State: ..." lines: the screen shown, the
// window resized, a frame presented after a change, nothing moving; hosts/desktop/StateReport).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qtest {

// Whether an executable of that name is on PATH.
bool onPath(const std::string& program);
void sleepSeconds(double seconds);
// Polls `done` until it holds or `seconds` have passed (the program runs in real time, and a
// busy machine makes it slow); whether it held.
bool waitUntil(const std::function<bool()>& done, double seconds = 10);
std::string readText(const std::string& path);
// The folder of the running test program (the build folder, where quennet is built).
std::string ownDirectory();
// Why the desktop program cannot be driven here (not built beside the tests, xvfb-run or
// xdotool missing, or openbox when a window manager is wanted); "" when it can.
std::string whyNotDrivable(const std::string& quennet, bool windowManager = false);

class DesktopProgram {
  public:
    struct Setup {
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> environment;
        // A window manager (openbox) on the display: needed for fullscreen and maximise.
        bool windowManager = false;
    };

    ~DesktopProgram() { stop(); }

    // Starts `quennet` with the setup's arguments; files go to `workDir` (ending in '/').
    bool start(const std::string& quennet, const Setup& setup, const std::string& workDir);

    // A command on the program's display (20 s at most); its first line of output.
    std::string onDisplay(const std::string& command, int* status = nullptr) const;
    std::string xdotool(const std::string& args, int* status = nullptr) const {
        return onDisplay("xdotool " + args, status);
    }
    // The program's window (waits for it), or "".
    std::string findWindow() const;
    // Clicks at window point (x, y), origin top-left; the button held for `holdSeconds`.
    bool clickAt(const std::string& window, int x, int y, double holdSeconds = 0) const;
    // The window's size as X reports it, or (0, 0).
    std::pair<int, int> windowSize(const std::string& window) const;
    // Waits until the window has that size.
    bool waitForWindowSize(const std::string& window, int width, int height) const;
    // Waits until the program's output holds `text`.
    bool waitForOutput(const std::string& text) const;
    // Waits until a line holding `text` comes after the one the last waitForNext found, and
    // moves past it: the program's "State: ..." lines (--verbose) in the order they come.
    bool waitForNext(const std::string& text, double seconds = 20);
    // Moves past everything printed so far: the next waitForNext sees only what comes later.
    void skipOutput() { cursor_ = log().size(); }

    bool hasExited();
    // Escape from level select: the first press is its back button (the program must still
    // run a second later), the second quits from the title screen. Whether it ended so.
    bool escapeFromLevelSelect(const std::string& window);
    // Waits up to `seconds` for the program to end by itself.
    bool waitForExit(double seconds);
    void stop();

    int exitStatus() const { return exitStatus_; }
    std::string log() const { return readText(logFile_); }

  private:
    pid_t pid_ = 0;
    int exitStatus_ = -1;
    std::string infoFile_;
    std::string logFile_;
    std::string display_;
    std::string xauthority_;
    size_t cursor_ = 0;  // of waitForNext, in the output
};

}  // namespace qtest
