// SPDX-License-Identifier: GPL-3.0-or-later
// What the game asks of the host it runs in. Each host (desktop, browser, the JNI library)
// supplies one and sets it before launching the game; the game reaches its host only through
// it. Every request returns at once; a request the host does not answer does nothing.
#pragma once

#include <functional>
#include <string>

enum class ShareTarget { Facebook, Twitter };

class HostServices {
  public:
    virtual ~HostServices() = default;

    // Between rounds and at the title screen, where the phone app shows an advertisement.
    virtual void showInterstitial() {}
    // A share button on the title screen; the host asks a grown-up first.
    virtual void share(ShareTarget /*target*/) {}
    // The title's grown-ups button: the host asks a grown-up (its gate) and, once passed,
    // calls SceneManager::goSettings.
    virtual void openSettings() {}
    // A web address for the host's browser (behind the host's grown-up gate).
    virtual void openLink(const std::string& /*url*/) {}
    // Text read aloud by the host's own voice in language (a BCP 47 tag, "es-ES"): true when
    // the host took it, false at once when it has no voice for that language (the game then
    // plays its shipped recording).
    virtual bool speak(const std::string& /*text*/, const std::string& /*language*/) {
        return false;
    }
    // Another language's files (its texts, pictures, voices and font) made ready before the
    // game switches to it: ready(true) once they are there, ready(false) when they cannot be
    // had (the game keeps its language). A host with every language's files at hand answers
    // at once; one that fetches them (the browser) answers later, on the game's thread.
    using LanguageReady = std::function<void(bool ready)>;
    virtual void fetchLanguage(const std::string& /*code*/, LanguageReady ready) { ready(true); }
    // The game has finished a change to its stored files (a round's star, a setting): a host
    // that keeps them elsewhere (the browser's IndexedDB) writes them back now.
    virtual void storedFilesChanged() {}
    // A level is about to open. A host that fetches a level's files when first needed (the
    // browser) calls `ready` once, later: true when they are here, false when they could not
    // be had. A host that has every file calls it at once with true.
    virtual void prepareLevel(int /*level*/, std::function<void(bool ready)> ready) { ready(true); }

    // The host's services, or null before a host set them (then requests go nowhere). The
    // host keeps ownership and clears them (null) before they go.
    static void set(HostServices* services);
    static HostServices* get();
};
