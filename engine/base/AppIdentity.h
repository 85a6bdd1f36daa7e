// SPDX-License-Identifier: GPL-3.0-or-later
// Who the program is, as far as the engine needs to know: named by the game's host at start
// (before the first use of FileUtils), so no engine file names the game. The data folder, the
// environment variables that override the folders, the installed assets' folder, the log's
// file name and the settings file's header all follow from it.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct AppIdentity {
    std::string organisation;  // the data folder's parent: <data home>/<organisation>/<name>/
    std::string name;          // the program: data folder, "<name>.log", messages, headers
    std::string envPrefix;     // "<envPrefix>DATA_DIR" and "<envPrefix>ASSETS" name folders
    // Searched after the folders beside the executable (installed assets, the source tree).
    std::vector<std::string> builtInAssetFolders;

    // Until a host names one: a neutral identity of the engine's own.
    static const AppIdentity& current();
    static void use(const AppIdentity& identity);
};

}  // namespace engine
