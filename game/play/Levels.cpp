// SPDX-License-Identifier: GPL-3.0-or-later
// The factories of the twelve play screens.
#include "game/play/Levels.h"

#include "game/app/GameShape.h"

// Builds a play screen from a bare level number: the macro gives each LevelN class its create(),
// and createLevelScreen picks one of them from a table. The classes differ only in the number they
// hand to PlayScreen.
#define QUENNET_DEFINE_LEVEL(N)          \
    Level##N* Level##N::create() {       \
        return createScreen<Level##N>(); \
    }
// A level declared in the header but left out here fails to link once the table calls its
// create().
QUENNET_DEFINE_LEVEL(1)
QUENNET_DEFINE_LEVEL(2)
QUENNET_DEFINE_LEVEL(3)
QUENNET_DEFINE_LEVEL(4)
QUENNET_DEFINE_LEVEL(5)
QUENNET_DEFINE_LEVEL(6)
QUENNET_DEFINE_LEVEL(7)
QUENNET_DEFINE_LEVEL(8)
QUENNET_DEFINE_LEVEL(9)
QUENNET_DEFINE_LEVEL(10)
QUENNET_DEFINE_LEVEL(11)
QUENNET_DEFINE_LEVEL(12)
#undef QUENNET_DEFINE_LEVEL

PlayScreen* createLevelScreen(int number) {
    // Order is the mapping: entry i makes level i + 1. The lambdas convert the result, since a
    // function returning Level1* can't itself serve as one returning PlayScreen*.
    static PlayScreen* (*const factories[])() = {
        [] { return static_cast<PlayScreen*>(Level1::create()); },
        [] { return static_cast<PlayScreen*>(Level2::create()); },
        [] { return static_cast<PlayScreen*>(Level3::create()); },
        [] { return static_cast<PlayScreen*>(Level4::create()); },
        [] { return static_cast<PlayScreen*>(Level5::create()); },
        [] { return static_cast<PlayScreen*>(Level6::create()); },
        [] { return static_cast<PlayScreen*>(Level7::create()); },
        [] { return static_cast<PlayScreen*>(Level8::create()); },
        [] { return static_cast<PlayScreen*>(Level9::create()); },
        [] { return static_cast<PlayScreen*>(Level10::create()); },
        [] { return static_cast<PlayScreen*>(Level11::create()); },
        [] { return static_cast<PlayScreen*>(Level12::create()); }};
    // Catches a missing or extra entry, but not two swapped ones.
    static_assert(sizeof factories / sizeof factories[0] == GameShape::kLevelCount,
                  "one per level");
    // The range test must come first: 12 reads factories[11], but 0 would index -1.
    return GameShape::isLevel(number) ? factories[number - 1]() : nullptr;
}
