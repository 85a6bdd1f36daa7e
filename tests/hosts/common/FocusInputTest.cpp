// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and a game controller into the focus: the key table, and a controller made with SDL's
// virtual joystick, plugged in, used and pulled out again.
#include "hosts/common/FocusInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/FocusManager.h"
#include "engine/input/FocusRing.h"
#include "engine/scene/Scene.h"
#include "tests/engine/input/FocusScreen.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VirtualPad.h"

using engine::FocusManager;
using engine::Rect;
using qtest::FocusScreen;
using qtest::Journal;
using ::testing::ElementsAre;

namespace {

// Feeds hand-made SDL events to a FocusInput and checks three results: the answer handle()
// returns, the focus and ring kept by the shared FocusManager, and the presses a small test screen
// writes into a journal. SetUp puts that screen into a running scene, so a key's effect can be
// read back by item name. Time passes only through stepFrames and stepSeconds, which is how holds,
// double presses and scan steps are timed. The controller tests reuse the same screen and input,
// with a virtual pad passing its events to the same handle().
class FocusInputTest : public qtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        screen = FocusScreen::create(journal);
        // With y up, A and B share a row and C lies straight below B, so Right from A must reach B
        // and Down from B must reach C. The back item sits apart in the upper left and is what
        // Backspace, Escape and the pad's B button press.
        screen->addItem("A", Rect(100, 500, 100, 100));
        screen->addItem("B", Rect(400, 500, 100, 100));
        screen->addItem("C", Rect(400, 200, 100, 100));
        screen->backItem = screen->addItem("back", Rect(20, 680, 60, 60));
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(screen);
        engine::Director::getInstance()->runWithScene(scene);
        stepFrames(1);
    }
    // The event starts zeroed, so a field not set here reads as 0. The repeat flag is how SDL
    // marks the extra key-downs of a held key, which must not count as new presses.
    static SDL_Event keyDown(SDL_Keycode code, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event keyUp(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = code;
        return e;
    }
    std::string focused() const { return screen->nameOf(FocusManager::shared().getFocusedNode()); }

    // Shared with the screen, which adds an entry such as "pressed A" for a press; the tests read
    // the same object.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    FocusScreen* screen = nullptr;
    FocusInput input;
};

// One row of the key table: the event sent and the state expected right after it. Rows build on
// each other, because focus and ring carry over from one row to the next.
struct KeyStep {
    SDL_Event event;
    InputResult result;
    const char* focused;
    const char* pressed;  // what this step pressed, "" for nothing
    bool ringShown;
};

TEST_F(FocusInputTest, KeysMoveTapAndGoBack) {
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    const KeyStep steps[] = {
        {keyDown(SDLK_RIGHT), InputResult::Handled, "A", "", true},  // shows the ring only
        {keyDown(SDLK_RIGHT), InputResult::Handled, "B", "", true},
        {keyDown(SDLK_DOWN), InputResult::Handled, "C", "", true},
        {keyDown(SDLK_UP), InputResult::Handled, "B", "", true},
        {keyDown(SDLK_LEFT), InputResult::Handled, "A", "", true},
        {keyDown(SDLK_TAB), InputResult::Handled, "B", "", true},
        {keyDown(SDLK_TAB, KMOD_LSHIFT), InputResult::Handled, "A", "", true},
        {keyDown(SDLK_RETURN), InputResult::Handled, "A", "pressed A", true},
        {keyDown(SDLK_RETURN, KMOD_NONE, true), InputResult::Handled, "A", "", true},  // held
        {keyDown(SDLK_TAB), InputResult::Handled, "B", "", true},
        {keyDown(SDLK_SPACE), InputResult::Handled, "B", "pressed B", true},
        {keyDown(SDLK_KP_ENTER), InputResult::Handled, "B", "pressed B", true},
        {keyDown(SDLK_BACKSPACE), InputResult::Handled, "B", "pressed back", true},
        {keyDown(SDLK_ESCAPE), InputResult::Handled, "B", "pressed back", true},
        {keyDown(SDLK_ESCAPE, KMOD_NONE, true), InputResult::Handled, "B", "", true},
        {keyDown(SDLK_a), InputResult::NotMine, "B", "", true},
        {click, InputResult::NotMine, "B", "", false},                // a click hides the ring
        {keyDown(SDLK_RETURN), InputResult::Handled, "B", "", true},  // shows it, taps nothing
    };
    int i = 0;
    for (const KeyStep& s : steps) {
        // The size beforehand separates this step's entry from older ones. With exactly one new
        // entry, pressed is that entry; with none it is empty. Two or more would also leave it
        // empty, so the EXPECT_LE below is what catches a double press.
        const size_t before = journal->size();
        EXPECT_EQ(input.handle(s.event), s.result) << "step " << i;
        EXPECT_EQ(focused(), s.focused) << "step " << i;
        const std::string pressed = journal->size() == before + 1 ? journal->back() : "";
        EXPECT_LE(journal->size(), before + 1) << "step " << i;
        EXPECT_EQ(pressed, s.pressed) << "step " << i;
        EXPECT_EQ(FocusManager::shared().isRingShown(), s.ringShown) << "step " << i;
        ++i;
    }
}

TEST_F(FocusInputTest, AStrayEscapeOnTheFirstScreenDoesNothingAHeldOneQuits) {
    // A root screen without a back item has nothing to go back to, so Escape here is about
    // quitting instead of pressing "back".
    screen->root = true;
    screen->backItem = nullptr;
    FocusManager& focus = FocusManager::shared();
    // Backspace must not count as a first Escape: if it did, the Escape that follows would answer
    // Quit instead of Handled.
    EXPECT_EQ(input.handle(keyDown(SDLK_BACKSPACE)), InputResult::Handled);
    // One press, let go at once: nothing, however long the game then runs.
    EXPECT_EQ(input.handle(keyDown(SDLK_ESCAPE)), InputResult::Handled);
    EXPECT_EQ(input.handle(keyUp(SDLK_ESCAPE)), InputResult::Handled);
    stepSeconds(5);
    EXPECT_FALSE(focus.isQuitRequested());

    // Held: the ring fills, and at two seconds the program is asked to quit.
    input.handle(keyDown(SDLK_ESCAPE));
    // Drawing is on just for the stretch whose pixels are read below.
    setDrawing(true);
    stepSeconds(1);
    // One second of the two needed is half the ring.
    EXPECT_NEAR(focus.getQuitHoldProgress(), 0.5f, 0.02f);
    // The filling ring is seen: its top band (filled first) yellow, its bottom band not yet.
    const engine::Size win = windowSize();
    // The ring's square is a quarter of the window's shorter side, centred. In a 1024 by 768
    // window side is 192, so top is 480 - 4 = 476 and bottom 288 + 4 = 292: both points lie 4
    // units inside the edge, on the band itself.
    const float side = std::round(std::min(win.width, win.height) * 0.25f);
    const int x = int(win.width / 2), top = int((win.height + side) / 2) - 4,
              bottom = int((win.height - side) / 2) + 4;
    uint8_t rgba[4] = {};
    ASSERT_TRUE(pixelAt(x, top, rgba));
    // High red together with high green is yellow; the unfilled band is told apart by its low red
    // alone.
    EXPECT_GT(rgba[0], 200) << "the filled band is not drawn";
    EXPECT_GT(rgba[1], 180);
    ASSERT_TRUE(pixelAt(x, bottom, rgba));
    EXPECT_LT(rgba[0], 60) << "the band still to fill is not dark";
    // A window that redraws only what changed redraws it too.
    engine::Rect drawn;
    ASSERT_NE(focus.getRing(), nullptr);
    ASSERT_TRUE(focus.getRing()->getDrawnBox(engine::Affine::identity(), drawn));
    EXPECT_TRUE(drawn.containsPoint(engine::Vec2(float(x), float(top))) &&
                drawn.containsPoint(engine::Vec2(float(x), float(bottom))))
        << "the quit ring lies outside what the ring says it draws";
    setDrawing(false);
    input.handle(keyDown(SDLK_ESCAPE, KMOD_NONE, true));  // the key's repeat changes nothing
    EXPECT_FALSE(focus.isQuitRequested());
    // The hold now stands at 1.9 s, just short of two; the next step takes it to 2.1 s. Had the
    // repeat above restarted the count, the quit would not come by then.
    stepSeconds(0.9);
    EXPECT_FALSE(focus.isQuitRequested());
    stepSeconds(0.2);
    EXPECT_TRUE(focus.isQuitRequested());
    // None of the Escape or Backspace presses may have tapped an item on the way.
    EXPECT_TRUE(journal->empty());
}

TEST_F(FocusInputTest, EscapeTwiceWithinTwoSecondsQuitsLetGoInBetweenStopsTheHold) {
    screen->root = true;
    screen->backItem = nullptr;
    FocusManager& focus = FocusManager::shared();
    EXPECT_EQ(input.handle(keyDown(SDLK_ESCAPE)), InputResult::Handled);
    stepSeconds(1.5);
    input.handle(keyUp(SDLK_ESCAPE));  // let go before two seconds: the hold ends
    EXPECT_EQ(focus.getQuitHoldProgress(), 0.0f);
    stepSeconds(1);  // 2.5 s after the first press: too late for a second
    // Too late to be a second press, this one counts as a new first: the Escape 1.9 s later falls
    // within its two seconds and answers Quit.
    EXPECT_EQ(input.handle(keyDown(SDLK_ESCAPE)), InputResult::Handled);
    input.handle(keyUp(SDLK_ESCAPE));
    stepSeconds(1.9);
    EXPECT_EQ(input.handle(keyDown(SDLK_ESCAPE)), InputResult::Quit);
}

TEST_F(FocusInputTest, APageCannotQuitSoEscapeThereDoesNothing) {
    screen->root = true;
    screen->backItem = nullptr;
    // With quitting off, both ways out are tried: two presses in a row, then a hold of 3 s, since
    // no key-up is ever sent.
    input.setCanQuit(false);
    EXPECT_EQ(input.handle(keyDown(SDLK_ESCAPE)), InputResult::Handled);
    EXPECT_EQ(input.handle(keyDown(SDLK_ESCAPE)), InputResult::Handled);
    stepSeconds(3);
    EXPECT_FALSE(FocusManager::shared().isQuitRequested());
}

TEST_F(FocusInputTest, InScanModeEnterAndSpaceAreTheSwitchActingWhenLetGo) {
    FocusManager::shared().setScanning(true);
    EXPECT_EQ(focused(), "A");
    input.handle(keyDown(SDLK_SPACE));
    EXPECT_TRUE(journal->empty()) << "a switch acts when let go";
    input.handle(keyDown(SDLK_SPACE, KMOD_NONE, true));
    input.handle(keyDown(SDLK_SPACE, KMOD_NONE, true));
    input.handle(keyUp(SDLK_SPACE));
    EXPECT_THAT(*journal, ElementsAre("pressed A")) << "a held key is one press";
    // Enough time for the scan to move from A to B, so the next press shows that the switch acts
    // on the item under the scan.
    stepSeconds(1.5);
    EXPECT_EQ(focused(), "B");
    input.handle(keyDown(SDLK_RETURN));
    input.handle(keyUp(SDLK_RETURN));
    EXPECT_THAT(*journal, ElementsAre("pressed A", "pressed B"));
}

TEST_F(FocusInputTest, ASecondPressWithinTheAcceptDelayIsIgnored) {
    FocusManager& focus = FocusManager::shared();
    focus.setScanning(true);
    // The waits below add up to 2.55 s, so at 5 s no scan step falls due between the presses.
    focus.setScanInterval(5);
    struct Case {
        float gap;  // seconds since the last accepted press
        bool counts;
    };
    // The default delay is 0.3 s.
    const Case cases[] = {{0.15f, false}, {0.25f, false}, {0.35f, true}, {1.0f, true}};
    // This accepted press is the one the first gap is measured from.
    input.handle(keyDown(SDLK_SPACE));
    input.handle(keyUp(SDLK_SPACE));
    size_t presses = 1;
    ASSERT_EQ(journal->size(), presses);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        stepSeconds(c.gap);
        input.handle(keyDown(SDLK_SPACE));
        input.handle(keyUp(SDLK_SPACE));
        // The count runs 1, then 0.15 s is ignored and the press after the wait makes 2; 0.25 s is
        // ignored and the next makes 3; 0.35 s makes 4 and 1.0 s makes 5.
        presses += c.counts ? 1 : 0;
        EXPECT_EQ(journal->size(), presses);
        if (!c.counts)
            stepSeconds(0.4);  // the next gap counts from an accepted press again
        // This press comes 0.4 s after the ignored one and later still after the last accepted
        // one, so it clears the 0.3 s delay from either.
        if (!c.counts) {
            input.handle(keyDown(SDLK_SPACE));
            input.handle(keyUp(SDLK_SPACE));
            EXPECT_EQ(journal->size(), ++presses);
        }
    }
    // No time is stepped after the last accepted press, so the next one counts only if the delay
    // is really zero.
    focus.setAcceptDelay(0);
    input.handle(keyDown(SDLK_SPACE));
    input.handle(keyUp(SDLK_SPACE));
    EXPECT_EQ(journal->size(), ++presses) << "no delay: every press counts";
}

// A controller made by SDL itself, no device needed ------------------------------------

class ControllerTest : public FocusInputTest {
  protected:
    void button(SDL_GameControllerButton b) { pad.press(b); }
    void stick(SDL_GameControllerAxis axis, Sint16 value) { pad.stick(axis, value); }

    // The pad hands each SDL event to the input under test. As a member of the derived class it is
    // built after input and destroyed before it, so the callback never outlives what it uses.
    qtest::VirtualPad pad{[this](const SDL_Event& e) { input.handle(e); }};
};

TEST_F(ControllerTest, PlugInMoveTapBackAndPullOut) {
    EXPECT_EQ(input.getControllerCount(), 0);
    ASSERT_TRUE(pad.plugIn()) << SDL_GetError();
    ASSERT_EQ(input.getControllerCount(), 1) << "the controller was not opened on plug-in";

    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // shows the ring on A
    EXPECT_EQ(focused(), "A");
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focused(), "B");
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focused(), "C");
    button(SDL_CONTROLLER_BUTTON_A);
    EXPECT_THAT(*journal, ElementsAre("pressed C"));

    // The stick: one move per push, however long it is held.
    stick(SDL_CONTROLLER_AXIS_LEFTY, -32000);  // up
    stick(SDL_CONTROLLER_AXIS_LEFTY, -31000);
    EXPECT_EQ(focused(), "B");
    // Centring the stick ends the push, so the next deflection counts as a new one. On SDL's axes
    // negative is up or left.
    stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
    stick(SDL_CONTROLLER_AXIS_LEFTX, -32000);  // left
    EXPECT_EQ(focused(), "A");
    stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
    stick(SDL_CONTROLLER_AXIS_LEFTX, 32000);
    EXPECT_EQ(focused(), "B");
    stick(SDL_CONTROLLER_AXIS_LEFTX, 0);

    button(SDL_CONTROLLER_BUTTON_B);
    EXPECT_THAT(*journal, ElementsAre("pressed C", "pressed back"));
    button(SDL_CONTROLLER_BUTTON_X);  // no meaning outside scan mode
    // Still the two earlier entries, so X pressed nothing.
    EXPECT_EQ(journal->size(), 2u);

    pad.pullOut();
    EXPECT_EQ(input.getControllerCount(), 0) << "the controller was not closed on pull-out";

    ASSERT_TRUE(pad.plugIn());
    EXPECT_EQ(input.getControllerCount(), 1) << "plugged in again";
    // The last stick move left the focus on B, and the "back" press did not move it, so the switch
    // must press B.
    FocusManager::shared().setScanning(true);
    button(SDL_CONTROLLER_BUTTON_X);  // every button is the switch
    EXPECT_EQ(journal->back(), "pressed B");
}

}  // namespace
