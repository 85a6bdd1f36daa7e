// The grown-up gate with the real title screen behind it: the share buttons open it, a
// child's taps never pass it, three seconds of holding do (once), a tap elsewhere or Escape
// close it, and while it is open the game gets no input. Time moves in fixed frames.
#include "hosts/desktop/GrownUpGate.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/FocusManager.h"
#include "engine/scene/Sprite.h"
#include "game/app/HostBridge.h"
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
        GameFixture::TearDown();
    }

    GrownUpGate* gate() const { return sharing_->getGate(); }
    engine::Vec2 buttonCentre(const char* picture) const {
        const std::vector<engine::Sprite*> sprites = findByPicture(picture);
        return sprites.empty() ? engine::Vec2(-1, -1) : centreOf(sprites.front());
    }
    engine::Vec2 holdSpot() const {
        const engine::Rect& r = gate()->getHoldArea();
        return engine::Vec2(r.getMidX(), r.getMidY());
    }
    void openFromTitle(const char* picture = "Facebook.png") {
        const engine::Vec2 at = buttonCentre(picture);
        ASSERT_GE(at.x, 0) << picture;
        tap(at);
        stepFrames(1);
        ASSERT_TRUE(gate()->isOpen()) << picture;
    }
    // Holds the gate's button with the mouse for `seconds` of frames, then lets go.
    void hold(double seconds) {
        gate()->touchBegan(-1, holdSpot());
        stepSeconds(seconds);
        gate()->touchEnded(-1, holdSpot());
        stepFrames(1);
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
    EXPECT_TRUE(logContains("Host request: sharefacebook"));
    EXPECT_TRUE(logContains("Host request: Sharetwitter"));
}

TEST_F(GrownUpGateTest, AChildsTappingAndShortHoldsNeverPassIt) {
    openFromTitle();
    struct Attempt {
        const char* what;
        std::function<void()> run;
    };
    const Attempt attempts[] = {
        {"a tap", [this] { tap(holdSpot()); }},
        {"ten quick taps",
         [this] {
             for (int i = 0; i < 10; ++i) {
                 tap(holdSpot());
                 stepFrames(3);
             }
         }},
        {"a hold just short of three seconds", [this] { hold(GrownUpGate::kHoldSeconds - 0.1); }},
        {"two holds of two seconds",
         [this] {
             hold(2.0);
             hold(2.0);
         }},
        {"a hold that slides off the button and back",
         [this] {
             gate()->touchBegan(-1, holdSpot());
             stepSeconds(2.0);
             gate()->touchMoved(-1, engine::Vec2(5, 5));
             gate()->touchMoved(-1, holdSpot());
             stepSeconds(2.0);
             gate()->touchEnded(-1, holdSpot());
         }},
    };
    for (const Attempt& a : attempts) {
        a.run();
        stepSeconds(1);
        EXPECT_TRUE(opened_.empty()) << a.what;
        EXPECT_TRUE(gate()->isOpen()) << a.what << " closed the gate";
        EXPECT_EQ(gate()->getState(), GrownUpGate::State::Waiting) << a.what;
    }
}

TEST_F(GrownUpGateTest, ThreeSecondsOfHoldingOpenTheMailLinkOnceAndCloseTheGate) {
    openFromTitle();
    gate()->touchBegan(-1, holdSpot());
    stepSeconds(GrownUpGate::kHoldSeconds - 0.2);
    EXPECT_TRUE(opened_.empty());
    EXPECT_GT(gate()->getHeldSeconds(), 2.5f);
    stepSeconds(0.3);
    ASSERT_EQ(opened_.size(), 1u) << "passing should open the link at once, finger still down";
    EXPECT_EQ(opened_[0].compare(0, 8, "mailto:?"), 0) << opened_[0];
    EXPECT_FALSE(gate()->isOpen());
    EXPECT_EQ(engine::Director::getInstance()->getHostOverlay(), nullptr);
    // Holding on, and letting go, share nothing more.
    stepSeconds(GrownUpGate::kHoldSeconds + 1);
    gate()->touchEnded(-1, holdSpot());
    stepFrames(1);
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_TRUE(logContains("Share: the mail program was asked to open a message"));
}

TEST_F(GrownUpGateTest, ATapElsewhereClosesItAndNothingIsShared) {
    const engine::Vec2 elsewhere[] = {{20, 20}, {1000, 740}, {512, 600}, {512, 200}};
    for (const engine::Vec2& at : elsewhere) {
        openFromTitle();
        ASSERT_FALSE(gate()->getHoldArea().containsPoint(at));
        gate()->touchBegan(-1, at);
        EXPECT_FALSE(gate()->isOpen()) << at.x << "," << at.y;
        gate()->touchEnded(-1, at);
        hold(GrownUpGate::kHoldSeconds + 1);  // a closed gate cannot be passed
    }
    EXPECT_TRUE(opened_.empty());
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

TEST_F(GrownUpGateTest, TheGateIsDrawnAboveTheGame) {
    setDrawing(true);
    stepFrames(1);
    openFromTitle();
    stepFrames(1);
    const engine::Vec2 at = holdSpot();
    uint8_t shown[4] = {}, after[4] = {};
    ASSERT_TRUE(pixelAt(int(at.x) + 100, int(at.y) + 20, shown));
    gate()->cancel();
    stepFrames(1);
    ASSERT_TRUE(pixelAt(int(at.x) + 100, int(at.y) + 20, after));
    // The hold button's green (no hold yet) where the game shows its own picture.
    EXPECT_EQ(shown[0], 46);
    EXPECT_EQ(shown[1], 125);
    EXPECT_EQ(shown[2], 50);
    EXPECT_FALSE(after[0] == 46 && after[1] == 125 && after[2] == 50);
}

TEST_F(GrownUpGateTest, AGateAtRestLetsTheHostSleepAndAHoldDrawsItsProgressInSteps) {
    setDrawing(true);
    openFromTitle();
    stepFrames(3);
    engine::Director* director = engine::Director::getInstance();
    const double restWait = director->getTimeUntilNextWork();
    EXPECT_GT(restWait, 0.0) << "an open gate nobody touches keeps the loop busy";
    const unsigned long drawnAtRest = director->getDrawnFrameCount();
    stepFrames(10);
    EXPECT_EQ(director->getDrawnFrameCount(), drawnAtRest) << "frames drawn with nothing changed";

    gate()->touchBegan(-1, holdSpot());
    EXPECT_EQ(director->getTimeUntilNextWork(), 0.0);
    // The bar grows in steps: a frame is drawn for each, not for every frame of the hold.
    const unsigned long drawnBefore = director->getDrawnFrameCount();
    stepSeconds(1.0);
    const unsigned long drawn = director->getDrawnFrameCount() - drawnBefore;
    EXPECT_GE(drawn, 8u) << "the hold's progress is not shown";
    EXPECT_LE(drawn, 15u) << "every frame of the hold is drawn";
    gate()->touchEnded(-1, holdSpot());
    stepFrames(3);
    EXPECT_GT(director->getTimeUntilNextWork(), 0.0) << "a released hold keeps the loop busy";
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
    EXPECT_FALSE(gate()->isOpen()) << "a tap off its button should close the gate";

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

    // A real hold through the host's mouse events passes it.
    openFromTitle();
    const engine::Vec2 spot = holdSpot();
    ASSERT_TRUE(host.handle(mouse(SDL_MOUSEBUTTONDOWN, spot, h), *app()));
    stepSeconds(GrownUpGate::kHoldSeconds + 0.1);
    ASSERT_TRUE(host.handle(mouse(SDL_MOUSEBUTTONUP, spot, h), *app()));
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_EQ(findFirst<LevelSelect>(), nullptr);
}

}  // namespace
