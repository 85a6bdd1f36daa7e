// SPDX-License-Identifier: GPL-3.0-or-later
// One whole round of the real game, driven through touches only: title, level select, the
// chooser, a play screen, the results and back. Every tap goes through tapAt, which also
// writes it down, so the same round can be replayed on the desktop program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "tests/support/GameFixture.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine
class LevelSelect;
class MainMenu;
class PlayScreen;
class RingAlert;

namespace qtest {

class RoundFixture : public GameFixture {
  protected:
    static constexpr uint32_t kRoundSeed = 7;
    static constexpr int kLevel = 3;
    static constexpr int kMode = 2;  // shadows

    struct Tap {
        std::string what;
        engine::Vec2 at;  // window coordinates, y up
    };

    void SetUp() override;
    void TearDown() override;
    // restartGame, still without drawing.
    bool restartRound();

    // The running screen of a type, or null.
    MainMenu* title() const;
    LevelSelect* levelSelect() const;
    RingAlert* popup() const;  // the child with tag 50 of the running screen
    PlayScreen* playScreen() const;

    // Where a finger would land on an item and reach it: inside its rectangle, in the window,
    // and on no earlier item of its menu (the earlier of two overlapping items takes a tap).
    engine::Vec2 spotOnItem(const engine::MenuItem* item) const;
    // A spot on slot k's object only, off the play screen's buttons.
    engine::Vec2 spotOnObject(const PlayScreen* screen, int k) const;

    engine::Vec2 playSpot() const;
    engine::Vec2 levelSpot(int level) const;
    engine::Vec2 shadowsBoxSpot() const;
    engine::Vec2 backSpot() const;  // level select's back button

    void tapAt(const std::string& what, const engine::Vec2& at);
    const std::vector<Tap>& taps() const { return taps_; }

    // Steps frames until done holds; frames stepped, or -1 after limit frames.
    int stepUntil(const std::function<bool()>& done, int limit);

    // The badge picture on a level button for a way of playing ("" when none is there).
    std::string badge(int level, int way) const;
    std::string scoreText() const;

    // Read straight from the file with SQLite, not through the game.
    struct StarRow {
        int mainPk = 0;
        int star = 0;
    };
    static std::vector<StarRow> starRows(const std::string& dbPath, int level, int way);
    static int rowCount(const std::string& dbPath);
    static int starSum(const std::string& dbPath);  // MainPK 1..36

    // Log lines that say a file could not be loaded.
    std::vector<std::string> loadFailures() const;

  private:
    std::vector<Tap> taps_;
};

}  // namespace qtest
