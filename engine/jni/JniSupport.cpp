// SPDX-License-Identifier: GPL-3.0-or-later
// The JNI bridge. Every call that may raise a Java exception is followed by a check, so the
// library stays clean under `java -Xcheck:jni`, and no exception escapes into the game.
#include "engine/jni/JniSupport.h"

#include <atomic>
#include <cstdint>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::atomic<JavaVM*> javaVM{nullptr};
std::atomic<bool> lookupFailureLogged{false};

// One line per process: a host without the class or method lacks it for good, and the game
// asks at every call.
bool firstLookupFailure() {
    return !lookupFailureLogged.exchange(true);
}

void appendUtf8(uint32_t codePoint, std::string& out) {
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xc0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        out += char(0xe0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3f));
        out += char(0x80 | (codePoint & 0x3f));
    } else {
        out += char(0xf0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3f));
        out += char(0x80 | ((codePoint >> 6) & 0x3f));
        out += char(0x80 | (codePoint & 0x3f));
    }
}

// A thread we attached is detached when it ends; the VM cannot shut down while a dead
// thread still counts as attached.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
};

thread_local ThreadAttachment attachment;

}  // namespace

void JniSupport::setJavaVM(JavaVM* vm) {
    javaVM.store(vm);
}

JavaVM* JniSupport::getJavaVM() {
    return javaVM.load();
}

JNIEnv* JniSupport::getEnv() {
    JavaVM* vm = javaVM.load();
    if (!vm) {
        return nullptr;
    }
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (status != JNI_EDETACHED) {
        log("JNI: GetEnv failed (%d)", static_cast<int>(status));
        return nullptr;
    }
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK ||
        !attached) {
        log("JNI: cannot attach the current thread");
        return nullptr;
    }
    attachment.vm = vm;
    return attached;
}

bool JniSupport::getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                     const char* methodName, const char* signature) {
    if (!className || !methodName || !signature) {
        return false;
    }
    JNIEnv* env = getEnv();
    if (!env) {
        return false;
    }
    // A lookup with an exception still pending is itself a JNI error.
    clearException(env, "an earlier call");

    jclass cls = env->FindClass(className);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();  // NoClassDefFoundError: an answer, not a fault
    }
    if (!cls) {
        if (firstLookupFailure()) {
            log("JNI: class %s not found", className);
        }
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();  // NoSuchMethodError
    }
    if (!method) {
        if (firstLookupFailure()) {
            log("JNI: static method %s.%s%s not found", className, methodName, signature);
        }
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

bool JniSupport::clearException(JNIEnv* env, const char* context) {
    if (!env || !env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    log("JNI: Java exception in %s", context ? context : "a native call");
    return true;
}

bool JniSupport::toUtf8(JNIEnv* env, jstring text, std::string& out) {
    out.clear();
    if (!env || !text) {
        return false;
    }
    const jsize length = env->GetStringLength(text);
    if (clearException(env, "GetStringLength") || length < 0) {
        return false;
    }
    std::basic_string<jchar> units(size_t(length), jchar(0));
    if (length > 0) {
        env->GetStringRegion(text, 0, length, &units[0]);
        if (clearException(env, "GetStringRegion")) {
            return false;
        }
    }
    return utf16ToUtf8(units.data(), units.size(), out);
}

bool JniSupport::utf16ToUtf8(const jchar* units, size_t count, std::string& out) {
    out.clear();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t unit = units[i];
        if (unit >= 0xd800 && unit <= 0xdbff) {
            const uint32_t low = i + 1 < count ? units[i + 1] : 0;
            if (low < 0xdc00 || low > 0xdfff) {
                out.clear();
                return false;
            }
            appendUtf8(0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00), out);
            ++i;
        } else if (unit >= 0xdc00 && unit <= 0xdfff) {
            out.clear();
            return false;
        } else {
            appendUtf8(unit, out);
        }
    }
    return true;
}

void JniSupport::resetLogOnce() {
    lookupFailureLogged.store(false);
}

}  // namespace engine
