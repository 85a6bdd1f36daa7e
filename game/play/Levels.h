// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve play screens: one behaviour (PlayScreen), each with its own row of content.
#pragma once

#include "game/play/PlayScreen.h"

#define QUENNET_DECLARE_LEVEL(N)         \
    class Level##N : public PlayScreen { \
      public:                            \
        static Level##N* create();       \
        Level##N() : PlayScreen(N) {}    \
    };
QUENNET_DECLARE_LEVEL(1)
QUENNET_DECLARE_LEVEL(2)
QUENNET_DECLARE_LEVEL(3)
QUENNET_DECLARE_LEVEL(4)
QUENNET_DECLARE_LEVEL(5)
QUENNET_DECLARE_LEVEL(6)
QUENNET_DECLARE_LEVEL(7)
QUENNET_DECLARE_LEVEL(8)
QUENNET_DECLARE_LEVEL(9)
QUENNET_DECLARE_LEVEL(10)
QUENNET_DECLARE_LEVEL(11)
QUENNET_DECLARE_LEVEL(12)
#undef QUENNET_DECLARE_LEVEL

// The play screen of level `number` (1..12); null for any other number or a failed screen.
PlayScreen* createLevelScreen(int number);
