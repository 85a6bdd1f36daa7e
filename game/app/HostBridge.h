// Calls into the Java host activity "com/tavrel/quennet/Quennet" (static, "()V").
// A failed lookup skips the call silently; a Java exception the method throws is logged
// and cleared, and the game goes on.
#pragma once

#include <functional>
#include <string>

class HostBridge {
  public:
    HostBridge() = delete;

    static void showInterStitial();
    static void sharefacebook();
    static void Sharetwitter();
    // The title's grown-ups button: the host asks a grown-up (its gate) and, once passed,
    // calls SceneManager::goSettings. Only the recorder hears it ("openSettings"): the Java
    // activity has no such method.
    static void openSettings();

    // Tests and the desktop host: sees every request by method name (also without a VM).
    using Recorder = std::function<void(const std::string& method)>;
    static void setRecorder(Recorder recorder);
};
