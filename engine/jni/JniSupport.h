// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge to a Java VM: keeps the VM from JNI_OnLoad, gives the JNIEnv of the current
// thread (attaching it when needed) and looks up static methods.
#pragma once

#include <jni.h>

#include <cstddef>
#include <string>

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
    // cleared. className uses slashes: "com/tavrel/quennet/Quennet". The first failure in a
    // process is logged, later ones not: a host without the class fails at every call.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature);
    // Clears a pending Java exception, logging one line naming `context`; true if one was pending.
    static bool clearException(JNIEnv* env, const char* context);

    // A Java string as UTF-8, read as UTF-16 (GetStringUTFChars gives modified UTF-8, which
    // spells U+0000 and every character beyond U+FFFF differently). False for a null string,
    // a pending exception, or a lone surrogate, which no UTF-8 text can hold.
    static bool toUtf8(JNIEnv* env, jstring text, std::string& out);
    static bool utf16ToUtf8(const jchar* units, size_t count, std::string& out);

    // Forgets that a lookup failure was logged (tests: a new process).
    static void resetLogOnce();
};

}  // namespace engine
