// SPDX-License-Identifier: GPL-3.0-or-later
// user-dirs.dirs holds shell assignments such as XDG_PICTURES_DIR="$HOME/Pictures"; only
// "$HOME/..." and absolute paths are valid there, and a folder that does not exist is not
// used (the desktop's own tools fall back to the home folder the same way).
#include "hosts/desktop/PicturesFolder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "engine/storage/FileUtils.h"

namespace {

bool isFolder(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// "$HOME/Bilder" or "/srv/pictures" with the home folder put in; "" for anything else.
std::string expand(const std::string& value, const std::string& home) {
    if (value.rfind("$HOME", 0) == 0 && !home.empty())
        return home + value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
    if (!value.empty() && value[0] == '/')
        return value;
    return "";
}

std::string fromUserDirs(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string file =
        (config && config[0] == '/' ? withSlash(config) : home + ".config/") + "user-dirs.dirs";
    std::ifstream in(file);
    const std::string key = "XDG_PICTURES_DIR=";
    std::string found;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        found = expand(value, home);  // the last assignment counts, as in a shell
    }
    return found;
}

}  // namespace

std::string PicturesFolder::find() {
    const std::string home = engine::FileUtils::homeFolder();
    const char* fromEnvironment = std::getenv("XDG_PICTURES_DIR");
    for (const std::string& candidate :
         {fromEnvironment ? expand(fromEnvironment, home) : std::string(), fromUserDirs(home)}) {
        if (isFolder(candidate))
            return withSlash(candidate);
    }
    return isFolder(home) ? home : "";
}

std::string PicturesFolder::newScreenshotPath(const std::string& folder) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::string stem = folder + "quennet-" + stamp;
    std::string path = stem + ".png";
    struct stat info;
    for (int n = 2; ::lstat(path.c_str(), &info) == 0 && n < 1000; ++n)
        path = stem + "-" + std::to_string(n) + ".png";
    return path;
}
