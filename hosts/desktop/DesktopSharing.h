// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop does with the game's requests to its host. There are no ads: the first
// interstitial request says so in the log, later ones are quiet. Either share button opens the
// grown-up gate; once it is passed, the user's mail program opens with a ready-made message
// (a mailto: link through SDL_OpenURL, which on Linux runs xdg-open). The title's grown-ups
// button opens the same gate; once it is passed, the settings screen shows. The game is never
// kept waiting: each request returns at once.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "game/app/HostServices.h"
#include "hosts/desktop/GrownUpGate.h"
#include "hosts/desktop/SpeechDispatcher.h"

class DesktopSharing : public HostServices {
  public:
    // Opens a URL with the desktop's handler; false when it could not.
    using UrlOpener = std::function<bool(const std::string& url)>;

    // speechLibrary: the speech-dispatcher library to load (another one only in tests).
    explicit DesktopSharing(std::string speechLibrary = SpeechDispatcher::kLibrary);
    DesktopSharing(const DesktopSharing&) = delete;
    DesktopSharing& operator=(const DesktopSharing&) = delete;
    // The game's host services from construction until destroyed.
    ~DesktopSharing() override;

    void showInterstitial() override { onRequest("showInterStitial"); }
    void share(ShareTarget target) override {
        onRequest(target == ShareTarget::Facebook ? "sharefacebook" : "Sharetwitter");
    }
    void openSettings() override { onRequest("openSettings"); }
    // The session's speech-dispatcher, where it runs and has a voice for the language.
    bool speak(const std::string& text, const std::string& language) override {
        return speech_.speak(text, language);
    }

    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }
    GrownUpGate* getGate() const { return gate_.get(); }

  private:
    void onRequest(const std::string& method);
    void onPassed();

    engine::Ptr<GrownUpGate> gate_;
    std::string pending_;  // the request the open gate stands before
    UrlOpener opener_;
    bool interstitialSaid_ = false;
    SpeechDispatcher speech_;
};
