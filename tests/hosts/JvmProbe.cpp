// SPDX-License-Identifier: GPL-3.0-or-later
// Test-only natives for SpeakTest.java, in a library of their own beside libquennet.so: they
// reach the running game through libquennet.so's own symbols (one game, one audio engine) to
// open a level, say where its objects are and list the sound files the game asked to play.
#include <jni.h>

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/play/PlayScreen.h"

namespace {

PlayScreen* findPlayScreen(engine::Node* node) {
    if (!node)
        return nullptr;
    if (auto* screen = dynamic_cast<PlayScreen*>(node))
        return screen;
    for (engine::Node* child : node->getChildren()) {
        if (PlayScreen* found = findPlayScreen(child))
            return found;
    }
    return nullptr;
}

PlayScreen* playScreen() {
    return findPlayScreen(engine::Director::getInstance()->getRunningScene());
}

engine::NullAudioBackend* recorder() {
    return dynamic_cast<engine::NullAudioBackend*>(engine::AudioEngine::shared().getBackend());
}

}  // namespace

extern "C" {

// The voice on, the way of playing `way`, sound into a recorder; then level `level` opens.
JNIEXPORT void JNICALL Java_com_tavrel_quennet_SpeakTest_openLevel(JNIEnv*, jclass, jint level,
                                                                   jint way) {
    engine::UserDefault::shared().setBoolForKey(SettingsKey::SpellingCheck, true);
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage, int(way));
    engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
    SceneManager::goLevel(int(level));
}

// Slot k's object on the running play screen: its name, or null.
JNIEXPORT jstring JNICALL Java_com_tavrel_quennet_SpeakTest_objectName(JNIEnv* env, jclass,
                                                                       jint k) {
    PlayScreen* screen = playScreen();
    if (!screen || k < 1 || size_t(k) > screen->getObjectNames().size())
        return nullptr;
    return env->NewStringUTF(screen->getObjectNames()[size_t(k - 1)].c_str());
}

// Where slot k's object is, in the world's units (y up): {x, y}, or null.
JNIEXPORT jfloatArray JNICALL Java_com_tavrel_quennet_SpeakTest_objectCentre(JNIEnv* env, jclass,
                                                                             jint k) {
    PlayScreen* screen = playScreen();
    if (!screen || k < 1 || size_t(k) > screen->getObjectNames().size() ||
        !screen->getSlot(int(k)).object)
        return nullptr;
    const engine::Vec2 at = screen->getSlot(int(k)).object->getPosition();
    const jfloat xy[2] = {at.x, at.y};
    jfloatArray out = env->NewFloatArray(2);
    if (out)
        env->SetFloatArrayRegion(out, 0, 2, xy);
    return out;
}

// The files of every effect played since the level opened, one a line.
JNIEXPORT jstring JNICALL Java_com_tavrel_quennet_SpeakTest_playedEffects(JNIEnv* env, jclass) {
    std::string lines;
    if (engine::NullAudioBackend* audio = recorder()) {
        for (const auto& call : audio->getCalls()) {
            if (call.name == "playEffect")
                lines += call.file + "\n";
        }
    }
    return env->NewStringUTF(lines.c_str());
}

}  // extern "C"
