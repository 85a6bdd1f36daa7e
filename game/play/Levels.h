// The twelve play screens. (Placeholder until the play screens land.)
#pragma once

#include "engine/scene/Layer.h"

#define QUENNET_DECLARE_LEVEL(N)            \
    class Level##N : public engine::Layer { \
    public:                                 \
        static Level##N* create();          \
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
