// Placeholder play screens.
#include "game/play/Levels.h"

#define QUENNET_DEFINE_LEVEL(N)           \
    Level##N* Level##N::create() {        \
        Level##N* layer = new Level##N(); \
        if (layer->init()) {              \
            layer->autorelease();         \
            return layer;                 \
        }                                 \
        delete layer;                     \
        return nullptr;                   \
    }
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
