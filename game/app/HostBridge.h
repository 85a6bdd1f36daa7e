// SPDX-License-Identifier: GPL-3.0-or-later
// The game's calls to its host, under the names the game uses for them; each goes to the
// host's HostServices (game/app/HostServices.h), or nowhere before a host set them.
#pragma once

#include <functional>
#include <string>

#include "game/app/HostServices.h"

class HostBridge {
  public:
    HostBridge() = delete;

    static void showInterStitial();
    static void sharefacebook();
    static void Sharetwitter();
    // The title's grown-ups button (see HostServices::openSettings).
    static void openSettings();
    static void openLink(const std::string& url);
    // In the chosen language; true when the host spoke it.
    static bool speak(const std::string& text);
    static void storedFilesChanged();
    // `ready(true)` at once without a host (see HostServices::prepareLevel).
    static void prepareLevel(int level, std::function<void(bool ready)> ready);
    // See HostServices::fetchLanguage; ready at once without a host.
    static void fetchLanguage(const std::string& code, HostServices::LanguageReady ready);
};
