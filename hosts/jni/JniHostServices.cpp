// SPDX-License-Identifier: GPL-3.0-or-later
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

bool JniHostServices::speak(const std::string& text, const std::string& language) {
    engine::JniMethodInfo info;
    if (!engine::JniSupport::getStaticMethodInfo(info, kHostClass, "speak",
                                                 "(Ljava/lang/String;Ljava/lang/String;)Z"))
        return false;  // an activity without a voice of its own
    JNIEnv* env = info.env;
    bool spoke = false;
    jstring javaText = env->NewStringUTF(text.c_str());
    jstring javaLanguage = javaText ? env->NewStringUTF(language.c_str()) : nullptr;
    if (javaText && javaLanguage) {
        spoke = env->CallStaticBooleanMethod(info.classID, info.methodID, javaText, javaLanguage) ==
                JNI_TRUE;
    }
    // A string that could not be made, or a host that threw, spoke nothing.
    if (engine::JniSupport::clearException(env, "speak"))
        spoke = false;
    if (javaText)
        env->DeleteLocalRef(javaText);
    if (javaLanguage)
        env->DeleteLocalRef(javaLanguage);
    env->DeleteLocalRef(info.classID);
    return spoke;
}

std::string JniHostServices::locale() {
    engine::JniMethodInfo info;
    if (!engine::JniSupport::getStaticMethodInfo(info, "java/util/Locale", "getDefault",
                                                 "()Ljava/util/Locale;"))
        return std::string();
    JNIEnv* env = info.env;
    std::string tag;
    jobject locale = env->CallStaticObjectMethod(info.classID, info.methodID);
    if (!engine::JniSupport::clearException(env, "Locale.getDefault") && locale) {
        jmethodID toTag = env->GetMethodID(info.classID, "toLanguageTag", "()Ljava/lang/String;");
        if (!engine::JniSupport::clearException(env, "Locale.toLanguageTag") && toTag) {
            auto text = static_cast<jstring>(env->CallObjectMethod(locale, toTag));
            if (!engine::JniSupport::clearException(env, "Locale.toLanguageTag") && text)
                engine::JniSupport::toUtf8(env, text, tag);
            if (text)
                env->DeleteLocalRef(text);
        }
    }
    if (locale)
        env->DeleteLocalRef(locale);
    env->DeleteLocalRef(info.classID);
    return tag;
}
