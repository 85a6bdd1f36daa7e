// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the popup the way its openers do (tag 50, the highest z-order) on a plain host layer,
// and prepares or inspects the progress database with the test's own connection.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "game/popup/RingAlert.h"
#include "tests/support/EngineFixture.h"

namespace qtest {

// A touch receiver below the popup (priority 2): it sees only what the popup lets through.
class TouchProbe : public engine::Layer {
  public:
    static TouchProbe* create();
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    int getBegan() const { return began_; }

  private:
    int began_ = 0;
};

class PopupFixture : public EngineFixture {
  protected:
    static constexpr int kPopupTag = 50;

    void SetUp() override;
    void TearDown() override;

    // A running scene holding one host layer (and the probe); one frame stepped.
    void showHost();
    // Sets AlertIndex, creates the popup and adds it to the host as the openers do.
    RingAlert* openPopup(int alertIndex);
    // The results popup after a round: stores the three hand-over keys first.
    RingAlert* openResults(int wrongObjects, int level, int way);
    // openResults and the frame that shows them, at whose end the star is written.
    RingAlert* showResults(int wrongObjects, int level, int way);
    RingAlert* popupOnHost() const;
    engine::Layer* host() const { return host_.get(); }
    TouchProbe* probe() const { return probe_.get(); }

    // The database file as the game's first start leaves it (optionally seeded `starts` times).
    void createDatabase(int starts = 1);
    void setStar(int level, int way, int stars);  // every copy of the pair
    // Star of the pair's first row (what every reader sees); -1 when there is none.
    int storedStar(int level, int way) const;
    std::vector<int> allCopies(int level, int way) const;
    void execSql(const std::string& sql) const;
    // Open descriptors of this process that point at the database file (or its journal).
    static int openDatabaseFiles();

    // Every asset visible but those named: a search path of links to the real files.
    void hideAssets(const std::vector<std::string>& names);

    int interstitialRequests() const { return *interstitials_; }
    // A point inside `item` that no item before it in its menu covers; (-1, -1) when none.
    static engine::Vec2 reachablePoint(engine::Node* item);

  private:
    // Held, so the fixture may still ask after the host's scene has been replaced.
    engine::Ptr<engine::Layer> host_;
    engine::Ptr<TouchProbe> probe_;
    std::shared_ptr<int> interstitials_ = std::make_shared<int>(0);
};

}  // namespace qtest
