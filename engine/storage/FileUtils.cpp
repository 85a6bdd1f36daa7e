// Asset lookup and the writable directory. Paths are plain strings joined with '/'; every
// search path and the writable path keep a trailing '/', so joining is a concatenation.
#include "engine/storage/FileUtils.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

#ifndef QUENNET_INSTALL_ASSETS
#define QUENNET_INSTALL_ASSETS ""
#endif
#ifndef QUENNET_SOURCE_ASSETS
#define QUENNET_SOURCE_ASSETS ""
#endif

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
    const char* fromEnv = std::getenv("QUENNET_DATA_DIR");
    if (fromEnv && *fromEnv) {
        return withSlash(fromEnv);
    }
    char* pref = SDL_GetPrefPath("tavrel", "quennet");
    if (pref) {
        std::string dir = pref;
        SDL_free(pref);
        return withSlash(dir);
    }
    // No home directory at all: fall back to the working directory.
    return "./";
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
    const char* fromEnv = std::getenv("QUENNET_ASSETS");
    if (fromEnv && *fromEnv) {
        addSearchPath(fromEnv);
    }
    std::string exeDir = executableDirectory();
    if (!exeDir.empty()) {
        addSearchPath(exeDir + "assets");
        addSearchPath(exeDir + "../share/quennet/assets");
    }
    addSearchPath(QUENNET_INSTALL_ASSETS);
    addSearchPath(QUENNET_SOURCE_ASSETS);
}

std::string FileUtils::getWritablePath() const {
    if (writablePath_.empty()) {
        writablePath_ = defaultWritablePath();
        if (!makeDirectories(writablePath_)) {
            log("FileUtils: cannot create the writable directory %s: %s", writablePath_.c_str(),
                std::strerror(errno));
        }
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

}  // namespace engine
