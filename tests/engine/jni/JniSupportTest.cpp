// SPDX-License-Identifier: GPL-3.0-or-later
// JNI support without a real VM: no VM at all, and a scripted VM whose function tables hold
// just the calls the support makes, so lookups, exceptions, local references and thread
// attachment can be checked call by call.
#include "engine/jni/JniSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

using engine::JniMethodInfo;
using engine::JniSupport;

namespace {

// A scripted VM -------------------------------------------------------------

struct ScriptedVm {
    // Exact names, with slashes, that findClass accepts. Any other name fails as a missing class.
    std::set<std::string> classes;
    std::set<std::string> methods;  // name + signature
    bool pending = false;           // a Java exception is pending
    // Counts lookups made while an exception was pending. JNI forbids such calls, so the tests
    // require this to stay 0.
    int callsWithPendingException = 0;
    int clears = 0;
    std::vector<jobject> deleted;
    // JNI_EDETACHED tells the caller that attaching will help, while JNI_EVERSION tells it that no
    // env can be had.
    jint getEnvStatus = JNI_OK;  // for threads that are not attached
    // Guards the attachment state, which worker threads reach through getEnv, attachCurrentThread
    // and detachCurrentThread. The lookup fields are used from the test thread alone and need no
    // lock.
    std::mutex mutex;
    std::set<std::thread::id> attached;
    int attaches = 0;
    int detaches = 0;
    std::u16string text;  // what every jstring holds
};

// JNI table entries are plain function pointers with no room for a context, so the fakes find the
// current test's VM here. SetUp must set it before any fake runs.
ScriptedVm* scripted = nullptr;
// Only the addresses of these two matter: they serve as non-null handles that a test can compare.
char classToken;
char methodToken;
// Zeroed, so entries that SetUp does not fill stay null and a call beyond the scripted ones has no
// function to reach.
JNINativeInterface_ envTable{};
JNIEnv fakeEnv{};
JNIInvokeInterface_ vmTable{};
JavaVM fakeVm{};

jclass JNICALL findClass(JNIEnv*, const char* name) {
    // Adds 1 when an exception is pending and 0 otherwise. It comes before the lookup, so a
    // failure of this very call is not counted against it.
    scripted->callsWithPendingException += scripted->pending;
    if (scripted->classes.count(name)) {
        return reinterpret_cast<jclass>(&classToken);
    }
    // As in a real VM, failure is a null result plus a pending exception, and the caller has to
    // clear it before its next lookup.
    scripted->pending = true;  // NoClassDefFoundError
    return nullptr;
}

jmethodID JNICALL getStaticMethodId(JNIEnv*, jclass, const char* name, const char* signature) {
    scripted->callsWithPendingException += scripted->pending;
    // Name and signature are joined with nothing between them, so "showInterStitial" with "()V"
    // matches while the same name with "(I)V" does not. The class argument plays no part.
    if (scripted->methods.count(std::string(name) + signature)) {
        return reinterpret_cast<jmethodID>(&methodToken);
    }
    scripted->pending = true;  // NoSuchMethodError
    return nullptr;
}

jboolean JNICALL exceptionCheck(JNIEnv*) {
    return scripted->pending ? JNI_TRUE : JNI_FALSE;
}

void JNICALL exceptionClear(JNIEnv*) {
    scripted->pending = false;
    ++scripted->clears;
}

void JNICALL deleteLocalRef(JNIEnv*, jobject object) {
    // Nothing is freed. The list only lets a test count how many references were given back.
    scripted->deleted.push_back(object);
}

jsize JNICALL getStringLength(JNIEnv*, jstring) {
    // The length is in UTF-16 units, not characters: U+1F600 counts as two.
    return jsize(scripted->text.size());
}

void JNICALL getStringRegion(JNIEnv*, jstring, jsize start, jsize length, jchar* out) {
    // Writes exactly length units and no terminator, so the caller's buffer must hold that many.
    for (jsize i = 0; i < length; ++i) out[i] = jchar(scripted->text[size_t(start + i)]);
}

jint JNICALL getEnv(JavaVM*, void** env, jint) {
    std::lock_guard<std::mutex> lock(scripted->mutex);
    // The answer depends on the calling thread: an attached one gets the env, and any other gets a
    // null env with the scripted status.
    if (scripted->attached.count(std::this_thread::get_id())) {
        *env = &fakeEnv;
        return JNI_OK;
    }
    *env = nullptr;
    return scripted->getEnvStatus;
}

jint JNICALL attachCurrentThread(JavaVM*, void** env, void*) {
    std::lock_guard<std::mutex> lock(scripted->mutex);
    // Remembering the thread makes its next getEnv succeed, so a second attach would show up in
    // the counter as a needless one.
    scripted->attached.insert(std::this_thread::get_id());
    ++scripted->attaches;
    *env = &fakeEnv;
    return JNI_OK;
}

jint JNICALL detachCurrentThread(JavaVM*) {
    std::lock_guard<std::mutex> lock(scripted->mutex);
    // Takes the calling thread as the one to detach, as JNI does, so the call has to come from the
    // thread that is ending.
    scripted->attached.erase(std::this_thread::get_id());
    ++scripted->detaches;
    return JNI_OK;
}

class JniSupportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        envTable.FindClass = findClass;
        envTable.GetStaticMethodID = getStaticMethodId;
        envTable.ExceptionCheck = exceptionCheck;
        envTable.ExceptionClear = exceptionClear;
        envTable.DeleteLocalRef = deleteLocalRef;
        envTable.GetStringLength = getStringLength;
        envTable.GetStringRegion = getStringRegion;
        fakeEnv.functions = &envTable;
        vmTable.GetEnv = getEnv;
        vmTable.AttachCurrentThread = attachCurrentThread;
        vmTable.DetachCurrentThread = detachCurrentThread;
        fakeVm.functions = &vmTable;

        // GoogleTest builds a new fixture for each test, so vm_ starts with zero counters and no
        // pending exception.
        scripted = &vm_;
        vm_.classes = {"com/tavrel/quennet/Quennet"};
        // "Sharetwitter" is not in this set, and the lookup tests use it as the method a host
        // lacks.
        vm_.methods = {"showInterStitial()V", "sharefacebook()V"};
        vm_.getEnvStatus = JNI_EDETACHED;
        vm_.attached = {std::this_thread::get_id()};  // the thread that made the VM
        // The sink captures this fixture, so TearDown has to put the previous one back before log_
        // is destroyed.
        previousSink_ =
            engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
        // Without the reset, a failure logged by an earlier test would use up the single line, and
        // the log counts below would depend on test order.
        JniSupport::resetLogOnce();  // each test is a process of its own
    }
    void TearDown() override {
        // The fake VM reaches vm_ through a global pointer, so the support must let go of it
        // before the fixture dies.
        JniSupport::setJavaVM(nullptr);
        engine::setLogSink(previousSink_);
    }

    ScriptedVm vm_;
    std::vector<std::string> log_;
    engine::LogSink previousSink_;
};

// Tests -------------------------------------------------------------------

TEST_F(JniSupportTest, WithoutAVmEverythingFailsQuietly) {
    JniSupport::setJavaVM(nullptr);
    EXPECT_EQ(JniSupport::getJavaVM(), nullptr);
    EXPECT_EQ(JniSupport::getEnv(), nullptr);

    JniMethodInfo info;
    EXPECT_FALSE(JniSupport::getStaticMethodInfo(info, "com/tavrel/quennet/Quennet",
                                                 "showInterStitial", "()V"));
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_EQ(info.methodID, nullptr);
    EXPECT_FALSE(JniSupport::clearException(nullptr, "nothing"));
}

TEST_F(JniSupportTest, LookupsReportFailureAndLeaveNoExceptionOrReference) {
    JniSupport::setJavaVM(&fakeVm);
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
        bool found;
        size_t deletedRefs;  // the class reference, when only the method is missing
    };
    // Rows three and four find the class but not the method, so the class reference has to be
    // given back. Row five fails at the class itself and has no reference to return.
    const std::vector<Case> cases = {
        {"com/tavrel/quennet/Quennet", "showInterStitial", "()V", true, 0},
        {"com/tavrel/quennet/Quennet", "sharefacebook", "()V", true, 0},
        {"com/tavrel/quennet/Quennet", "Sharetwitter", "()V", false, 1},
        {"com/tavrel/quennet/Quennet", "showInterStitial", "(I)V", false, 1},
        {"com/tavrel/quennet/Missing", "showInterStitial", "()V", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.method + c.signature);
        // Reset per row, unlike log_, which must run on because the check after the loop covers
        // all five rows.
        vm_.deleted.clear();
        JniMethodInfo info;
        EXPECT_EQ(JniSupport::getStaticMethodInfo(info, c.className, c.method, c.signature),
                  c.found);
        EXPECT_FALSE(vm_.pending);
        EXPECT_EQ(vm_.callsWithPendingException, 0);
        EXPECT_EQ(vm_.deleted.size(), c.deletedRefs);
        if (c.found) {
            EXPECT_EQ(info.env, &fakeEnv);
            EXPECT_EQ(info.classID, reinterpret_cast<jclass>(&classToken));
            EXPECT_EQ(info.methodID, reinterpret_cast<jmethodID>(&methodToken));
        } else {
            EXPECT_EQ(info.classID, nullptr);
            EXPECT_EQ(info.methodID, nullptr);
        }
    }
    // Three lookups failed, for two reasons: the first failure alone is logged.
    ASSERT_EQ(log_.size(), 1u);
    // The one logged line has to name the third row, the first to fail.
    EXPECT_NE(log_[0].find("Sharetwitter"), std::string::npos);
}

TEST_F(JniSupportTest, AHostWithoutTheMethodIsLoggedOnceHoweverOftenItIsAsked) {
    JniSupport::setJavaVM(&fakeVm);
    // Twenty rounds with two failing lookups each make 40 failures, for a missing method and a
    // missing class, and still one line.
    for (int call = 0; call < 20; ++call) {
        JniMethodInfo info;
        EXPECT_FALSE(JniSupport::getStaticMethodInfo(info, "com/tavrel/quennet/Quennet",
                                                     "Sharetwitter", "()V"));
        EXPECT_FALSE(JniSupport::getStaticMethodInfo(info, "com/tavrel/quennet/Gone",
                                                     "showInterStitial", "()V"));
    }
    EXPECT_EQ(log_.size(), 1u);
}

// Java strings are UTF-16; the file system wants UTF-8, not the JVM's modified UTF-8.
TEST_F(JniSupportTest, StringsAreReadAsUtf16) {
    JniSupport::setJavaVM(&fakeVm);
    // Any non-null handle will do, because the string fakes ignore it and read vm_.text.
    jstring any = reinterpret_cast<jstring>(&classToken);
    struct Case {
        const char* what;
        std::u16string text;
        bool ok;
        std::string utf8;
    };
    // The emoji is the pair D83D DE00 in UTF-16 and must come out as the four bytes F0 9F 98 80.
    // In the row above it the literal is split after \xbc because the letters b and e of "ber" are
    // hex digits and would be read as part of the escape.
    const std::vector<Case> cases = {
        {"ascii", u"/data/quennet/", true, "/data/quennet/"},
        {"empty", u"", true, ""},
        {"two and three bytes", u"/daten/\u00fcber/\u6570\u636e", true,
         "/daten/\xc3\xbc"
         "ber/\xe6\x95\xb0\xe6\x8d\xae"},
        // Modified UTF-8 writes this as two three-byte halves.
        {"emoji (a surrogate pair)", u"/home/\U0001F600/", true, "/home/\xf0\x9f\x98\x80/"},
        // Modified UTF-8 writes U+0000 as C0 80.
        {"U+0000", std::u16string(u"a\0b", 3), true, std::string("a\0b", 3)},
        {"lone high surrogate", std::u16string(1, char16_t(0xd83d)), false, ""},
        {"high surrogate then text", std::u16string({char16_t(0xd83d), u'x'}), false, ""},
        {"lone low surrogate", std::u16string({u'x', char16_t(0xde00)}), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vm_.text = c.text;
        // Starting with old text shows that the output is replaced in all cases: a failed
        // conversion must leave it empty, not unchanged.
        std::string out = "left over";
        EXPECT_EQ(JniSupport::toUtf8(&fakeEnv, any, out), c.ok);
        EXPECT_EQ(out, c.utf8);
    }
    std::string out;
    EXPECT_FALSE(JniSupport::toUtf8(&fakeEnv, nullptr, out));
}

TEST_F(JniSupportTest, AnExceptionLeftPendingIsClearedBeforeTheNextLookup) {
    JniSupport::setJavaVM(&fakeVm);
    vm_.pending = true;  // e.g. thrown by the previous host call
    JniMethodInfo info;
    EXPECT_TRUE(JniSupport::getStaticMethodInfo(info, "com/tavrel/quennet/Quennet",
                                                "showInterStitial", "()V"));
    // findClass would have counted the pending exception, so 0 proves that it was cleared before
    // the first lookup.
    EXPECT_EQ(vm_.callsWithPendingException, 0);
    // The lookup succeeds, so this line can only report the exception that was cleared.
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(JniSupportTest, ClearExceptionLogsOneLineNamingTheContext) {
    JniSupport::setJavaVM(&fakeVm);
    EXPECT_FALSE(JniSupport::clearException(&fakeEnv, "showInterStitial"));
    EXPECT_TRUE(log_.empty());

    vm_.pending = true;
    EXPECT_TRUE(JniSupport::clearException(&fakeEnv, "showInterStitial"));
    EXPECT_FALSE(vm_.pending);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("showInterStitial"), std::string::npos);
}

TEST_F(JniSupportTest, AnotherThreadIsAttachedOnceAndDetachedWhenItEnds) {
    JniSupport::setJavaVM(&fakeVm);
    EXPECT_EQ(JniSupport::getEnv(), &fakeEnv);
    EXPECT_EQ(vm_.attaches, 0) << "the VM's own thread is attached already";

    JNIEnv* first = nullptr;
    JNIEnv* second = nullptr;
    std::thread worker([&] {
        first = JniSupport::getEnv();
        // The first call finds the thread detached and attaches it. This one must find it attached
        // and leave the counter at 1.
        second = JniSupport::getEnv();
    });
    // The detach happens as the thread ends, so the counters may be read only after the join.
    worker.join();
    EXPECT_EQ(first, &fakeEnv);
    EXPECT_EQ(second, &fakeEnv);
    EXPECT_EQ(vm_.attaches, 1);
    EXPECT_EQ(vm_.detaches, 1);
}

TEST_F(JniSupportTest, AVmThatRefusesTheThreadGivesNoEnv) {
    JniSupport::setJavaVM(&fakeVm);
    // This status does not mean "detached", so attaching is no remedy and must not be tried.
    vm_.getEnvStatus = JNI_EVERSION;
    // Starts non-null, so the null seen after the join must have come from the worker.
    JNIEnv* env = &fakeEnv;
    std::thread worker([&] { env = JniSupport::getEnv(); });
    worker.join();
    EXPECT_EQ(env, nullptr);
    EXPECT_EQ(vm_.attaches, 0);
    EXPECT_EQ(log_.size(), 1u);
}

}  // namespace
