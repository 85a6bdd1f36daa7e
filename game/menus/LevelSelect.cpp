// Placeholder level select.
#include "game/menus/LevelSelect.h"

LevelSelect* LevelSelect::create() {
    LevelSelect* layer = new LevelSelect();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LevelSelect::init() { return engine::Layer::init(); }
