// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's own voice through a stand-in libspeechd (tests/fakes/FakeSpeechd.cpp), loaded
// by the same dlopen: the name and its language reach the daemon when it has a voice for the
// language; without a daemon, a voice or the library, the game plays its shipped recording
// and the log says why, once.
#include "hosts/desktop/SpeechDispatcher.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/null/NullAudioBackend.h"
#include "game/app/Language.h"
#include "game/app/Speech.h"
#include "game/play/LevelContent.h"
#include "hosts/desktop/DesktopSharing.h"
#include "tests/support/GameFixture.h"

namespace {

constexpr const char* kFake = QUENNET_FAKE_SPEECHD;
constexpr const char* kNoLibrary =
    "speech: no speech-dispatcher library, the game's own voice speaks";
constexpr const char* kNoDaemon =
    "speech: speech-dispatcher is not running, the game's own voice speaks";

// The fake's own calls, from the same loaded copy the code under test opens.
class Fake {
  public:
    Fake() : handle_(dlopen(kFake, RTLD_NOW | RTLD_LOCAL)) {}
    ~Fake() {
        if (handle_)
            dlclose(handle_);
    }
    Fake(const Fake&) = delete;
    Fake& operator=(const Fake&) = delete;

    bool isLoaded() const { return handle_ != nullptr; }
    void reset(const char* voices, bool running) {
        call<void (*)(const char*, int)>("fake_speechd_reset")(voices, running ? 1 : 0);
    }
    int count(const char* what) { return call<int (*)(const char*)>("fake_speechd_count")(what); }
    std::string text() { return call<const char* (*)()>("fake_speechd_text")(); }
    std::string language() { return call<const char* (*)()>("fake_speechd_language")(); }
    int priority() { return call<int (*)()>("fake_speechd_priority")(); }
    int autospawn() { return call<int (*)()>("fake_speechd_autospawn")(); }

  private:
    template <typename Function>
    Function call(const char* name) {
        return reinterpret_cast<Function>(dlsym(handle_, name));
    }
    void* handle_;
};

class SpeechDispatcherTest : public qtest::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(fake_.isLoaded()) << dlerror();
    }
    void TearDown() override {
        Language::shared().reset();
        GameFixture::TearDown();
    }
    int logged(const std::string& line) const {
        int n = 0;
        for (const std::string& l : logLines()) n += l == line;
        return n;
    }
    Fake fake_;
};

TEST_F(SpeechDispatcherTest, TheTextAndItsLanguageReachADaemonWithAVoiceForIt) {
    fake_.reset("de,es-ES,zh", true);
    struct Case {
        const char* text;
        const char* tag;
        bool spoken;
    };
    const Case cases[] = {
        {"Perro", "es-ES", true},  // the voice's own tag
        {"Hund", "de-DE", true},   // a voice of the language, any region
        {"\xe7\x8b\x97", "zh-CN", true},
        {"Chien", "fr-FR", false},  // no French voice: the recording plays instead
        {"Perro", "es-MX", true},
        {"", "es-ES", false},  // nothing to say
    };
    {
        SpeechDispatcher speech(kFake);
        int says = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " " + c.tag);
            EXPECT_EQ(speech.speak(c.text, c.tag), c.spoken);
            if (!c.spoken) {
                EXPECT_EQ(fake_.count("say"), says) << "nothing said";
                continue;
            }
            EXPECT_EQ(fake_.count("say"), ++says);
            EXPECT_EQ(fake_.text(), c.text);
            EXPECT_EQ(fake_.language(), c.tag) << "set before the text is said";
            EXPECT_EQ(fake_.count("language"), fake_.count("say"));
            EXPECT_EQ(fake_.priority(), 3) << "SPD_TEXT: after what is being said";
        }
        EXPECT_EQ(fake_.count("open"), 1) << "one connection for all";
        EXPECT_EQ(fake_.autospawn(), 0) << "a daemon the session runs, never one started";
    }
    EXPECT_EQ(fake_.count("close"), 1) << "closed with the desktop's voice";
    EXPECT_TRUE(logLines().empty()) << logLines().front();
}

TEST_F(SpeechDispatcherTest, NoDaemonOrNoLibraryIsSaidOnceAndSpeaksNothing) {
    fake_.reset("es", false);
    SpeechDispatcher noDaemon(kFake);
    EXPECT_FALSE(noDaemon.speak("Perro", "es-ES"));
    EXPECT_FALSE(noDaemon.speak("Gato", "es-ES"));
    EXPECT_EQ(fake_.count("open"), 1) << "not asked again";
    EXPECT_EQ(fake_.count("say"), 0);
    EXPECT_EQ(logged(kNoDaemon), 1);

    SpeechDispatcher noLibrary("/nonexistent/libspeechd.so.2");
    EXPECT_FALSE(noLibrary.speak("Perro", "es-ES"));
    EXPECT_FALSE(noLibrary.speak("Gato", "es-ES"));
    EXPECT_EQ(logged(kNoLibrary), 1);
}

// The whole way a name takes on the desktop: the game's speech asks the desktop host, whose
// speech-dispatcher is there (the name reaches it, no recording) or is not (the recording
// of the name in the language plays, and the log says why).
TEST_F(SpeechDispatcherTest, ANameGoesToTheDaemonElseItsShippedRecordingPlays) {
    ASSERT_TRUE(startGame());
    ASSERT_TRUE(Language::shared().use("es"));
    const LevelRow* row = LevelContent::row(1);
    ASSERT_NE(row, nullptr);
    const std::string name = row->objects.front().name;
    const std::string word = Language::shared().object(LevelContent::displayName(name), row->theme);
    const std::string recording = "lang/es/" + LevelContent::spokenName(name);
    ASSERT_NE(word, LevelContent::displayName(name)) << "a name that differs in Spanish";

    fake_.reset("es", true);
    {
        DesktopSharing desktop(kFake);
        Speech::sayObject(1, name);
        EXPECT_EQ(fake_.text(), word);
        EXPECT_EQ(fake_.language(), "es-ES");
        EXPECT_EQ(audio().count("playEffect", recording), 0) << "spoken once, by the daemon";
    }
    {
        DesktopSharing desktop("/nonexistent/libspeechd.so.2");
        Speech::sayObject(1, name);
        Speech::sayObject(1, name);
        EXPECT_EQ(audio().count("playEffect", recording), 2) << recording;
        EXPECT_EQ(logged(kNoLibrary), 1);
    }
    EXPECT_EQ(fake_.count("say"), 1);
}

}  // namespace
