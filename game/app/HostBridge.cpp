// SPDX-License-Identifier: GPL-3.0-or-later
// Each call goes to the current host, when there is one.
#include "game/app/HostBridge.h"

#include <utility>

#include "game/app/HostServices.h"
#include "game/app/Language.h"

// Forwards each request to the host that is set at the moment of the call; the pointer is fetched
// anew each time and not kept, so a host may be replaced or cleared between calls. Without a host,
// plain requests do nothing and speak() returns false.
void HostBridge::showInterStitial() {
    if (HostServices* host = HostServices::get())
        host->showInterstitial();
}

void HostBridge::sharefacebook() {
    if (HostServices* host = HostServices::get())
        host->share(ShareTarget::Facebook);
}

void HostBridge::Sharetwitter() {
    if (HostServices* host = HostServices::get())
        host->share(ShareTarget::Twitter);
}

void HostBridge::openSettings() {
    if (HostServices* host = HostServices::get())
        host->openSettings();
}

void HostBridge::openLink(const std::string& url) {
    if (HostServices* host = HostServices::get())
        host->openLink(url);
}

bool HostBridge::speak(const std::string& text) {
    HostServices* host = HostServices::get();
    return host && host->speak(text, Language::shared().getSpeechTag());
}

// Without a host the callback runs inside this call, before it returns, so whatever `ready` uses
// must be set up beforehand. prepareLevel() works the same way.
void HostBridge::fetchLanguage(const std::string& code, HostServices::LanguageReady ready) {
    if (HostServices* host = HostServices::get())
        host->fetchLanguage(code, std::move(ready));
    else
        ready(true);
}

void HostBridge::storedFilesChanged() {
    if (HostServices* host = HostServices::get())
        host->storedFilesChanged();
}

void HostBridge::prepareLevel(int level, std::function<void(bool ready)> ready) {
    if (HostServices* host = HostServices::get())
        host->prepareLevel(level, std::move(ready));
    else
        ready(true);
}
