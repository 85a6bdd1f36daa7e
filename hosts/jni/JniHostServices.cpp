// One call: look up, call, clear what the host threw, drop the class reference.
#include "hosts/jni/JniHostServices.h"

#include "engine/jni/JniSupport.h"

namespace {

constexpr const char* kHostClass = "com/tavrel/quennet/Quennet";
constexpr const char* kSignature = "()V";

void callHost(const char* method) {
    engine::JniMethodInfo info;
    if (!engine::JniSupport::getStaticMethodInfo(info, kHostClass, method, kSignature))
        return;  // no VM, class or method: skipped without a word
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    // A pending exception would make the next JNI call on this thread undefined.
    engine::JniSupport::clearException(info.env, method);
    info.env->DeleteLocalRef(info.classID);
}

}  // namespace

void JniHostServices::showInterstitial() {
    callHost("showInterStitial");
}

void JniHostServices::share(ShareTarget target) {
    callHost(target == ShareTarget::Facebook ? "sharefacebook" : "Sharetwitter");
}
