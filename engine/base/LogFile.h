// A log kept on disk across runs: "NAME" holds the newest lines, "NAME.1" to "NAME.<keep>" the
// ones before. Every open and every file that reaches its size limit shifts the older files up
// one place and drops the oldest, so the log as a whole never outgrows (keep + 1) x limit and
// the lines of the last few runs are there to read after a crash.
#pragma once

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {

class LogFile {
  public:
    static constexpr const char* kDefaultName = "quennet.log";
    static constexpr size_t kDefaultLimit = 1024 * 1024;
    static constexpr int kDefaultKeep = 3;

    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile();

    // Sets the limits for the next open (a limit below one line still takes that line).
    void setLimits(size_t bytesPerFile, int keep);

    // Shifts the older files and starts a fresh file at `path`; false when it cannot be
    // written (the caller decides where the lines go instead).
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    const std::string& getPath() const { return path_; }

    // One line, newline added, flushed at once so a crash loses nothing. Safe from any thread.
    void write(const std::string& line);
    void close();

  private:
    void rotate();
    bool start();

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::string path_;
    size_t written_ = 0;
    size_t limit_ = kDefaultLimit;
    int keep_ = kDefaultKeep;
};

}  // namespace engine
