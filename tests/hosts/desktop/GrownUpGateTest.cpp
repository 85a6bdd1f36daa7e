// SPDX-License-Identifier: GPL-3.0-or-later
// The grown-up gate with the real title screen behind it: the share buttons open it, it asks
// a sum in words, the right two digits pass it (once), a wrong answer brings a new question,
// random taps pass about once in a hundred answers at most, a tap elsewhere or Escape close
// it, and while it is open the game gets no input. Time moves in fixed frames.
#include "hosts/desktop/GrownUpGate.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/FocusManager.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "game/app/HostBridge.h"
#include "game/app/Language.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "hosts/desktop/DesktopSharing.h"
#include "hosts/desktop/WindowHost.h"
#include "tests/support/GameFixture.h"

namespace {

class GrownUpGateTest : public qtest::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(startGame());
        sharing_ = std::make_unique<DesktopSharing>();
        sharing_->setUrlOpener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
        ASSERT_NE(gate(), nullptr);
    }
    void TearDown() override {
        sharing_.reset();
        Language::shared().reset();
        GameFixture::TearDown();
    }

    GrownUpGate* gate() const { return sharing_->getGate(); }
    engine::Vec2 buttonCentre(const char* picture) const {
        const std::vector<engine::Sprite*> sprites = findByPicture(picture);
        return sprites.empty() ? engine::Vec2(-1, -1) : centreOf(sprites.front());
    }
    engine::Vec2 keySpot(int key) const {
        const engine::Rect& r = gate()->getKeyArea(key);
        return engine::Vec2(r.getMidX(), r.getMidY());
    }
    void openFromTitle(const char* picture = "Facebook.png") {
        const engine::Vec2 at = buttonCentre(picture);
        ASSERT_GE(at.x, 0) << picture;
        tap(at);
        stepFrames(1);
        ASSERT_TRUE(gate()->isOpen()) << picture;
    }
    void press(int key) {
        gate()->touchBegan(-1, keySpot(key));
        gate()->touchEnded(-1, keySpot(key));
    }
    void type(int number) {
        press(number / 10);
        press(number % 10);
    }

    std::unique_ptr<DesktopSharing> sharing_;
    std::vector<std::string> opened_;
};

TEST_F(GrownUpGateTest, EitherShareButtonOpensTheGateOverTheGame) {
    for (const char* picture : {"Facebook.png", "Twitter.png"}) {
        openFromTitle(picture);
        EXPECT_EQ(engine::Director::getInstance()->getHostOverlay(), gate()) << picture;
        EXPECT_TRUE(opened_.empty()) << "shared before the gate was passed";
        gate()->cancel();
        stepFrames(1);
        EXPECT_EQ(engine::Director::getInstance()->getHostOverlay(), nullptr) << picture;
    }
    // And past the gate each button's request ends in the mail program, once.
    for (const char* picture : {"Facebook.png", "Twitter.png"}) {
        const size_t before = opened_.size();
        openFromTitle(picture);
        type(gate()->getQuestion().getAnswer());
        ASSERT_EQ(opened_.size(), before + 1) << picture;
        EXPECT_EQ(opened_.back().compare(0, 8, "mailto:?"), 0) << opened_.back();
        stepFrames(1);
    }
}

// Every question is words a pre-reader cannot read, with a two-digit answer; every pair of
// the table comes up, and never the same one twice running.
TEST(GateQuestionTable, WordsOnlyTwoDigitAnswersEveryPairNoRepeat) {
    const char* const words[] = {"three", "four", "five", "six", "seven", "eight", "nine"};
    GateQuestion q;
    std::set<std::string> seen;
    std::mt19937 random(7);
    std::string last = q.getText();
    for (int i = 0; i < 2000; ++i) {
        q.next(uint32_t(random()));
        const std::string text = q.getText();
        EXPECT_NE(text, last) << "asked twice running";
        last = text;
        seen.insert(text);
        EXPECT_GE(q.getAnswer(), 10) << text;
        EXPECT_LE(q.getAnswer(), 99) << text;
        EXPECT_EQ(text.find_first_of("0123456789+*="), std::string::npos) << text;
        EXPECT_EQ(text, std::string(words[q.getLeft() - 3]) + " times " + words[q.getRight() - 3]);
    }
    EXPECT_EQ(int(seen.size()), GateQuestion::getPairCount());
    EXPECT_EQ(GateQuestion::getPairCount(), 48);  // 7 x 7 pairs less three times three
}

TEST_F(GrownUpGateTest, TheRightAnswerPassesOnceAndClosesTheGate) {
    openFromTitle();
    const GateQuestion asked = gate()->getQuestion();
    ASSERT_NE(gate()->getQuestionLabel(), nullptr);
    EXPECT_EQ(gate()->getQuestionLabel()->getString(), "What is " + asked.getText() + "?");
    press(asked.getAnswer() / 10);
    EXPECT_EQ(gate()->getTyped(), std::string(1, char('0' + asked.getAnswer() / 10)));
    EXPECT_TRUE(opened_.empty());
    press(asked.getAnswer() % 10);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].compare(0, 8, "mailto:?"), 0) << opened_[0];
    EXPECT_FALSE(gate()->isOpen());
    EXPECT_EQ(engine::Director::getInstance()->getHostOverlay(), nullptr);
    press(asked.getAnswer() % 10);  // a closed gate takes nothing more
    stepFrames(1);
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(GrownUpGateTest, AWrongAnswerBringsANewQuestionAndSharesNothing) {
    openFromTitle();
    struct Attempt {
        const char* what;
        int (*wrong)(int answer);
    };
    const Attempt attempts[] = {
        {"one more", [](int a) { return a + 1; }},
        {"the digits turned round",
         [](int a) { return (a % 10) * 10 + a / 10 == a ? a + 11 : (a % 10) * 10 + a / 10; }},
        {"double zero", [](int) { return 0; }},
        {"ninety-nine", [](int a) { return a == 99 ? 98 : 99; }},
    };
    for (const Attempt& a : attempts) {
        const GateQuestion before = gate()->getQuestion();
        const int wrongs = gate()->getWrongAnswers();
        type(a.wrong(before.getAnswer()));
        EXPECT_TRUE(opened_.empty()) << a.what;
        EXPECT_TRUE(gate()->isOpen()) << a.what;
        EXPECT_EQ(gate()->getWrongAnswers(), wrongs + 1) << a.what;
        EXPECT_NE(gate()->getQuestion().getText(), before.getText()) << a.what;
        EXPECT_EQ(gate()->getTyped(), "") << a.what;
        // the old answer does not pass the new question (unless it is the same by chance)
    }
    // Clear takes back a digit; a key pressed and let go off it types nothing.
    press(4);
    press(GrownUpGate::kClearKey);
    EXPECT_EQ(gate()->getTyped(), "");
    gate()->touchBegan(-1, keySpot(5));
    gate()->touchMoved(-1, keySpot(6));
    gate()->touchEnded(-1, keySpot(6));
    EXPECT_EQ(gate()->getTyped(), "");
    type(gate()->getQuestion().getAnswer());
    EXPECT_EQ(opened_.size(), 1u) << "the new question's answer passes";
}

TEST_F(GrownUpGateTest, ATapOutsideThePanelOrCloseClosesItAndNothingIsShared) {
    const engine::Vec2 elsewhere[] = {{20, 20}, {1000, 740}, {150, 384}, {900, 384}};
    for (const engine::Vec2& at : elsewhere) {
        openFromTitle();
        ASSERT_FALSE(gate()->getPanelArea().containsPoint(at));
        gate()->touchBegan(-1, at);
        EXPECT_FALSE(gate()->isOpen()) << at.x << "," << at.y;
        gate()->touchEnded(-1, at);
    }
    openFromTitle();
    press(GrownUpGate::kCloseKey);
    EXPECT_FALSE(gate()->isOpen());
    EXPECT_TRUE(opened_.empty());
}

// Random taps: a child's. Each try lasts until an answer is complete or the gate closes (a tap
// outside its panel); the gate is opened again for the next. Then taps on the digit keys only,
// as a child who has found the keys: about one answer in a hundred is right, never many more.
TEST_F(GrownUpGateTest, RandomTapsPassAtMostAboutOnceInAHundredTries) {
    int passes = 0;
    gate()->setOnPassed([&] { ++passes; });
    gate()->seedQuestions(2024);
    std::mt19937 random(99);
    const engine::Size win = windowSize();
    std::uniform_real_distribution<float> x(0, win.width), y(0, win.height);
    constexpr int kTries = 10000;
    for (int t = 0; t < kTries; ++t) {
        if (!gate()->isOpen())
            gate()->open();
        const int wrongs = gate()->getWrongAnswers();
        while (gate()->isOpen() && gate()->getWrongAnswers() == wrongs) {
            const engine::Vec2 at(x(random), y(random));
            gate()->touchBegan(-1, at);
            gate()->touchEnded(-1, at);
        }
    }
    std::printf("random taps over the window: %d passes in %d tries\n", passes, kTries);
    EXPECT_LE(passes, 150);

    passes = 0;
    std::uniform_int_distribution<int> digit(0, 9);
    for (int t = 0; t < kTries; ++t) {
        if (!gate()->isOpen())
            gate()->open();
        press(digit(random));
        press(digit(random));
    }
    std::printf("random digits: %d passes in %d answers\n", passes, kTries);
    EXPECT_LE(passes, 150);
    EXPECT_GE(passes, 50) << "the keypad should take an answer at all";
}

TEST_F(GrownUpGateTest, TheInterstitialIsSaidOnceInTheLog) {
    const auto said = [this] {
        int n = 0;
        for (const std::string& line : logLines()) n += line.find("no ads") != std::string::npos;
        return n;
    };
    // The title screen asked once already, before the desktop's answers were installed.
    for (int i = 0; i < 3; ++i) HostBridge::showInterStitial();
    EXPECT_EQ(said(), 1);
    EXPECT_FALSE(gate()->isOpen());
}

// Every question of the table, in every language, with the words around it: drawn with no
// missing glyph and inside the panel. English reads exactly as it always did.
TEST_F(GrownUpGateTest, EveryQuestionInEveryLanguageIsWholeAndFitsThePanel) {
    const char* shots = std::getenv("QUENNET_SCREENSHOT_DIR");
    setDrawing(shots != nullptr);  // drawn only for the pictures to look at
    gate()->seedQuestions(3);
    for (const std::string& code : Language::codes()) {
        ASSERT_TRUE(Language::shared().use(code)) << code;
        gate()->cancel();
        gate()->open();
        const engine::Rect panel = gate()->getPanelArea();
        if (shots) {
            stepFrames(1);
            EXPECT_TRUE(saveScreenshot(std::string(shots) + "/grown-up-gate-" + code + ".png"));
        }
        const auto checkWords = [&](const engine::LabelTTF* label) {
            ASSERT_NE(label, nullptr) << code;
            const std::string font =
                engine::FileUtils::shared().fullPathForFont(label->getFontName());
            const std::string& text = label->getDrawnString();
            EXPECT_EQ(renderer()->countMissingGlyphs(text, font, label->getFontSize()), 0)
                << code << ": \"" << text << "\" in " << font;
            EXPECT_TRUE(label->fitsBox()) << code << ": \"" << text << "\"";
            const engine::Rect drawn = label->getBoundingBox();
            EXPECT_TRUE(drawn.getMinX() >= panel.getMinX() && drawn.getMaxX() <= panel.getMaxX() &&
                        drawn.getMinY() >= panel.getMinY() && drawn.getMaxY() <= panel.getMaxY())
                << code << ": \"" << text << "\" leaves the panel: " << drawn.getMinX() << ".."
                << drawn.getMaxX() << " x " << drawn.getMinY() << ".." << drawn.getMaxY();
        };
        for (const engine::Node* child : gate()->getChildren()) {
            if (const auto* label = dynamic_cast<const engine::LabelTTF*>(child))
                checkWords(label);
        }
        std::set<std::string> asked, shown;
        for (int i = 0; i < 3000 && int(asked.size()) < GateQuestion::getPairCount(); ++i) {
            const GateQuestion& q = gate()->getQuestion();
            asked.insert(q.getText());
            const std::string words = gate()->getShownQuestion();
            shown.insert(words);
            EXPECT_EQ(gate()->getQuestionLabel()->getString(), words);
            EXPECT_EQ(words.find('{'), std::string::npos) << code << ": " << words;
            if (code == "en") {
                EXPECT_EQ(words, "What is " + q.getText() + "?");
            }
            checkWords(gate()->getQuestionLabel());
            type(11);  // never a product: the next question
            checkWords(gate()->getNoteLabel());
        }
        EXPECT_EQ(int(asked.size()), GateQuestion::getPairCount()) << code;
        EXPECT_EQ(shown.size(), asked.size()) << code << ": two questions read the same";
        for (int key : {GrownUpGate::kClearKey, GrownUpGate::kCloseKey})
            checkWords(gate()->getKeyLabel(key));
        if (code == "en") {
            EXPECT_EQ(gate()->getKeyLabel(GrownUpGate::kClearKey)->getString(), "Clear");
            EXPECT_EQ(gate()->getKeyLabel(GrownUpGate::kCloseKey)->getString(), "Close");
            EXPECT_EQ(gate()->getNoteLabel()->getString(), "Not that one. Here is a new question.");
            EXPECT_EQ(gate()->getQuestionLabel()->getDrawnString(),
                      gate()->getQuestionLabel()->getString());  // one line, as before
        }
    }
    // The log keeps the English words whatever the language.
    EXPECT_TRUE(
        logContains("Share: grown-up gate asks \"" + gate()->getQuestion().getText() + "\""));
}

TEST_F(GrownUpGateTest, TheGateIsDrawnAboveTheGame) {
    setDrawing(true);
    stepFrames(1);
    gate()->seedQuestions(6);  // the same question in every picture
    openFromTitle();
    press(4);
    stepFrames(1);
    if (const char* dir = std::getenv("QUENNET_SCREENSHOT_DIR")) {
        EXPECT_TRUE(saveScreenshot(std::string(dir) + "/grown-up-gate.png"));
    }
    const engine::Vec2 at = keySpot(7) + engine::Vec2(40, 20);  // beside the key's digit
    uint8_t shown[4] = {}, after[4] = {};
    ASSERT_TRUE(pixelAt(int(at.x), int(at.y), shown));
    gate()->cancel();
    stepFrames(1);
    ASSERT_TRUE(pixelAt(int(at.x), int(at.y), after));
    // The key's green where the game shows its own picture.
    EXPECT_EQ(shown[0], 46);
    EXPECT_EQ(shown[1], 125);
    EXPECT_EQ(shown[2], 50);
    EXPECT_FALSE(after[0] == 46 && after[1] == 125 && after[2] == 50);
}

TEST_F(GrownUpGateTest, AGateAtRestLetsTheHostSleepAndAKeyDrawsOnce) {
    setDrawing(true);
    openFromTitle();
    stepFrames(3);
    engine::Director* director = engine::Director::getInstance();
    EXPECT_GT(director->getTimeUntilNextWork(), 0.0)
        << "an open gate nobody touches keeps the loop busy";
    const unsigned long drawnAtRest = director->getDrawnFrameCount();
    stepFrames(10);
    EXPECT_EQ(director->getDrawnFrameCount(), drawnAtRest) << "frames drawn with nothing changed";
    press(3);
    stepFrames(10);
    const unsigned long drawn = director->getDrawnFrameCount() - drawnAtRest;
    EXPECT_GE(drawn, 1u) << "the typed digit is not shown";
    EXPECT_LE(drawn, 2u) << "a key press keeps drawing";
}

// Through the window host's event handling: SDL events as the desktop gets them.
class GateInputTest : public GrownUpGateTest {
  protected:
    static SDL_Event mouse(Uint32 type, engine::Vec2 at, float windowHeight) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = 0;
        e.button.x = int(at.x);
        e.button.y = int(windowHeight - at.y);  // SDL counts y from the top
        return e;
    }
    static SDL_Event controller(Uint8 button) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = button;
        return e;
    }
    static SDL_Event key(SDL_Keycode code, Uint32 type = SDL_KEYDOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        return e;
    }
    void pressKey(WindowHost& host, SDL_Keycode code) {
        host.handle(key(code), *app());
        host.handle(key(code, SDL_KEYUP), *app());
    }
};

TEST_F(GateInputTest, NoKeyOrSwitchOpensTheGateAndTheSwitchClosesItAfterALap) {
    WindowHost host(renderer(), gate());
    engine::FocusManager& focus = engine::FocusManager::shared();
    // Every stop Tab reaches on the title, activated (all but play, which leaves it).
    const engine::Node* play = findByPicture("Play.png").front()->getParent();
    for (int i = 0; i < 8; ++i) {
        pressKey(host, SDLK_TAB);
        if (focus.getFocusedNode() == play)
            continue;
        pressKey(host, SDLK_RETURN);
        stepFrames(1);
        EXPECT_FALSE(gate()->isOpen()) << "a key opened the gate";
    }
    EXPECT_EQ(hostCallCount("sharefacebook") + hostCallCount("Sharetwitter") +
                  hostCallCount("openSettings"),
              0);

    // Scanning: the switch at every stop for a long while never opens it either.
    focus.setScanning(true);
    for (int i = 0; i < 40; ++i) {
        stepSeconds(0.5);
        if (focus.getFocusedNode() != play)
            pressKey(host, SDLK_SPACE);
        ASSERT_NE(findFirst<MainMenu>(), nullptr);
    }
    EXPECT_FALSE(gate()->isOpen());

    // Opened by a finger: a quick switch press leaves it; after a whole lap one closes it.
    openFromTitle();
    stepSeconds(0.5);
    pressKey(host, SDLK_SPACE);
    EXPECT_TRUE(gate()->isOpen()) << "the switch closed the gate before a lap";
    const int lap = focus.getScanLapLength();
    ASSERT_GE(lap, 1);
    stepSeconds(lap * focus.getScanInterval() * engine::FocusManager::kFirstStopFactor + 0.1);
    pressKey(host, SDLK_SPACE);
    EXPECT_FALSE(gate()->isOpen()) << "the switch did not close the gate after a lap";
    EXPECT_NE(findFirst<MainMenu>(), nullptr);
}

TEST_F(GateInputTest, WhileOpenEscapeOnlyClosesItAndTheGameGetsNoTouch) {
    WindowHost host(renderer(), gate());
    const float h = windowSize().height;
    const engine::Vec2 play = buttonCentre("Play.png");
    ASSERT_GE(play.x, 0);
    openFromTitle();

    // The play button under the gate: nothing happens to the game.
    ASSERT_TRUE(host.handle(mouse(SDL_MOUSEBUTTONDOWN, play, h), *app()));
    ASSERT_TRUE(host.handle(mouse(SDL_MOUSEBUTTONUP, play, h), *app()));
    stepFrames(2);
    EXPECT_NE(findFirst<MainMenu>(), nullptr) << "the title screen was left under the gate";
    // Off the panel a tap closes the gate; on it, it can only type a digit.
    EXPECT_EQ(gate()->isOpen(), gate()->getPanelArea().containsPoint(play));
    EXPECT_TRUE(opened_.empty());
    gate()->cancel();

    openFromTitle();
    EXPECT_TRUE(host.handle(key(SDLK_ESCAPE), *app())) << "Escape quit with the gate open";
    EXPECT_FALSE(gate()->isOpen());
    EXPECT_TRUE(host.handle(key(SDLK_ESCAPE), *app())) << "a single Escape on the title quits";
    EXPECT_FALSE(host.handle(key(SDLK_ESCAPE), *app())) << "Escape twice on the title quits";
    stepSeconds(2.5);

    // A controller: its buttons reach nothing behind the gate; its back button closes it.
    openFromTitle();
    for (const Uint8 button :
         {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}) {
        EXPECT_TRUE(host.handle(controller(button), *app()));
        EXPECT_TRUE(gate()->isOpen()) << int(button);
    }
    stepFrames(2);
    EXPECT_NE(findFirst<MainMenu>(), nullptr) << "a controller button reached the game";
    EXPECT_TRUE(host.handle(controller(SDL_CONTROLLER_BUTTON_B), *app()));
    EXPECT_FALSE(gate()->isOpen());

    // The answer clicked through the host's mouse events passes it.
    openFromTitle();
    const int answer = gate()->getQuestion().getAnswer();
    for (int key : {answer / 10, answer % 10}) {
        const engine::Vec2 spot = keySpot(key);
        ASSERT_TRUE(host.handle(mouse(SDL_MOUSEBUTTONDOWN, spot, h), *app()));
        ASSERT_TRUE(host.handle(mouse(SDL_MOUSEBUTTONUP, spot, h), *app()));
    }
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_EQ(findFirst<LevelSelect>(), nullptr);
}

}  // namespace
