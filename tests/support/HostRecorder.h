// SPDX-License-Identifier: GPL-3.0-or-later
// A host for tests: every request the game makes of its host, by the game's name for it
// ("showInterStitial", "sharefacebook", "Sharetwitter", "openSettings", "openLink <url>",
// "speak <text>", "storedFilesChanged"), handed to a callback.
#pragma once

#include <functional>
#include <string>

#include "game/app/HostServices.h"

namespace qtest {

class HostRecorder : public HostServices {
  public:
    using Callback = std::function<void(const std::string& request)>;

    void setCallback(Callback callback) { callback_ = std::move(callback); }

    void showInterstitial() override { note("showInterStitial"); }
    void share(ShareTarget target) override {
        note(target == ShareTarget::Facebook ? "sharefacebook" : "Sharetwitter");
    }
    void openSettings() override { note("openSettings"); }
    void openLink(const std::string& url) override { note("openLink " + url); }
    // "speak <text>" in English; "speak <text> [<language>]" in another language.
    bool speak(const std::string& text, const std::string& language) override {
        note("speak " + text + (language == "en-US" ? "" : " [" + language + "]"));
        return speaks_;
    }
    // Whether the recorded host has a voice (it "speaks" every request); none by default.
    void setSpeaks(bool speaks) { speaks_ = speaks; }
    void storedFilesChanged() override { note("storedFilesChanged"); }

  private:
    void note(const std::string& request) {
        if (callback_)
            callback_(request);
    }

    Callback callback_;
    bool speaks_ = false;
};

// Installs one process-wide recorder handing each request to `callback`; null uninstalls it.
void recordHostRequests(HostRecorder::Callback callback);

}  // namespace qtest
