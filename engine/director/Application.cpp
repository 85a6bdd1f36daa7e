// SPDX-License-Identifier: GPL-3.0-or-later
// The application object's base.
#include "engine/director/Application.h"

#include "engine/director/Director.h"

namespace engine {

namespace {
// Not owned: points at the application constructed last, and is null again once that one is
// destroyed.
Application* instance = nullptr;
}

Application::Application() {
    instance = this;
}

Application::~Application() {
    // With two alive, destroying the older must not unregister the newer.
    if (instance == this)
        instance = nullptr;
}

Application* Application::getInstance() {
    return instance;
}

// Runs no frame loop: it returns as soon as the launch handler does, with 1 when that returned
// false.
int Application::run() {
    return applicationDidFinishLaunching() ? 0 : 1;
}

void Application::setAnimationInterval(double seconds) {
    Director::getInstance()->setAnimationInterval(seconds);
}

}  // namespace engine
