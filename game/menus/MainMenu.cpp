// Placeholder title screen.
#include "game/menus/MainMenu.h"

MainMenu* MainMenu::create() {
    MainMenu* layer = new MainMenu();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MainMenu::init() { return engine::Layer::init(); }
