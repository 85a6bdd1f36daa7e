// SPDX-License-Identifier: GPL-3.0-or-later
// Opens real play screens on the off-screen director and finds spots to tap on them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "game/play/PlayScreen.h"
#include "tests/game/play/QuietRenderer.h"
#include "tests/support/EngineFixture.h"

namespace qtest {

class PlayFixture : public EngineFixture {
  protected:
    // Frames are stepped but not rasterised until drawFrames(true) (or useWindowSize, which
    // brings a fresh renderer of the harness).
    void SetUp() override;
    void TearDown() override;
    void drawFrames(bool drawing);

    // Stores the mode, re-seeds the random numbers and shows a new LevelN; after one frame
    // the screen is running. Null when the factory failed.
    PlayScreen* openLevel(int level, int mode, uint32_t seed = kSeed);
    // Shows an already created screen the same way.
    PlayScreen* show(PlayScreen* screen);
    static PlayScreen* createLevel(int level);
    PlayScreen* screen() const { return screen_; }

    engine::Sprite* object(int k) const;
    // The centre of slot k's object (where a child would tap it).
    engine::Vec2 slotCentre(int k) const { return object(k)->getPosition(); }
    bool inSlot(int k, const engine::Vec2& p) const;
    bool onButton(const engine::Vec2& p) const;
    // The first point on a 4-px grid for which `accept` holds; (-1, -1) when none.
    engine::Vec2 findPoint(const std::function<bool(const engine::Vec2&)>& accept) const;
    // A point on no object and no button.
    engine::Vec2 emptySpot() const;
    // A point inside slot k only, off the buttons.
    engine::Vec2 spotOnlyIn(int k) const;

    // Taps slot k's centre, then lets the vanish animation run out.
    void findSlot(int k);
    // Finds the six wanted objects in slot order.
    void findAllWanted();
    // Steps frames until `done` holds; the number of frames stepped, or -1 after `limit`.
    int stepUntil(const std::function<bool()>& done, int limit = 2000);

    int storedWrongObject() const;

  private:
    PlayScreen* screen_ = nullptr;
    std::unique_ptr<QuietRenderer> quiet_;
};

}  // namespace qtest
