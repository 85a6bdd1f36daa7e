// Each call goes to the current host, when there is one.
#include "game/app/HostBridge.h"

#include "game/app/HostServices.h"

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

void HostBridge::speak(const std::string& text) {
    if (HostServices* host = HostServices::get())
        host->speak(text);
}

void HostBridge::storedFilesChanged() {
    if (HostServices* host = HostServices::get())
        host->storedFilesChanged();
}
