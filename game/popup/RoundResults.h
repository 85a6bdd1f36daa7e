// SPDX-License-Identifier: GPL-3.0-or-later
// The popup's results role (AlertIndex 15): grades the round, writes its stars without ever
// lowering a better stored result, shows the grade, the score and the stars on a panel that
// slides in from above, sends ten balloons up for popping and returns to level select.
// RingAlert builds it and forwards the Part's entry points to it; every node made here is a
// child of the popup (or of its panelHolder) and lives as long as it.
#pragma once

#include "game/app/GameShape.h"

class RingAlert;

namespace engine {
class FocusList;
class LabelTTF;
class Node;
class Sprite;
struct Vec2;
}  // namespace engine

class RoundResults {
  public:
    static constexpr int kBalloonCount = 10;

    // The stars a round earns with this many wrong objects (3, 2 or 1), as the grade.
    static int starsFor(int wrongObjects);

    explicit RoundResults(RingAlert& popup);

    // The backdrop on the panel, and the panel's slide down (the frame's step 5).
    engine::Sprite* addBackdrop();
    // Grades the round, schedules the star write and the close (addMenuItem).
    void build();
    // The star's turn on the board: its chime and sparkles.
    void giveStar(engine::Node* star);
    // Pops the first visible balloon under `local` (popup space); false when none is there.
    bool popBalloonAt(const engine::Vec2& local);
    // Removes the popup and opens level select (RemoveLevelCompletedAlert).
    void close();

    void collectFocusTargets(engine::FocusList& list) const;

    engine::Sprite* getBalloon(int k) const { return balloons[k - 1]; }  // k = 1..10
    engine::Sprite* getStar(int k) const { return stars[k - 1]; }        // 1..3
    engine::LabelTTF* getScoreLabel() const { return scoreLabel; }
    engine::LabelTTF* getOutOfLabel() const { return outOfLabel; }
    engine::LabelTTF* getGradeLabel() const { return gradeLabel; }
    int getLitStars() const { return litStars; }
    int getGivenStars() const { return givenStars; }

  private:
    void burstBalloon(engine::Sprite* balloon);

    RingAlert& popup;

    // Null where a picture or font was missing.
    engine::Sprite* balloons[kBalloonCount] = {};
    engine::Sprite* stars[GameShape::kMaxStars] = {};  // the first row of the popup's stars
    engine::LabelTTF* scoreLabel = nullptr;
    engine::LabelTTF* outOfLabel = nullptr;
    engine::LabelTTF* gradeLabel = nullptr;
    int litStars = 0;
    int givenStars = 0;
};
