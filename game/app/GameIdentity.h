// SPDX-License-Identifier: GPL-3.0-or-later
// The game's name as the engine uses it: the data folder (~/.local/share/tavrel/quennet/),
// QUENNET_DATA_DIR and QUENNET_ASSETS, the installed assets, "quennet.log", the settings
// header. Every host hands it to the engine first thing: stored files stay where they are.
#pragma once

#include "engine/base/AppIdentity.h"

class GameIdentity {
  public:
    static engine::AppIdentity get();
    // engine::AppIdentity::use(get()), then the file defaults that follow from it.
    static void use();
};
