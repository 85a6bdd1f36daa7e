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
using qtest::sleepSeconds;

constexpr int kKeyLevel = 6;  // off the window until its row scrolls
constexpr int kKeyWay = 1;    // the chooser's focus starts on the pictures boxes

class DesktopKeyboardRoundTest : public RoundFixture {
  protected:
    struct Press {
        std::string key;  // as xdotool names it
        double waitAfter;
    };

    void press(const std::string& name, SDL_Keycode code, double wait) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        keys_.handle(e);
        plan_.push_back({name, wait});
        stepSeconds(wait);
    }
    engine::Node* focused() const { return FocusManager::shared().getFocusedNode(); }

    // The round in-process, with the waits the desktop run leaves after each press.
    std::vector<Press> planRound() {
        EXPECT_TRUE(startGame());
        press("Tab", SDLK_TAB, 0.5);  // the first key shows the ring on play
        press("Return", SDLK_RETURN, 3.5);
        LevelSelect* screen = levelSelect();
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return {};
        for (int level = 2; level <= kKeyLevel; ++level) press("Right", SDLK_RIGHT, 0.3);
        EXPECT_EQ(focused(), static_cast<engine::Node*>(screen->getLevelButton(kKeyLevel)));
        press("Return", SDLK_RETURN, 1.5);
        EXPECT_NE(popup(), nullptr);
        press("Return", SDLK_RETURN, 1.5);
        PlayScreen* play = playScreen();
        EXPECT_NE(play, nullptr);
        if (!play)
            return {};
        for (int k = 1; k <= PlayScreen::kWantedCount; ++k) {
            const engine::Node* object = play->getSlot(k).object.get();
            for (int i = 0; i < 40 && focused() != object; ++i) press("Tab", SDLK_TAB, 0.15);
            EXPECT_EQ(focused(), object) << "slot " << k;
            press("Return", SDLK_RETURN, 1.6);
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
    sleepSeconds(1.5);  // the title screen's first frames

    for (const Press& p : presses) {
        ASSERT_FALSE(program.hasExited()) << "the program ended:\n" << program.log();
        int status = 0;
        program.xdotool("key --window " + window + " " + p.key, &status);
        EXPECT_EQ(status, 0) << "xdotool failed on " << p.key;
        sleepSeconds(p.waitAfter);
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
    sleepSeconds(9);
    ASSERT_FALSE(program.hasExited()) << program.log();
    EXPECT_TRUE(program.escapeFromLevelSelect(window))
        << "Escape did not lead back to the title and out:\n"
        << program.log();
    EXPECT_EQ(program.exitStatus(), 0) << program.log();
}

}  // namespace
