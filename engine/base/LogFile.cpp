// The log on disk: rotation at each open and whenever a file is full.
#include "engine/base/LogFile.h"

#include <cstdio>

namespace engine {

namespace {

std::string numbered(const std::string& path, int n) {
    return path + "." + std::to_string(n);
}

}  // namespace

LogFile::~LogFile() {
    close();
}

void LogFile::setLimits(size_t bytesPerFile, int keep) {
    std::lock_guard<std::mutex> lock(mutex_);
    limit_ = bytesPerFile;
    keep_ = keep < 0 ? 0 : keep;
}

bool LogFile::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    path_ = path;
    if (path_.empty())
        return false;
    rotate();
    return start();
}

void LogFile::write(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!file_)
        return;
    const size_t size = line.size() + 1;
    // A full file moves aside; the one line that alone exceeds the limit is still kept whole.
    if (written_ > 0 && written_ + size > limit_) {
        std::fclose(file_);
        file_ = nullptr;
        rotate();
        if (!start())
            return;
    }
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
    written_ += size;
}

void LogFile::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

void LogFile::rotate() {
    if (keep_ == 0) {
        std::remove(path_.c_str());
        return;
    }
    std::remove(numbered(path_, keep_).c_str());
    for (int n = keep_ - 1; n >= 1; --n)
        std::rename(numbered(path_, n).c_str(), numbered(path_, n + 1).c_str());
    std::rename(path_.c_str(), numbered(path_, 1).c_str());
}

bool LogFile::start() {
    file_ = std::fopen(path_.c_str(), "w");
    written_ = 0;
    return file_ != nullptr;
}

}  // namespace engine
