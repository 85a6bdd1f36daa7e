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

    // Tests and the desktop host: sees every request by method name (also without a VM).
    using Recorder = std::function<void(const std::string& method)>;
    static void setRecorder(Recorder recorder);
};
