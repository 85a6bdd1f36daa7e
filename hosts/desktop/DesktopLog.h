// SPDX-License-Identifier: GPL-3.0-or-later
// Where the desktop program's log lines go. Normally only to the log file in the data
// directory, so the terminal stays quiet: it hears one line saying where the log is, and the
// errors that end the program. With --verbose every line goes to the terminal as well.
// When the file cannot be written the lines go to the terminal instead (they are not lost).
#pragma once

#include <functional>
#include <string>

#include "engine/base/LogFile.h"

class DesktopLog {
  public:
    enum class Echo { Quiet, Verbose };

    DesktopLog() = default;
    DesktopLog(const DesktopLog&) = delete;
    DesktopLog& operator=(const DesktopLog&) = delete;
    ~DesktopLog();

    // Opens `directory` + "quennet.log" (the older runs shift up) and takes over engine::log.
    void start(const std::string& directory, Echo echo);
    // An error that ends the program: into the log, and always on the terminal.
    void fatal(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Runs `step` with what libraries print straight to stderr (the sound library's complaints
    // on a machine without a sound device) moved into the log, when the terminal is quiet.
    void quietly(const std::function<void()>& step);
    // Gives engine::log back to the terminal.
    void stop();

    std::string getPath() const { return file_.getPath(); }

  private:
    engine::LogFile file_;
    Echo echo_ = Echo::Verbose;
    bool started_ = false;
};
