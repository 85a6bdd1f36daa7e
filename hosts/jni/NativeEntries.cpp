// SPDX-License-Identifier: GPL-3.0-or-later
// The library's native entries: JNI_OnLoad and the instance methods of the Java class
// com.tavrel.quennet.GameRenderer (see hosts/java/README.md for the table). Each entry runs
// on the host's rendering thread; nothing here throws into Java. The launch, the frame step
// and the fit are the ones every host shares (hosts/common); this file keeps the JNI shape.
#include <jni.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/director/View.h"
#include "engine/jni/JniSupport.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameApp.h"
#include "game/app/GameIdentity.h"
#include "game/app/Language.h"
#include "hosts/common/CanvasFit.h"
#include "hosts/common/FrameStep.h"
#include "hosts/common/GameLaunch.h"
#include "hosts/jni/JniHostServices.h"

namespace {

constexpr jint kJniVersion = 0x00010004;  // JNI 1.4
constexpr const char* kForegroundEvent = "event_come_to_foreground";
constexpr double kFirstFrame = 1.0 / 60;

// The host's surface stand-in: the Java host has no GL, so the game draws off-screen.
// Like the GameApp, it lives as long as the process.
engine::Renderer* surface = nullptr;
GameApp* theApp = nullptr;
JniHostServices hostServices;
FrameStep frameStep;
// The screens keep the first surface's size; a later surface of another size is fitted.
CanvasFit fit;

int64_t lastFrameMicros = 0;
// Nothing was drawn before the first nativeRender: there is no frame to save yet.
bool drewFrame = false;

// A path from Java as UTF-8; "" for a null one, or one no file name can hold (a lone
// surrogate, U+0000), which is logged.
std::string toPath(JNIEnv* env, jstring text, const char* what) {
    std::string path;
    if (!text)
        return path;
    if (!engine::JniSupport::toUtf8(env, text, path) || path.find('\0') != std::string::npos) {
        engine::log("%s: the path is no valid file name; ignored", what);
        path.clear();
    }
    return path;
}

using TouchHandler = void (engine::View::*)(int, const int[], const float[], const float[]);

void sendOne(TouchHandler handler, jint id, jfloat x, jfloat y) {
    if (!theApp)
        return;  // no game yet
    const int ids[1] = {id};
    float xs[1] = {x};
    float ys[1] = {y};
    fit.toLogical(x, y, xs[0], ys[0]);
    (engine::View::shared().*handler)(1, ids, xs, ys);
}

// Arrays of different lengths are cut to the shortest; null arrays send nothing.
void sendMany(JNIEnv* env, TouchHandler handler, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!theApp || !ids || !xs || !ys)
        return;
    const jsize count = std::min(env->GetArrayLength(ids),
                                 std::min(env->GetArrayLength(xs), env->GetArrayLength(ys)));
    if (count <= 0)
        return;
    const size_t n = static_cast<size_t>(count);
    std::vector<jint> idValues(n);
    std::vector<jfloat> xValues(n);
    std::vector<jfloat> yValues(n);
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    if (engine::JniSupport::clearException(env, "touch arrays"))
        return;
    std::vector<int> hostIds(idValues.begin(), idValues.end());
    for (size_t k = 0; k < n; ++k) fit.toLogical(xValues[k], yValues[k], xValues[k], yValues[k]);
    (engine::View::shared().*handler)(int(count), hostIds.data(), xValues.data(), yValues.data());
}

// The largest surface side the off-screen renderer makes.
constexpr int kLargestSide = 16384;
// A surface size that cannot be drawn is said once, however often the host offers it.
bool badSizeLogged = false;

// First surface: size the view, create the one GameApp and run it. A size no surface can
// have starts nothing, so the next surface of a good size starts the game (it would otherwise
// run undrawn for the life of the process).
void startGame(int width, int height) {
    std::unique_ptr<engine::Renderer> made;
    if (width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide)
        made = engine::Renderer::createOffscreen(width, height);
    if (!made) {
        if (!badSizeLogged)
            engine::log("nativeInit: no surface of %dx%d can be drawn; waiting for another",
                        int(width), int(height));
        badSizeLogged = true;
        return;
    }
    badSizeLogged = false;
    surface = made.release();
    engine::AudioEngine::shared().openBackend(&engine::SdlAudioBackend::open);
    const engine::Size size(static_cast<float>(width), static_cast<float>(height));
    fit.setLogicalSize(size);
    fit.setWindowSize(size, size);
    // The language: a choice stored in the settings, else the phone's locale, else English.
    Language::shared().choose("", {JniHostServices::locale()});
    // The library never deletes it.
    theApp = launchGame(surface, size).release();
}

// Later surface: the running scene goes on; only drawing state is restored.
void restoreSurface(int width, int height) {
    const engine::Size size(static_cast<float>(width), static_cast<float>(height));
    fit.setWindowSize(size, size);
    engine::Director::getInstance()->restoreDrawingState();
    engine::NotificationCenter::shared().postNotification(kForegroundEvent);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    GameIdentity::use();
    engine::JniSupport::setJavaVM(vm);
    HostServices::set(&hostServices);
    return kJniVersion;
}

JNIEXPORT void JNICALL Java_com_tavrel_quennet_GameRenderer_nativeSetPaths(JNIEnv* env, jobject,
                                                                           jstring assetsDir,
                                                                           jstring writableDir) {
    const std::string assets = toPath(env, assetsDir, "nativeSetPaths");
    const std::string writable = toPath(env, writableDir, "nativeSetPaths");
    if (!assets.empty())
        engine::FileUtils::shared().setSearchPaths({assets});
    if (!writable.empty()) {
        engine::FileUtils::shared().setWritablePath(writable);
        engine::UserDefault::shared().reload();
    }
}

JNIEXPORT void JNICALL Java_com_tavrel_quennet_GameRenderer_nativeInit(JNIEnv*, jobject, jint width,
                                                                       jint height) {
    if (!theApp)
        startGame(width, height);
    else
        restoreSurface(width, height);
}

JNIEXPORT void JNICALL Java_com_tavrel_quennet_GameRenderer_nativeRender(JNIEnv*, jobject) {
    if (!theApp)
        return;
    const int64_t now = engine::Clock::nowMicroseconds();
    const double dt = lastFrameMicros != 0 ? double(now - lastFrameMicros) / 1e6 : kFirstFrame;
    lastFrameMicros = now;
    frameStep.run(dt);  // clamped there after a stall
    drewFrame = true;
}

JNIEXPORT void JNICALL Java_com_tavrel_quennet_GameRenderer_nativeOnPause(JNIEnv*, jobject) {
    if (!theApp)
        return;
    engine::View::shared().cancelAllTouches();
    theApp->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_com_tavrel_quennet_GameRenderer_nativeOnResume(JNIEnv*, jobject) {
    if (!theApp)
        return;
    theApp->applicationWillEnterForeground();
    lastFrameMicros = 0;  // the time in the background is not a frame
}

JNIEXPORT void JNICALL Java_com_tavrel_quennet_GameRenderer_nativeTouchesBegin(JNIEnv*, jobject,
                                                                               jint id, jfloat x,
                                                                               jfloat y) {
    sendOne(&engine::View::handleTouchesBegin, id, x, y);
}

JNIEXPORT void JNICALL Java_com_tavrel_quennet_GameRenderer_nativeTouchesEnd(JNIEnv*, jobject,
                                                                             jint id, jfloat x,
                                                                             jfloat y) {
    sendOne(&engine::View::handleTouchesEnd, id, x, y);
}

JNIEXPORT void JNICALL Java_com_tavrel_quennet_GameRenderer_nativeTouchesMove(JNIEnv* env, jobject,
                                                                              jintArray ids,
                                                                              jfloatArray xs,
                                                                              jfloatArray ys) {
    sendMany(env, &engine::View::handleTouchesMove, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_tavrel_quennet_GameRenderer_nativeTouchesCancel(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
    sendMany(env, &engine::View::handleTouchesCancel, ids, xs, ys);
}

JNIEXPORT jboolean JNICALL Java_com_tavrel_quennet_GameRenderer_nativeSaveFrame(JNIEnv* env,
                                                                                jobject,
                                                                                jstring pngPath) {
    const std::string path = toPath(env, pngPath, "nativeSaveFrame");
    if (path.empty() || !surface || !drewFrame)
        return JNI_FALSE;
    if (!engine::FileUtils::isReplaceable(path)) {
        engine::log("nativeSaveFrame: %s is not a regular file; not written over", path.c_str());
        return JNI_FALSE;
    }
    return surface->saveFramePng(path) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
