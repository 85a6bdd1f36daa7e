// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program on a virtual display.
#include "tests/acceptance/DesktopProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace qtest {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::milliseconds(int(s * 1000)));
}

bool waitUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < int(seconds * 10); ++i) {
        if (done())
            return true;
        sleepSeconds(0.1);
    }
    return done();
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ownDirectory() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "";
    path[n] = '\0';
    std::string p(path);
    return p.substr(0, p.rfind('/'));
}

std::string whyNotDrivable(const std::string& quennet, bool windowManager) {
    if (access(quennet.c_str(), X_OK) != 0)
        return "no desktop program at " + quennet;
    for (const char* tool : {"xvfb-run", "xdotool", windowManager ? "openbox" : "xvfb-run"})
        if (!onPath(tool))
            return std::string(tool) + " is not installed";
    return "";
}

bool DesktopProgram::start(const std::string& quennet, const Setup& setup,
                           const std::string& workDir) {
    infoFile_ = workDir + "display.txt";
    logFile_ = workDir + "quennet-output.txt";
    // In a sanitizer build the program's exit status would carry LeakSanitizer's findings
    // inside the X11 and D-Bus libraries SDL loads and unloads again (no frame of ours); leaks
    // are checked by the in-process tests instead.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options =
        (asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0";
    // The display and its cookie, for the clicks from outside; then the window manager.
    const std::string script =
        std::string("printf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" > \"$1\"; shift; ") +
        (setup.windowManager ? "openbox --sm-disable >/dev/null 2>&1 & sleep 0.5; " : "") +
        "exec \"$@\"";
    // -noreset: without it the server resets when its last client leaves, and every short
    // xdotool call is such a client; a program connecting during the reset finds no display.
    std::vector<std::string> argv = {"xvfb-run", "-a",   "-s",   "-screen 0 1024x768x24 -noreset",
                                     "sh",       "-c",   script, "sh",
                                     infoFile_,  quennet};
    argv.insert(argv.end(), setup.args.begin(), setup.args.end());
    pid_ = fork();
    if (pid_ < 0)
        return false;
    if (pid_ == 0) {
        setpgid(0, 0);
        const int fd = open(logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        // The machine's own language never decides a test's; a test that means one sets it.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
        for (const auto& [name, value] : setup.environment) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (std::string& arg : argv) args.push_back(arg.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    setpgid(pid_, pid_);
    for (int i = 0; i < 100; ++i) {
        std::istringstream info(readText(infoFile_));
        if (std::getline(info, display_) && std::getline(info, xauthority_) && !display_.empty())
            return true;
        if (hasExited())
            return false;
        sleepSeconds(0.1);
    }
    return false;
}

std::string DesktopProgram::onDisplay(const std::string& command, int* status) const {
    const std::string full = "DISPLAY='" + display_ + "' XAUTHORITY='" + xauthority_ +
                             "' timeout 20 " + command + " 2>/dev/null";
    FILE* out = popen(full.c_str(), "r");
    if (!out)
        return "";
    char line[256] = {};
    std::string first;
    if (std::fgets(line, sizeof line, out))
        first = line;
    while (std::fgets(line, sizeof line, out)) {
    }
    const int rc = pclose(out);
    if (status)
        *status = rc;
    while (!first.empty() && (first.back() == '\n' || first.back() == '\r')) first.pop_back();
    return first;
}

std::string DesktopProgram::findWindow() const {
    // Asked again and again rather than with --sync: xdotool's search gives up on an X error
    // when another window (the window manager's) comes and goes while it looks.
    for (int i = 0; i < 150; ++i) {
        const std::string window = xdotool("search --onlyvisible --name quennet");
        if (!window.empty())
            return window;
        sleepSeconds(0.2);
    }
    return "";
}

bool DesktopProgram::clickAt(const std::string& window, int x, int y, double holdSeconds) const {
    const std::string move =
        "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y);
    int status = 0;
    if (holdSeconds <= 0) {
        xdotool(move + " sleep 0.1 click 1", &status);
    } else {
        char hold[32];
        std::snprintf(hold, sizeof hold, "%.2f", holdSeconds);
        xdotool(move + " sleep 0.1 mousedown 1 sleep " + hold + " mouseup 1", &status);
    }
    return status == 0;
}

std::pair<int, int> DesktopProgram::windowSize(const std::string& window) const {
    // "WIDTH HEIGHT" from the shell-style output.
    const std::string command = "DISPLAY='" + display_ + "' XAUTHORITY='" + xauthority_ +
                                "' timeout 20 xdotool getwindowgeometry --shell " + window +
                                " 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return {0, 0};
    int w = 0, h = 0;
    char line[128];
    while (std::fgets(line, sizeof line, out)) {
        std::sscanf(line, "WIDTH=%d", &w);
        std::sscanf(line, "HEIGHT=%d", &h);
    }
    pclose(out);
    return {w, h};
}

bool DesktopProgram::waitForWindowSize(const std::string& window, int width, int height) const {
    return waitUntil([&] { return windowSize(window) == std::make_pair(width, height); });
}

bool DesktopProgram::waitForOutput(const std::string& text) const {
    return waitUntil([&] { return log().find(text) != std::string::npos; });
}

bool DesktopProgram::waitForNext(const std::string& text, double seconds) {
    size_t found = std::string::npos;
    const bool seen = waitUntil(
        [&] {
            found = log().find(text, cursor_);
            return found != std::string::npos;
        },
        seconds);
    if (seen)
        cursor_ = found + text.size();
    return seen;
}

bool DesktopProgram::hasExited() {
    if (pid_ <= 0)
        return true;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = 0;
        return true;
    }
    return false;
}

bool DesktopProgram::escapeFromLevelSelect(const std::string& window) {
    // The first press is level select's back button; the title screen must show, the program
    // still running (needs --verbose for the "State:" lines).
    skipOutput();
    xdotool("key --window " + window + " Escape");
    if (!waitForNext("State: presented MainMenu") || hasExited())
        return false;
    // On the title a single Escape does nothing: twice within two seconds quits.
    xdotool("key --window " + window + " Escape Escape");
    return waitForExit(10);
}

bool DesktopProgram::waitForExit(double seconds) {
    for (int i = 0; i < int(seconds * 10); ++i) {
        if (hasExited())
            return true;
        sleepSeconds(0.1);
    }
    return hasExited();
}

void DesktopProgram::stop() {
    if (pid_ <= 0)
        return;
    kill(-pid_, SIGTERM);
    if (!waitForExit(5)) {
        kill(-pid_, SIGKILL);
        waitForExit(5);
    }
}

}  // namespace qtest
