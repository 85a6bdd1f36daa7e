// SPDX-License-Identifier: GPL-3.0-or-later
// The popup's chooser role (AlertIndex 1..12): the level's name, the eight boxes of the three
// ways of playing, the stars already earned in each way, the box animation and the two ways
// out (a box starts the round, the close button gives the opener its screen back).
// RingAlert builds it and forwards the Part's entry points to it; every node made here is a
// child of the popup and lives as long as it.
#pragma once

#include <functional>

#include "game/app/GameShape.h"

class RingAlert;

namespace engine {
class FocusList;
class LabelTTF;
class Menu;
class MenuItemImage;
class Node;
class Sprite;
}  // namespace engine

class GameChooser {
  public:
    GameChooser(RingAlert& popup, int levelNumber);

    // The backdrop, added to the popup (the frame's step 5).
    engine::Sprite* addBackdrop();
    // The boxes, the name and the star rows; starts the animation (addMenuItem).
    void build();
    // One step of the box animation: pictures, shadows, reading in turn.
    void charAnimation();
    // Removes the popup and opens the level in `way` (the boxes' actions).
    void startLevel(WayOfPlaying way);
    // Removes the popup, then tells the opener (the close button's action).
    void cancel();
    void setCancelCallback(std::function<void()> callback);

    void collectFocusTargets(engine::FocusList& list) const;
    engine::Node* getFocusStart() const;
    engine::Node* getFocusBackItem() const;

    int getLevelNumber() const { return levelNumber; }
    int getAnimPhase() const { return animPhase; }
    engine::Sprite* getStar(int row, int k) const { return stars[row - 1][k - 1]; }      // 1..3
    engine::MenuItemImage* getPicturesBox(int k) const { return picturesBoxes[k - 1]; }  // 1..3
    engine::MenuItemImage* getShadowsBox(int k) const { return shadowsBoxes[k - 1]; }    // 1..2
    engine::MenuItemImage* getReadingBox(int k) const { return readingBoxes[k - 1]; }    // 1..3
    engine::LabelTTF* getLevelNameLabel() const { return levelNameLabel; }
    // The ways' names over their boxes (1..3: pictures, shadows, reading), "Choose a game".
    engine::LabelTTF* getWayHeading(int k) const { return wayHeadings[k - 1]; }
    engine::LabelTTF* getChooseHeading() const { return chooseHeading; }
    // Right to left (Arabic): the three ways, their stars and the close button change sides.
    bool isMirrored() const { return mirrored; }
    engine::Menu* getBoxMenu() const { return boxMenu; }
    engine::MenuItemImage* getCloseItem() const { return closeItem; }

  private:
    // A design offset across the picture, on the side the reading direction puts it.
    float across(float dx) const;

    RingAlert& popup;
    int levelNumber = 0;  // AlertIndex at creation
    bool mirrored = false;
    std::function<void()> cancelCallback;

    // Null where a picture or font was missing.
    int animPhase = 1;
    engine::Sprite* stars[GameShape::kWayCount][GameShape::kMaxStars] = {};
    engine::MenuItemImage* picturesBoxes[3] = {};
    engine::MenuItemImage* shadowsBoxes[2] = {};
    engine::MenuItemImage* readingBoxes[3] = {};
    engine::LabelTTF* levelNameLabel = nullptr;
    engine::LabelTTF* wayHeadings[3] = {};
    engine::LabelTTF* chooseHeading = nullptr;
    engine::Menu* boxMenu = nullptr;
    engine::MenuItemImage* closeItem = nullptr;
};
