// SPDX-License-Identifier: GPL-3.0-or-later
// Asset lookup and the writable directory. Paths are plain strings joined with '/'; every
// search path and the writable path keep a trailing '/', so joining is a concatenation.
#include "engine/storage/FileUtils.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

const char* const kFontExtensions[] = {".ttf", ".otf", ".TTF"};

std::string withSlash(const std::string& path) {
    if (path.empty() || path.back() == '/') {
        return path;
    }
    return path + '/';
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A ".." component could climb out of the asset folders.
bool climbsUp(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// mkdir -p; true when the directory exists afterwards.
bool makeDirectories(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            std::string part = path.substr(0, pos);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    return isDirectory(path);
}

std::string executableDirectory() {
    char* base = SDL_GetBasePath();
    if (base) {
        std::string dir = base;
        SDL_free(base);
        return withSlash(dir);
    }
    char buffer[4096];
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return "";
    }
    std::string exe(buffer, static_cast<size_t>(length));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash + 1);
}

std::string defaultWritablePath() {
    const AppIdentity& identity = AppIdentity::current();
    const char* fromEnv = std::getenv((identity.envPrefix + "DATA_DIR").c_str());
    if (fromEnv && *fromEnv) {
        return withSlash(fromEnv);
    }
    // An empty or relative XDG_DATA_HOME counts as unset (the base-directory rules); SDL takes
    // it as given and would put the files at the disk's root or under the working directory.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] != '/')
        ::unsetenv("XDG_DATA_HOME");
    char* pref = SDL_GetPrefPath(identity.organisation.c_str(), identity.name.c_str());
    if (pref) {
        std::string dir = pref;
        SDL_free(pref);
        return withSlash(dir);
    }
    // SDL finds no folder without HOME and XDG_DATA_HOME, or when the one they name cannot
    // be made. The working directory could be anywhere (a checkout, "/"), so the account's
    // own data folder is used, and the real cause said.
    const std::string home = FileUtils::homeFolder();
    if (!home.empty()) {
        const std::string dir = home + ".local/share/" +
                                (identity.organisation.empty() ? "" : identity.organisation + "/") +
                                identity.name + "/";
        const char* homeEnv = std::getenv("HOME");
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (!homeEnv || !*homeEnv)
            log("FileUtils: HOME is not set; keeping the game's files in %s", dir.c_str());
        else
            log("FileUtils: no data folder could be made under %s (%s); keeping the game's "
                "files in %s",
                xdg && *xdg ? "XDG_DATA_HOME" : "HOME", SDL_GetError(), dir.c_str());
        return dir;
    }
    const std::string dir = "/tmp/" + identity.name + "-" + std::to_string(long(::getuid())) + "/";
    log("FileUtils: no home folder is known; keeping the game's files in %s, which may not "
        "outlast a restart",
        dir.c_str());
    return dir;
}

// The folder without links, resolved once: a data folder reached through a link (a home on a
// second disk, a phone's app folder) then opens like any other, while every file in it is
// still opened without following a link of its own. Unchanged when it cannot be resolved.
std::string resolvedFolder(const std::string& folder) {
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real) {
        return folder;
    }
    std::string resolved = withSlash(real);
    std::free(real);
    return resolved;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;  // a write that makes no progress is a full disk
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Beside `path`, never the name of an earlier one: a fixed name could be planted as a
// symlink, and two processes on one folder would write the same temporary.
std::string temporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(long(::getpid())) + "-" +
           std::to_string(counter.fetch_add(1)) + "-" + std::to_string(long(std::time(nullptr)));
}

// Writes data to a file created here (O_EXCL: never an existing file, never a symlink's
// target), synced; removed again on any failure. The open descriptor is closed.
bool writeExclusive(const std::string& path, const std::string& data, bool sync) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, data) && (!sync || ::fsync(fd) == 0);
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(path.c_str());
        errno = savedErrno;
    }
    return ok;
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
    applyDefaults();
}

void FileUtils::applyDefaults() {
    // The writable path is resolved on first use: SDL_GetPrefPath creates folders.
    writablePath_.clear();
    searchPaths_.clear();
    const AppIdentity& identity = AppIdentity::current();
    const char* fromEnv = std::getenv((identity.envPrefix + "ASSETS").c_str());
    if (fromEnv && *fromEnv) {
        addSearchPath(fromEnv);
    }
    std::string exeDir = executableDirectory();
    if (!exeDir.empty()) {
        addSearchPath(exeDir + "assets");
        addSearchPath(exeDir + "../share/" + identity.name + "/assets");
    }
    for (const std::string& folder : identity.builtInAssetFolders) addSearchPath(folder);
}

std::string FileUtils::getWritablePath() const {
    if (writablePath_.empty()) {
        writablePath_ = defaultWritablePath();
        if (!makeDirectories(writablePath_)) {
            log("FileUtils: cannot create the writable directory %s: %s", writablePath_.c_str(),
                std::strerror(errno));
        }
        writablePath_ = resolvedFolder(writablePath_);
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    if (path.empty()) {
        writablePath_.clear();  // back to the default on next use
        return;
    }
    writablePath_ = withSlash(path);
    if (!makeDirectories(writablePath_)) {
        log("FileUtils: cannot create the writable directory %s: %s", writablePath_.c_str(),
            std::strerror(errno));
    }
    writablePath_ = resolvedFolder(writablePath_);
}

const std::vector<std::string>& FileUtils::getSearchPaths() const {
    return searchPaths_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& path : paths) {
        addSearchPath(path);
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) {
        return;
    }
    std::string dir = withSlash(path);
    for (auto it = searchPaths_.begin(); it != searchPaths_.end(); ++it) {
        if (*it == dir) {
            if (!front) {
                return;
            }
            searchPaths_.erase(it);
            break;
        }
    }
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), dir);
    } else {
        searchPaths_.push_back(dir);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return "";
    }
    if (isAbsolute(name)) {
        return isRegularFile(name) ? name : "";
    }
    if (climbsUp(name)) {
        return "";
    }
    for (const std::string& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return "";
}

std::string FileUtils::fullPathForFont(const std::string& fontName) const {
    std::string path = fullPathForFilename(fontName);
    if (!path.empty() || fontName.empty()) {
        return path;
    }
    for (const char* extension : kFontExtensions) {
        path = fullPathForFilename(fontName + extension);
        if (!path.empty()) {
            return path;
        }
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& path) const {
    return !fullPathForFilename(path).empty();
}

void FileUtils::reset() {
    applyDefaults();
}

std::string FileUtils::homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        return withSlash(home);
    }
    const struct passwd* account = ::getpwuid(::getuid());
    if (account && account->pw_dir && account->pw_dir[0] == '/') {
        return withSlash(account->pw_dir);
    }
    return "";
}

// Files the game writes ------------------------------------------------------

FileUtils::ReadStatus FileUtils::readRegularFile(const std::string& path, size_t maxBytes,
                                                 std::string& content) {
    content.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return ReadStatus::Missing;
        }
        return errno == ELOOP ? ReadStatus::NotRegular : ReadStatus::Unreadable;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        int savedErrno = errno;
        ::close(fd);
        errno = savedErrno;
        return ReadStatus::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        if (S_ISDIR(info.st_mode)) {
            errno = EISDIR;  // a folder is not set aside: it may hold someone's files
            return ReadStatus::Unreadable;
        }
        return ReadStatus::NotRegular;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return ReadStatus::TooLarge;
    }
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            int savedErrno = errno;
            ::close(fd);
            errno = savedErrno;
            return ReadStatus::Unreadable;
        }
        if (n == 0) {
            break;
        }
        content.append(buffer, static_cast<size_t>(n));
        if (content.size() > maxBytes) {  // grew while being read
            ::close(fd);
            content.clear();
            return ReadStatus::TooLarge;
        }
    }
    ::close(fd);
    return ReadStatus::Read;
}

bool FileUtils::replaceFileDurably(const std::string& path, const std::string& data) {
    std::string temporary;
    for (int attempt = 0; attempt < 8; ++attempt) {
        temporary = temporaryNameFor(path);
        if (writeExclusive(temporary, data, true)) {
            break;
        }
        if (errno != EEXIST) {
            return false;
        }
        temporary.clear();
    }
    if (temporary.empty()) {
        return false;
    }
    // rename replaces a symlink at path itself, never the file it points to.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int savedErrno = errno;
        ::unlink(temporary.c_str());
        errno = savedErrno;
        return false;
    }
    // The rename itself is durable only once the directory is synced.
    int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool FileUtils::replaceRegularFile(const std::string& path, const std::string& data) {
    if (!isReplaceable(path)) {
        errno = EEXIST;
        return false;
    }
    return replaceFileDurably(path, data);
}

bool FileUtils::isReplaceable(const std::string& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(info.st_mode);
}

int FileUtils::removeStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return 0;
    }
    int removed = 0;
    while (const struct dirent* entry = ::readdir(dir)) {
        // "<name>.tmp-<pid>-<counter>-<time>", as temporaryNameFor makes them.
        const std::string name = entry->d_name;
        const size_t mark = name.rfind(".tmp-");
        if (mark == std::string::npos || mark == 0) {
            continue;
        }
        long pid = 0, counter = 0, stamp = 0;
        char extra = 0;
        if (std::sscanf(name.c_str() + mark, ".tmp-%ld-%ld-%ld%c", &pid, &counter, &stamp,
                        &extra) != 3 ||
            pid <= 0 || pid == long(::getpid())) {
            continue;
        }
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) {
            continue;  // still writing it (or not ours to ask)
        }
        const std::string path = withSlash(folder) + name;
        struct stat info;
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

bool FileUtils::writeNewFile(const std::string& path, const std::string& data) {
    return writeExclusive(path, data, false);
}

bool FileUtils::isSpecialFile(const std::string& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) {
        return false;
    }
    return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

std::string FileUtils::setAside(const std::string& path) {
    const std::string stem = path + ".damaged-" + std::to_string(long(std::time(nullptr)));
    std::string aside = stem;
    for (int n = 2; n < 1000; ++n) {
        struct stat info;
        if (::lstat(aside.c_str(), &info) != 0 && errno == ENOENT) {
            if (::rename(path.c_str(), aside.c_str()) != 0) {
                return "";
            }
            size_t slash = aside.rfind('/');
            return slash == std::string::npos ? aside : aside.substr(slash + 1);
        }
        aside = stem + "-" + std::to_string(n);
    }
    errno = EEXIST;
    return "";
}

}  // namespace engine
