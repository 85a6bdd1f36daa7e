// The bridge to a Java VM: keeps the VM from JNI_OnLoad, gives the JNIEnv of the current
// thread (attaching it when needed) and looks up static methods.
#pragma once

#include <jni.h>

namespace engine {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference: the caller deletes it
    jmethodID methodID = nullptr;
};

class JniSupport {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // Null without a VM or when attaching fails.
    static JNIEnv* getEnv();
    // False when there is no env, class or method; a Java exception raised by the lookup is
    // cleared. className uses slashes: "com/tavrel/quennet/Quennet".
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature);
    // Clears a pending Java exception, logging one line naming `context`; true if one was pending.
    static bool clearException(JNIEnv* env, const char* context);
};

}  // namespace engine
