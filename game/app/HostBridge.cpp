// Calls into the Java host activity. One call: look up, call, clear what the host threw,
// drop the class reference.
#include "game/app/HostBridge.h"

#include "engine/jni/JniSupport.h"

namespace {

constexpr const char* kHostClass = "com/tavrel/quennet/Quennet";
constexpr const char* kSignature = "()V";

HostBridge::Recorder& recorder() {
    static HostBridge::Recorder instance;
    return instance;
}

void callHost(const char* method) {
    if (recorder())
        recorder()(method);
    engine::JniMethodInfo info;
    if (!engine::JniSupport::getStaticMethodInfo(info, kHostClass, method, kSignature))
        return;  // no VM, class or method: skipped without a word
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    // A pending exception would make the next JNI call on this thread undefined.
    engine::JniSupport::clearException(info.env, method);
    info.env->DeleteLocalRef(info.classID);
}

}  // namespace

void HostBridge::showInterStitial() {
    callHost("showInterStitial");
}

void HostBridge::sharefacebook() {
    callHost("sharefacebook");
}

void HostBridge::Sharetwitter() {
    callHost("Sharetwitter");
}

void HostBridge::openSettings() {
    if (recorder())
        recorder()("openSettings");
}

void HostBridge::setRecorder(Recorder recorder_) {
    recorder() = std::move(recorder_);
}
