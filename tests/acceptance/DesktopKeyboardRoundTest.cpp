// SPDX-License-Identifier: GPL-3.0-or-later
// A round in the desktop program played with key presses only (xdotool on a virtual X
// display), from the title to a stored star and back out with Escape. The presses are planned
// in-process through the same key handling: the same seed gives the same targets, so the
// same presses reach the same buttons and objects. The program runs in real time, so the
// waits are generous.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/input/FocusManager.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/menus/LevelSelect.h"
#include "game/play/PlayScreen.h"
#include "hosts/common/FocusInput.h"
#include "tests/acceptance/DesktopProgram.h"
#include "tests/acceptance/RoundFixture.h"

namespace {

using engine::FocusManager;
using qtest::DesktopProgram;
using qtest::RoundFixture;

constexpr int kKeyLevel = 6;  // off the window until its row scrolls
constexpr int kKeyWay = 1;    // the chooser's focus starts on the pictures boxes

class DesktopKeyboardRoundTest : public RoundFixture {
  protected:
    struct Press {
        std::string key;  // as xdotool names it
        // The program's "State:" lines to wait for after the press, in order.
        std::vector<std::string> waitFor;
    };

    // In-process, the press is followed by `wait` seconds of frames; the desktop run waits
    // for the lines instead.
    void press(const std::string& name, SDL_Keycode code, double wait,
               std::vector<std::string> waitFor) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        keys_.handle(e);
        plan_.push_back({name, std::move(waitFor)});
        stepSeconds(wait);
    }
    engine::Node* focused() const { return FocusManager::shared().getFocusedNode(); }

    // The round in-process, with the waits the desktop run leaves after each press.
    std::vector<Press> planRound() {
        EXPECT_TRUE(startGame());
        press("Tab", SDLK_TAB, 0.5, {"State: focus"});  // the first key shows the ring on play
        press("Return", SDLK_RETURN, 3.5,
              {"State: screen LevelSelect", "State: buttons LevelSelect 14",
               "State: still LevelSelect"});
        LevelSelect* screen = levelSelect();
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return {};
        for (int level = 2; level <= kKeyLevel; ++level)
            press("Right", SDLK_RIGHT, 0.3, {"State: focus", "State: still LevelSelect"});
        EXPECT_EQ(focused(), static_cast<engine::Node*>(screen->getLevelButton(kKeyLevel)));
        press("Return", SDLK_RETURN, 1.5, {"State: popup Chooser", "State: presented"});
        EXPECT_NE(popup(), nullptr);
        press("Return", SDLK_RETURN, 1.5, {"State: screen Level6", "State: presented Level6"});
        PlayScreen* play = playScreen();
        EXPECT_NE(play, nullptr);
        if (!play)
            return {};
        for (int k = 1; k <= PlayScreen::kWantedCount; ++k) {
            const engine::Node* object = play->getSlot(k).object.get();
            for (int i = 0; i < 40 && focused() != object; ++i)
                press("Tab", SDLK_TAB, 0.15, {"State: focus"});
            EXPECT_EQ(focused(), object) << "slot " << k;
            // The found object flies to the bar; the focus list is read again after it. The
            // last one ends the round, which celebrates without a rest.
            press("Return", SDLK_RETURN, 1.6,
                  k < PlayScreen::kWantedCount ? std::vector<std::string>{"State: still Level6"}
                                               : std::vector<std::string>{"Success"});
            EXPECT_TRUE(play->isAccepted(k)) << "slot " << k;
        }
        EXPECT_GE(stepUntil([this] { return logCount("Success") == 1; }, 60), 0);
        return plan_;
    }

  private:
    FocusInput keys_;
    std::vector<Press> plan_;
};

TEST_F(DesktopKeyboardRoundTest, RoundPlayedWithKeysInTheDesktopProgramStoresTheStar) {
    const std::string quennet = qtest::ownDirectory() + "/quennet";
    const std::string missing = qtest::whyNotDrivable(quennet);
    if (!missing.empty())
        GTEST_SKIP() << missing;

    const std::vector<Press> presses = planRound();
    ASSERT_FALSE(HasFailure()) << "the round could not be planned in-process";
    ASSERT_GT(presses.size(), 15u);

    const std::string work = writableDir() + "desktop/";
    const std::string data = work + "data/";
    ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
    DesktopProgram program;
    DesktopProgram::Setup setup;
    setup.args = {"--verbose", "--data-dir", data, "--seed", std::to_string(kRoundSeed)};
    ASSERT_TRUE(program.start(quennet, setup, work)) << "xvfb-run did not start:\n"
                                                     << program.log();
    const std::string window = program.findWindow();
    ASSERT_FALSE(window.empty()) << "no quennet window:\n" << program.log();
    ASSERT_TRUE(program.waitForNext("State: presented MainMenu")) << program.log();

    for (const Press& p : presses) {
        ASSERT_FALSE(program.hasExited()) << "the program ended:\n" << program.log();
        int status = 0;
        program.skipOutput();
        program.xdotool("key --window " + window + " " + p.key, &status);
        EXPECT_EQ(status, 0) << "xdotool failed on " << p.key;
        for (const std::string& line : p.waitFor)
            ASSERT_TRUE(program.waitForNext(line)) << "after " << p.key << ": no " << line << "\n"
                                                   << program.log();
    }

    const std::string db = data + "Data.db";
    const bool stored = qtest::waitUntil(
        [&db] {
            const std::vector<StarRow> rows = starRows(db, kKeyLevel, kKeyWay);
            return !rows.empty() && rows.front().star == 3;
        },
        20);
    ASSERT_TRUE(stored) << "no star stored for level 6, pictures:\n" << program.log();
    EXPECT_EQ(starSum(db), 3);

    // The results close after 8 s; Escape goes back from level select, then quits.
    EXPECT_TRUE(program.waitForNext("State: popup Results")) << program.log();
    EXPECT_TRUE(program.waitForNext("State: buttons LevelSelect 14")) << program.log();
    EXPECT_TRUE(program.waitForNext("State: still LevelSelect")) << program.log();
    ASSERT_FALSE(program.hasExited()) << program.log();
    EXPECT_TRUE(program.escapeFromLevelSelect(window))
        << "Escape did not lead back to the title and out:\n"
        << program.log();
    EXPECT_EQ(program.exitStatus(), 0) << program.log();
}

}  // namespace
