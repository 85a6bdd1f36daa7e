// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's log routing.
#include "hosts/desktop/DesktopLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include <unistd.h>

#include "engine/base/Log.h"

// Routes engine::log into a file between start() and stop(). start() installs a sink that holds
// `this`, so stop() has to remove it before the object goes. fatal() and quietly() write to the
// file directly, and both still work when no log is open.
DesktopLog::~DesktopLog() {
    stop();
}

void DesktopLog::start(const std::string& directory, Echo echo) {
    // Ends an earlier run first, so a second start() does not open over a file in use.
    stop();
    echo_ = echo;
    const std::string path = directory + engine::LogFile::defaultName();
    if (!file_.open(path)) {
        std::fprintf(stderr, "quennet: cannot write the log %s; it goes to the terminal\n",
                     path.c_str());
        return;
    }
    started_ = true;
    // Which run a file belongs to, for whoever reads the kept ones.
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    file_.write(std::string("quennet log, run started ") + stamp);
    engine::setLogSink([this](const std::string& line) {
        file_.write(line);
        if (echo_ == Echo::Verbose)
            std::fprintf(stderr, "%s\n", line.c_str());
    });
    if (echo_ == Echo::Quiet)
        std::fprintf(stderr, "quennet: log in %s (--verbose shows it here)\n", path.c_str());
}

void DesktopLog::fatal(const char* format, ...) {
    // Longer messages are cut to 1023 characters.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // Past the sink, so a verbose run shows it once.
    if (started_)
        file_.write(buffer);
    std::fprintf(stderr, "quennet: %s\n", buffer);
}

void DesktopLog::quietly(const std::function<void()>& step) {
    std::FILE* capture = started_ && echo_ == Echo::Quiet ? std::tmpfile() : nullptr;
    const int saved = capture ? dup(STDERR_FILENO) : -1;
    if (saved < 0) {
        if (capture)
            std::fclose(capture);
        step();
        return;
    }
    // Flushed on both sides of the step, so earlier output stays on the terminal and the step's
    // own does not leak there after the switch back.
    std::fflush(stderr);
    dup2(fileno(capture), STDERR_FILENO);
    step();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // The descriptor and `capture` share one file position, now at the end. These lines reach the
    // log after any the step logged itself.
    std::rewind(capture);
    char line[1024];
    while (std::fgets(line, sizeof line, capture)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        file_.write(text);
    }
    std::fclose(capture);
}

void DesktopLog::stop() {
    if (!started_)
        return;
    engine::setLogSink(nullptr);
    file_.close();
    started_ = false;
}
