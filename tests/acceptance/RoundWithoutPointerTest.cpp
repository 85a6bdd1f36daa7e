// SPDX-License-Identifier: GPL-3.0-or-later
// A whole round played without pointing, through the hosts' own input handling, against the
// same round played with taps: the same stars, the same log. By keyboard; by one switch in
// scan mode, where the player only waits for the ring and presses; by a game controller made
// with SDL's virtual joystick, with the d-pad alone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/input/FocusList.h"
#include "engine/input/FocusManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/menus/SlidingLayer.h"
#include "game/play/PlayScreen.h"
#include "game/popup/RingAlert.h"
#include "game/store/ProgressDatabase.h"
#include "hosts/common/FocusInput.h"
#include "tests/acceptance/RoundFixture.h"
#include "tests/support/VirtualPad.h"

namespace {

using engine::FocusManager;
using qtest::RoundFixture;

constexpr int kFarLevel = 6;  // the row's last button: off the window until the row scrolls
constexpr int kWay = 2;       // shadows

bool wholeInWindow(const engine::Rect& r, const engine::Size& window) {
    return r.getMinX() >= 0 && r.getMinY() >= 0 && r.getMaxX() <= window.width &&
           r.getMaxY() <= window.height;
}

// What a round leaves behind, to compare two ways of playing it.
struct RoundRecord {
    std::vector<std::string> log;
    int stored = -1;
    std::string badge;
    std::string score;
};

class RoundWithoutPointerTest : public RoundFixture {
  protected:
    // How a player reaches and uses things; the round below is the same for every player.
    struct Player {
        std::function<void()> start;                // on the title screen
        std::function<void(engine::Node*)> choose;  // a button or an object
        std::function<void(int level)> bringLevelIntoView;
        std::function<void()> back;
    };

    engine::Node* focused() const { return FocusManager::shared().getFocusedNode(); }

    InputResult key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        const InputResult result = keys.handle(e);
        e.type = SDL_KEYUP;  // pressed and let go (the switch acts on the release)
        keys.handle(e);
        return result;
    }
    // Tab until the focus is on the node, as a player watching the ring would.
    bool tabTo(const engine::Node* node) {
        for (int i = 0; i < 40 && focused() != node; ++i) key(SDLK_TAB);
        return focused() == node;
    }

    Player keyboard() {
        Player p;
        p.start = [this] { key(SDLK_TAB); };  // the first key shows the ring on play
        p.choose = [this](engine::Node* node) {
            ASSERT_TRUE(tabTo(node)) << "Tab never reached the target";
            key(SDLK_RETURN);
        };
        p.bringLevelIntoView = [this](int level) {
            LevelSelect* screen = levelSelect();
            ASSERT_EQ(focused(), screen->getLevelButton(1)) << "level select starts elsewhere";
            for (int i = 1; i < level; ++i) key(SDLK_RIGHT);
            ASSERT_EQ(focused(), screen->getLevelButton(level));
        };
        p.back = [this] { key(SDLK_ESCAPE); };
        return p;
    }

    // One switch: the ring moves by itself; the player presses Space when it is on the target.
    Player oneSwitch() {
        Player p;
        p.start = [] { FocusManager::shared().setScanning(true); };
        p.choose = [this](engine::Node* node) {
            waitForRing(node);
            key(SDLK_SPACE);
        };
        p.bringLevelIntoView = [this](int level) {
            waitForRing(levelSelect()->getLevelButton(level));
        };
        p.back = [this] { p_back(); };
        return p;
    }
    void waitForRing(const engine::Node* node) {
        // Every target comes round within a lap of the screen's targets.
        const int frames = int(FocusManager::shared().getScanInterval() * 60) * 40;
        ASSERT_GE(stepUntil([this, node] { return focused() == node; }, frames), 0)
            << "the scan never came to the target";
        scanWaits += 1;
    }
    void p_back() {
        // The switch player waits for the back item like for anything else.
        LevelSelect* screen = levelSelect();
        ASSERT_NE(screen, nullptr);
        waitForRing(screen->getFocusBackItem());
        key(SDLK_SPACE);
    }

    // A game controller: only the d-pad and A. The way to a target is planned over the
    // screen's targets as the arrows see them, one press at a time.
    Player controller() {
        Player p;
        p.start = [this] { pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT); };  // shows the ring
        p.choose = [this](engine::Node* node) {
            padTo(node);
            pad(SDL_CONTROLLER_BUTTON_A);
        };
        p.bringLevelIntoView = [this](int level) { padTo(levelSelect()->getLevelButton(level)); };
        p.back = [this] { pad(SDL_CONTROLLER_BUTTON_B); };
        return p;
    }
    void pad(SDL_GameControllerButton button) { gamePad.press(button); }
    void padTo(const engine::Node* node) {
        for (int presses = 0; presses < 40 && focused() != node; ++presses) {
            const SDL_GameControllerButton next = firstStepTowards(node);
            ASSERT_NE(next, SDL_CONTROLLER_BUTTON_INVALID) << "the d-pad cannot reach the target";
            pad(next);
        }
        ASSERT_EQ(focused(), node) << "the d-pad did not reach the target";
    }
    // Breadth first over the arrows' moves from the focused target.
    SDL_GameControllerButton firstStepTowards(const engine::Node* node) const {
        const engine::FocusList& list = FocusManager::shared().getTargets();
        const int from = list.indexOf(focused()), to = list.indexOf(node);
        if (from < 0 || to < 0)
            return SDL_CONTROLLER_BUTTON_INVALID;
        const engine::FocusDirection directions[] = {
            engine::FocusDirection::Left, engine::FocusDirection::Right, engine::FocusDirection::Up,
            engine::FocusDirection::Down};
        const SDL_GameControllerButton buttons[] = {
            SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
            SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN};
        std::vector<int> firstMove(size_t(list.size()), -1);
        std::vector<int> queue = {from};
        firstMove[size_t(from)] = 4;  // the start
        for (size_t q = 0; q < queue.size(); ++q) {
            for (int d = 0; d < 4; ++d) {
                const int next = list.indexInDirection(queue[q], directions[d]);
                if (next < 0 || firstMove[size_t(next)] >= 0)
                    continue;
                firstMove[size_t(next)] = queue[q] == from ? d : firstMove[size_t(queue[q])];
                if (next == to)
                    return buttons[firstMove[size_t(next)]];
                queue.push_back(next);
            }
        }
        return SDL_CONTROLLER_BUTTON_INVALID;
    }

    Player taps() {
        Player p;
        p.start = [] {};
        p.choose = [this](engine::Node* node) {
            engine::Vec2 at(-1, -1);
            if (auto* item = dynamic_cast<engine::MenuItem*>(node))
                at = spotOnItem(item);
            else if (PlayScreen* screen = playScreen()) {
                for (int k = 1; k <= PlayScreen::kSlotCount; ++k) {
                    if (screen->getSlot(k).object.get() == node)
                        at = spotOnObject(screen, k);
                }
            }
            ASSERT_GE(at.x, 0) << "no spot to tap";
            tapAt("target", at);
        };
        p.bringLevelIntoView = [this](int level) {
            LevelSelect* screen = levelSelect();
            const float y = centreOf(screen->getLevelButton(level)).y;
            drag(engine::Vec2(900, y), engine::Vec2(300, y), 12);
            stepSeconds(2);  // the glide and the easing settle
        };
        p.back = [this] { tapAt("back", backSpot()); };
        return p;
    }

    // Title -> level select (a scrolled row) -> chooser -> every wanted object -> results ->
    // level select -> back to the title.
    RoundRecord playRound(const Player& player) {
        RoundRecord record;
        clearLog();
        player.start();
        MainMenu* menu = title();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return record;
        player.choose(findByPicture("Play.png").at(0)->getParent());
        stepFrames(1);

        LevelSelect* screen = levelSelect();
        EXPECT_NE(screen, nullptr) << "play did not lead to level select";
        if (!screen)
            return record;
        stepSeconds(1.6);  // the entrance
        engine::MenuItemSprite* far = screen->getLevelButton(kFarLevel);
        EXPECT_FALSE(wholeInWindow(engine::FocusList::worldBounds(far), windowSize()))
            << "the round should need a scrolled row";
        player.bringLevelIntoView(kFarLevel);
        stepSeconds(1);
        EXPECT_TRUE(wholeInWindow(engine::FocusList::worldBounds(far), windowSize()))
            << "the row did not stay where the button shows";
        player.choose(far);

        RingAlert* chooser = popup();
        EXPECT_NE(chooser, nullptr) << "no chooser";
        if (!chooser)
            return record;
        EXPECT_EQ(AlertIndex, kFarLevel);
        stepSeconds(0.6);
        engine::Random::shared().seed(kRoundSeed);  // the same shuffle for every player
        player.choose(chooser->getShadowsBox(1));
        stepFrames(1);

        PlayScreen* play = playScreen();
        EXPECT_NE(play, nullptr) << "no play screen";
        if (!play)
            return record;
        EXPECT_EQ(play->getImageType(), kWay);
        stepSeconds(0.5);
        for (int k = 1; k <= PlayScreen::kWantedCount; ++k) {
            player.choose(play->getSlot(k).object.get());
            EXPECT_TRUE(play->isAccepted(k)) << "slot " << k;
            stepSeconds(1.2);
        }
        EXPECT_GE(stepUntil([this] { return popup() != nullptr; }, 6 * 60), 0) << "no results";
        EXPECT_GE(stepUntil([this] { return levelSelect() != nullptr; }, 9 * 60), 0);
        stepFrames(1);
        record.badge = badge(kFarLevel, kWay);
        record.score = scoreText();
        const std::vector<StarRow> rows = starRows(ProgressDatabase::path(), kFarLevel, kWay);
        record.stored = rows.empty() ? -1 : rows.front().star;
        stepSeconds(1.6);
        player.back();
        stepFrames(1);
        EXPECT_NE(title(), nullptr) << "back did not lead to the title";

        // Coordinates differ between the ways (a keyboard taps centres, a finger drags the
        // row), so numbers with a point are masked, and the rows' own touch lines, which a
        // drag adds, are left out.
        static const std::regex decimal("-?[0-9]+\\.[0-9]+");
        static const std::regex rowLine("^(-?[0-9]+,-?[0-9]+|# #  and # #)$");
        for (const std::string& line : logLines()) {
            const std::string masked = std::regex_replace(line, decimal, "#");
            if (!std::regex_match(masked, rowLine))
                record.log.push_back(masked);
        }
        return record;
    }

    FocusInput keys;
    int scanWaits = 0;
    qtest::VirtualPad gamePad{[this](const SDL_Event& e) { keys.handle(e); }};
};

TEST_F(RoundWithoutPointerTest, KeyboardRoundMatchesTheSameRoundByTaps) {
    ASSERT_TRUE(startGame());
    const RoundRecord byTaps = playRound(taps());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(FocusManager::shared().isRingShown()) << "taps alone showed the ring";

    ASSERT_TRUE(restartRound());
    const RoundRecord byKeys = playRound(keyboard());
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(byTaps.stored, 3);
    EXPECT_EQ(byKeys.stored, byTaps.stored);
    EXPECT_EQ(byTaps.badge, "Star_2_3-ipad.png");
    EXPECT_EQ(byKeys.badge, byTaps.badge);
    EXPECT_EQ(byKeys.score, byTaps.score);
    EXPECT_GE(byTaps.log.size(), 20u) << ::testing::PrintToString(byTaps.log);
    EXPECT_EQ(byKeys.log, byTaps.log);
    EXPECT_TRUE(FocusManager::shared().isRingShown());

    // Escape on the title screen quits when pressed twice (a single one does nothing).
    EXPECT_EQ(key(SDLK_BACKSPACE), InputResult::Handled) << "only Escape leaves";
    EXPECT_EQ(key(SDLK_ESCAPE), InputResult::Handled);
    EXPECT_EQ(key(SDLK_ESCAPE), InputResult::Quit);
}

}  // namespace

TEST_F(RoundWithoutPointerTest, OneSwitchRoundMatchesTheSameRoundByTaps) {
    ASSERT_TRUE(startGame());
    const RoundRecord byTaps = playRound(taps());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(restartRound());
    const RoundRecord bySwitch = playRound(oneSwitch());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GE(scanWaits, 9);
    EXPECT_EQ(bySwitch.stored, 3);
    EXPECT_EQ(bySwitch.badge, byTaps.badge);
    EXPECT_EQ(bySwitch.score, byTaps.score);
    EXPECT_EQ(bySwitch.log, byTaps.log);
}

TEST_F(RoundWithoutPointerTest, ControllerRoundMatchesTheSameRoundByTaps) {
    ASSERT_TRUE(gamePad.plugIn()) << SDL_GetError();
    ASSERT_EQ(keys.getControllerCount(), 1);

    ASSERT_TRUE(startGame());
    const RoundRecord byTaps = playRound(taps());
    ASSERT_TRUE(restartRound());
    const RoundRecord byPad = playRound(controller());
    gamePad.pullOut();
    EXPECT_EQ(keys.getControllerCount(), 0);

    EXPECT_EQ(byPad.stored, 3);
    EXPECT_EQ(byPad.badge, byTaps.badge);
    EXPECT_EQ(byPad.score, byTaps.score);
    EXPECT_EQ(byPad.log, byTaps.log);
}
