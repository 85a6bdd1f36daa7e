// SPDX-License-Identifier: GPL-3.0-or-later
// The popup laid over the screen that opens it, in one of two roles fixed at creation by
// AlertIndex: the game chooser (1..12, the level number) or the round results (15).
//
// Chooser:  built --charAnimation every 1.0 s--> built
//           built --onmnuRing1..3--> removed, level N opens at the next frame
//           built --onmnuCancel--> removed, the cancel callback tells the opener
// Results:  built --RemoveLevelCompletedAlert (8.0 s)--> removed, level select opens
// Any other AlertIndex has no role: create() logs one line and returns null.
// Removal with clean-up stops the schedules and actions; leaving the stage ends the touch
// registration.
#pragma once

#include <functional>
#include <memory>

#include "engine/input/FocusProvider.h"
#include "engine/scene/Layer.h"
#include "game/app/GameShape.h"
#include "game/popup/GameChooser.h"
#include "game/popup/RoundResults.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace engine

// The frame both roles share; the role's content and actions are GameChooser's or
// RoundResults', and the entry points below forward to the one the popup was created as.
class RingAlert : public engine::Layer, public engine::FocusProvider {
  public:
    enum class Role { Chooser, Results };

    static constexpr int kBalloonCount = RoundResults::kBalloonCount;
    static constexpr int kResultsIndex = 15;
    static constexpr int kTouchPriority = 1;
    static constexpr int kBoxMenuZOrder = 26;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kAnimationInterval = 1.0f;
    static constexpr float kResultsSeconds = 8.0f;

    static RingAlert* create();
    // The stars a round earns with this many wrong objects (3, 2 or 1), as the results grade.
    static int starsFor(int wrongObjects);
    // Both roles switch the music only while sound is on and music is playing.
    static bool isMusicSwitchAllowed();
    ~RingAlert() override;
    bool init() override;

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    void addMenuItem();
    float getXScale() const;
    float getYScale() const;
    void charAnimation(float dt = 0);
    void onmnuRing1(engine::Ref* sender);
    void onmnuRing2(engine::Ref* sender);
    void onmnuRing3(engine::Ref* sender);
    void onmnuCancel(engine::Ref* sender);
    void RemoveLevelCompletedAlert(float dt = 0);

    // Called after the close button removed the chooser, so the opener can take its screen
    // back (the popup knows nothing of its opener).
    void setCancelCallback(std::function<void()> callback);

    // Keys, a controller, a switch ---------------------------------------------
    void collectFocusTargets(engine::FocusList& list) override;
    // Covers the screen that opened it, as it does for a finger.
    bool isFocusModal() const override { return true; }
    engine::Node* getFocusStart() const override;
    engine::Node* getFocusBackItem() const override;

    // State, for the tests and previews; a role's parts are null in the other role ----------
    Role getRole() const { return role; }
    // The role's own object: null unless the popup was created in that role.
    GameChooser* getChooser() const { return chooser.get(); }
    RoundResults* getResults() const { return results.get(); }
    int getLevelNumber() const { return chooser ? chooser->getLevelNumber() : 0; }
    float getScaleXFactor() const { return scaleX; }
    float getScaleYFactor() const { return scaleY; }
    float getScaleMin() const { return scaleMin; }
    int getAnimPhase() const { return chooser ? chooser->getAnimPhase() : 1; }
    engine::Sprite* getBackdrop() const { return backdrop; }
    engine::Sprite* getPanelHolder() const { return panelHolder; }
    engine::Sprite* getDimmer() const { return dimmer; }
    engine::Sprite* getBalloon(int k) const {  // k = 1..10
        return results ? results->getBalloon(k) : nullptr;
    }
    engine::Sprite* getStar(int row, int k) const;        // 1..3, 1..3; the results use row 1
    engine::MenuItemImage* getPicturesBox(int k) const {  // 1..3
        return chooser ? chooser->getPicturesBox(k) : nullptr;
    }
    engine::MenuItemImage* getShadowsBox(int k) const {  // 1..2
        return chooser ? chooser->getShadowsBox(k) : nullptr;
    }
    engine::MenuItemImage* getReadingBox(int k) const {  // 1..3
        return chooser ? chooser->getReadingBox(k) : nullptr;
    }
    engine::LabelTTF* getLevelNameLabel() const {
        return chooser ? chooser->getLevelNameLabel() : nullptr;
    }
    engine::Menu* getBoxMenu() const { return chooser ? chooser->getBoxMenu() : nullptr; }
    engine::MenuItemImage* getCloseItem() const {
        return chooser ? chooser->getCloseItem() : nullptr;
    }
    engine::LabelTTF* getScoreLabel() const { return results ? results->getScoreLabel() : nullptr; }
    engine::LabelTTF* getOutOfLabel() const { return results ? results->getOutOfLabel() : nullptr; }
    engine::LabelTTF* getGradeLabel() const { return results ? results->getGradeLabel() : nullptr; }
    int getLitStars() const { return results ? results->getLitStars() : 0; }
    // Lit stars whose turn on the board has come (they are given one after another).
    int getGivenStars() const { return results ? results->getGivenStars() : 0; }

  private:
    friend class RoundResults;  // its stars' actions call giveStar on the popup

    engine::Sprite* makeSheet();
    void giveStar(engine::Node* star);

    // The frame; every node belongs to the popup's tree, null where a picture was missing.
    float scaleX = 0;
    float scaleY = 0;
    float scaleMin = 0;
    engine::Sprite* backdrop = nullptr;
    engine::Sprite* panelHolder = nullptr;
    engine::Sprite* dimmer = nullptr;

    Role role = Role::Chooser;
    std::unique_ptr<GameChooser> chooser;   // AlertIndex 1..12
    std::unique_ptr<RoundResults> results;  // AlertIndex 15
};
