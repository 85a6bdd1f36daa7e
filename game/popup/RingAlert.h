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

#include "engine/input/FocusProvider.h"
#include "engine/scene/Layer.h"
#include "game/app/GameShape.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace engine

class RingAlert : public engine::Layer, public engine::FocusProvider {
  public:
    enum class Role { Chooser, Results };

    static constexpr int kBalloonCount = 10;
    static constexpr int kResultsIndex = 15;
    static constexpr int kTouchPriority = 1;
    static constexpr int kBoxMenuZOrder = 26;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kAnimationInterval = 1.0f;
    static constexpr float kResultsSeconds = 8.0f;

    static RingAlert* create();
    // The stars a round earns with this many wrong objects (3, 2 or 1), as the results grade.
    static int starsFor(int wrongObjects);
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

    // State, for the tests and previews --------------------------------------
    Role getRole() const { return role_; }
    int getLevelNumber() const { return levelNumber_; }
    float getScaleXFactor() const { return scaleX; }
    float getScaleYFactor() const { return scaleY; }
    float getScaleMin() const { return scaleMin; }
    int getAnimPhase() const { return animPhase; }
    engine::Sprite* getBackdrop() const { return backdrop; }
    engine::Sprite* getPanelHolder() const { return panelHolder; }
    engine::Sprite* getDimmer() const { return dimmer; }
    engine::Sprite* getBalloon(int k) const { return balloons[k - 1]; }  // k = 1..10
    engine::Sprite* getStar(int row, int k) const {                      // 1..3, 1..3
        return stars[row - 1][k - 1];
    }
    engine::MenuItemImage* getPicturesBox(int k) const { return picturesBoxes[k - 1]; }  // 1..3
    engine::MenuItemImage* getShadowsBox(int k) const { return shadowsBoxes[k - 1]; }    // 1..2
    engine::MenuItemImage* getReadingBox(int k) const { return readingBoxes[k - 1]; }    // 1..3
    engine::LabelTTF* getLevelNameLabel() const { return levelNameLabel; }
    engine::Menu* getBoxMenu() const { return boxMenu; }
    engine::MenuItemImage* getCloseItem() const { return closeItem; }
    engine::LabelTTF* getScoreLabel() const { return scoreLabel_; }
    engine::LabelTTF* getOutOfLabel() const { return outOfLabel_; }
    engine::LabelTTF* getGradeLabel() const { return gradeLabel_; }
    int getLitStars() const { return litStars_; }
    // Lit stars whose turn on the board has come (they are given one after another).
    int getGivenStars() const { return givenStars_; }

  private:
    void startLevel(WayOfPlaying way);
    void addChooserContent();
    void addResultsContent();
    engine::Sprite* makeSheet();
    void giveStar(engine::Node* star);
    void burstBalloon(engine::Sprite* balloon);

    // Every node below belongs to the popup's tree; null where a picture or font was missing.
    float scaleX = 0;
    float scaleY = 0;
    float scaleMin = 0;
    int animPhase = 1;
    engine::Sprite* backdrop = nullptr;
    engine::Sprite* panelHolder = nullptr;
    engine::Sprite* balloons[kBalloonCount] = {};
    engine::Sprite* stars[GameShape::kWayCount][GameShape::kMaxStars] = {};
    engine::Sprite* dimmer = nullptr;
    engine::MenuItemImage* picturesBoxes[3] = {};
    engine::MenuItemImage* shadowsBoxes[2] = {};
    engine::MenuItemImage* readingBoxes[3] = {};
    engine::LabelTTF* levelNameLabel = nullptr;
    engine::Menu* boxMenu = nullptr;
    engine::MenuItemImage* closeItem = nullptr;

    engine::LabelTTF* scoreLabel_ = nullptr;
    engine::LabelTTF* outOfLabel_ = nullptr;
    engine::LabelTTF* gradeLabel_ = nullptr;
    Role role_ = Role::Chooser;
    int levelNumber_ = 0;  // the chooser's level (AlertIndex at creation)
    int litStars_ = 0;
    int givenStars_ = 0;
    std::function<void()> cancelCallback_;
};
