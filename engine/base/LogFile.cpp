// SPDX-License-Identifier: GPL-3.0-or-later
// The log on disk: rotation at each open and whenever a file is full; it stops rather than
// crowd a nearly full disk.
#include "engine/base/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/AppIdentity.h"

namespace engine {

namespace {

std::string numbered(const std::string& path, int n) {
    return path + "." + std::to_string(n);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string LogFile::defaultName() {
    return AppIdentity::current().name + ".log";
}

LogFile::~LogFile() {
    close();
}

void LogFile::setLimits(size_t bytesPerFile, int keep) {
    std::lock_guard<std::mutex> lock(mutex_);
    limit_ = bytesPerFile;
    keep_ = keep < 0 ? 0 : keep;
}

void LogFile::setMinimumFree(unsigned long long bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    minimumFree_ = bytes;
}

bool LogFile::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    stopped_ = false;
    path_ = path;
    if (path_.empty())
        return false;
    if (!hasRoom()) {
        stop("the disk is nearly full");
        return false;
    }
    return start(!rotate());
}

void LogFile::write(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!file_)
        return;
    const size_t size = line.size() + 1;
    if (!hasRoom()) {
        stop("the disk is nearly full");
        return;
    }
    // A full file moves aside; the one line that alone exceeds the limit is still kept whole.
    if (written_ > 0 && written_ + size > limit_) {
        std::fclose(file_);
        file_ = nullptr;
        if (!rotate()) {
            stop("the full log file cannot be moved aside");
            return;
        }
        if (!start(false))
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

bool LogFile::rotate() {
    if (keep_ == 0) {
        std::remove(path_.c_str());
        return !exists(path_);
    }
    std::remove(numbered(path_, keep_).c_str());
    for (int n = keep_ - 1; n >= 1; --n)
        std::rename(numbered(path_, n).c_str(), numbered(path_, n + 1).c_str());
    // rename moves a link itself, never what it points to.
    return std::rename(path_.c_str(), numbered(path_, 1).c_str()) == 0 || !exists(path_);
}

bool LogFile::start(bool continueExisting) {
    // O_NOFOLLOW: a link planted in the log's place is refused, not written through;
    // O_NONBLOCK: a FIFO there cannot hang the start. Only a regular file is kept.
    // O_APPEND always: a second copy turned away adds its one line at the end, never over
    // this one's.
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                      (continueExisting ? 0 : O_TRUNC);
    const int fd = ::open(path_.c_str(), flags, 0644);
    written_ = 0;
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    if (continueExisting) {
        written_ = size_t(info.st_size);
        if (written_ >= limit_) {
            // Continuing would pass the limit, and truncating would lose the last run.
            ::close(fd);
            stop("the last run's log cannot be moved aside");
            return false;
        }
    }
    file_ = ::fdopen(fd, "a");
    if (!file_) {
        ::close(fd);
        return false;
    }
    return true;
}

bool LogFile::appendLine(const std::string& path, const std::string& line,
                         unsigned long long minimumFree) {
    struct statvfs disk;
    if (::statvfs(folderOf(path).c_str(), &disk) == 0 &&
        (unsigned long long)disk.f_bavail * disk.f_frsize < minimumFree)
        return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    const std::string text = line + "\n";
    const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                    ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

bool LogFile::hasRoom() const {
    struct statvfs disk;
    if (::statvfs(folderOf(path_).c_str(), &disk) != 0)
        return true;  // unknown: as before
    return (unsigned long long)disk.f_bavail * disk.f_frsize >= minimumFree_;
}

void LogFile::stop(const char* why) {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!stopped_)
        std::fprintf(stderr, "%s: the log %s stops here: %s\n", AppIdentity::current().name.c_str(),
                     path_.c_str(), why);
    stopped_ = true;
}

}  // namespace engine
