// SPDX-License-Identifier: GPL-3.0-or-later
// A log kept on disk across runs: "NAME" holds the newest lines, "NAME.1" to "NAME.<keep>" the
// ones before. Every open and every file that reaches its size limit shifts the older files up
// one place and drops the oldest, so the log as a whole never outgrows (keep + 1) x limit and
// the lines of the last few runs are there to read after a crash.
//
// The log yields to what matters more: it stops (one line on stderr) when the disk it is on has
// less than a few megabytes free, so it never takes the space a star needs, and when a full
// file cannot be moved aside, rather than growing past its limit or truncating the last run's
// lines. It is only ever a regular file: never opened through a link, never blocking on a FIFO.
#pragma once

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {

class LogFile {
  public:
    // "<name>.log", the program's AppIdentity name.
    static std::string defaultName();
    static constexpr size_t kDefaultLimit = 1024 * 1024;
    static constexpr int kDefaultKeep = 3;
    static constexpr unsigned long long kDefaultMinimumFree = 5ull * 1024 * 1024;

    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile();

    // Sets the limits for the next open (a limit below one line still takes that line).
    void setLimits(size_t bytesPerFile, int keep);
    // The free space on the log's disk below which it stops writing.
    void setMinimumFree(unsigned long long bytes);

    // Shifts the older files and starts a fresh file at `path`; false when it cannot be
    // written (the caller decides where the lines go instead). When the last run's file cannot
    // be moved aside it is continued, not truncated.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    // True once the log stopped for lack of space or of a way to rotate.
    bool isStopped() const { return stopped_; }
    const std::string& getPath() const { return path_; }

    // One line, newline added, flushed at once so a crash loses nothing. Safe from any thread.
    void write(const std::string& line);
    void close();

    // One line added at the end of an existing log that another process writes (its file is
    // opened for appending too), with the same care: a regular file only, never through a
    // link, not on a nearly full disk. False when nothing was added.
    static bool appendLine(const std::string& path, const std::string& line,
                           unsigned long long minimumFree = kDefaultMinimumFree);

  private:
    bool rotate();  // false when the current file is still there (it could not be moved)
    bool start(bool continueExisting);
    bool hasRoom() const;
    void stop(const char* why);

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::string path_;
    size_t written_ = 0;
    size_t limit_ = kDefaultLimit;
    int keep_ = kDefaultKeep;
    unsigned long long minimumFree_ = kDefaultMinimumFree;
    bool stopped_ = false;
};

}  // namespace engine
