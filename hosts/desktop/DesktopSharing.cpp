// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's answers to the game's host requests.
#include "hosts/desktop/DesktopSharing.h"

#include <SDL.h>

#include <utility>

#include "engine/base/Log.h"
#include "game/app/SceneManager.h"
#include "hosts/desktop/ShareMail.h"

// Receives the game's requests by name and holds the sharing and settings ones behind the grown-up
// gate. onRequest() keeps the name in pending_ and opens the gate; passing it calls onPassed(),
// which opens the settings or hands the mail address to opener_. HostServices and the gate's
// callback both point at this object, so the destructor has to undo both.
DesktopSharing::DesktopSharing(std::string speechLibrary)
    : gate_(GrownUpGate::create()), speech_(std::move(speechLibrary)) {
    opener_ = [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0)
            return true;
        engine::log("Share: the mail program could not be opened: %s", SDL_GetError());
        return false;
    };
    if (gate_)
        gate_->setOnPassed([this] { onPassed(); });
    HostServices::set(this);
}

DesktopSharing::~DesktopSharing() {
    // Another object may have registered since; its registration is left alone.
    if (HostServices::get() == this)
        HostServices::set(nullptr);
    if (gate_)
        gate_->cancel();
}

void DesktopSharing::onRequest(const std::string& method) {
    if (method == "showInterStitial") {
        if (!interstitialSaid_)
            engine::log("Host request: showInterStitial (the desktop shows no ads; said once)");
        interstitialSaid_ = true;
        return;
    }
    engine::log("Host request: %s", method.c_str());
    if ((method == "sharefacebook" || method == "Sharetwitter" || method == "openSettings") &&
        gate_ && !gate_->isOpen()) {
        // Set before open(), since onPassed() reads it. A request made while the gate is open is
        // logged and dropped.
        pending_ = method;
        gate_->open();
    }
}

void DesktopSharing::onPassed() {
    // Emptied before acting, so one pass serves one request.
    const std::string passed = std::move(pending_);
    pending_.clear();
    if (passed == "openSettings") {
        engine::log("Grown-up settings opened");
        SceneManager::goSettings();
        return;
    }
    if (opener_ && opener_(ShareMail::getUrl()))
        engine::log("Share: the mail program was asked to open a message");
}
