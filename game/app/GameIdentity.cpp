// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/app/GameIdentity.h"

#include "engine/storage/FileUtils.h"

// Where the build installs the assets, and the source tree's (both from CMake).
#ifndef QUENNET_INSTALL_ASSETS
#define QUENNET_INSTALL_ASSETS ""
#endif
#ifndef QUENNET_SOURCE_ASSETS
#define QUENNET_SOURCE_ASSETS ""
#endif

engine::AppIdentity GameIdentity::get() {
    engine::AppIdentity identity;
    identity.organisation = "tavrel";
    identity.name = "quennet";
    identity.envPrefix = "QUENNET_";
    for (const char* folder : {QUENNET_INSTALL_ASSETS, QUENNET_SOURCE_ASSETS}) {
        if (*folder)
            identity.builtInAssetFolders.push_back(folder);
    }
    return identity;
}

void GameIdentity::use() {
    engine::AppIdentity::use(get());
    // Set before or after the first use of FileUtils: its defaults follow the identity.
    engine::FileUtils::shared().reset();
}
