// The JNI bridge. Every call that may raise a Java exception is followed by a check, so the
// library stays clean under `java -Xcheck:jni`, and no exception escapes into the game.
#include "engine/jni/JniSupport.h"

#include <atomic>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::atomic<JavaVM*> javaVM{nullptr};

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
        log("JNI: class %s not found", className);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();  // NoSuchMethodError
    }
    if (!method) {
        log("JNI: static method %s.%s%s not found", className, methodName, signature);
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

}  // namespace engine
