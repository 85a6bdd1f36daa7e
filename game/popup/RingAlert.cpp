// Placeholder popup.
#include "game/popup/RingAlert.h"

RingAlert* RingAlert::create() {
    RingAlert* layer = new RingAlert();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool RingAlert::init() { return engine::Layer::init(); }
