// SPDX-License-Identifier: GPL-3.0-or-later
// The level-select screen: twelve level buttons in two sliding rows with their star badges,
// the progress total, back to the title and the parents' screenshot button.
//
// States: entrance (first 1.5 s: rows slide in, their menus off) --Enable_MixMenus--> ready
// --level tap--> waiting for the level's files (its button pulses; the host answers; none
// there: back to ready) --> popup open (buttons disabled; closing the chooser enables them again)
// --a way chosen or back--> left (the scene is replaced).
#pragma once

#include <memory>

#include "engine/input/FocusProvider.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameShape.h"
#include "game/menus/XTLayer.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemImage;
class MenuItemSprite;
class RenderTexture;
}  // namespace engine

class MenuPanel;
class SlidingLayer;

class LevelSelect : public XTLayer, public engine::FocusProvider {
  public:
    static constexpr int kLevelsPerRow = 6;
    static constexpr int kPopupTag = 50;
    static constexpr int kPopupZOrder = 2147483647;
    // The flash and the flying thumbnail shown when "Parents" has saved its picture.
    static constexpr int kFlashTag = 0x666c;
    static constexpr int kThumbnailTag = 0x7468;

    static LevelSelect* create();
    ~LevelSelect() override;
    bool init() override;
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;

    void OnBack(engine::Ref* sender);
    void OnPrivacy(engine::Ref* sender);
    void ImageGenerate1();
    void Mix_Pannel_Action(engine::Ref* item);
    void Mix2_Pannel_Action(engine::Ref* item);
    void Enable_MixMenus(float dt);
    void modifyMenu(engine::Menu* menu, bool enabled);

    // For tests and previews.
    SlidingLayer* getRow(int row) const { return row == 1 ? slider1 : slider2; }
    MenuPanel* getPanel(int row) const { return row == 1 ? panel1 : panel2; }
    engine::MenuItemSprite* getLevelButton(int level) const;
    engine::LabelTTF* getScoreLabel() const { return scoreLabel; }
    // The level whose files the host is still fetching (its button pulses), or 0.
    int getWaitingLevel() const { return waitingLevel; }
    int getStar(int level, WayOfPlaying way) const {
        return starValues[level - 1][GameShape::indexOf(way)];
    }

    // Keys, a controller, a switch ---------------------------------------------
    void collectFocusTargets(engine::FocusList& list) override;
    engine::Node* getFocusStart() const override;
    engine::Node* getFocusBackItem() const override;
    // Group scanning: each row is a group, the corner buttons a third.
    int getFocusGroup(const engine::Node* target) const override;
    // Scrolls the focused button's row so that the button is wholly in the window.
    void revealFocusTarget(engine::Node* target) override;

  private:
    engine::MenuItemSprite* makeLevelButton(int level, engine::MenuHandler handler, int tag,
                                            class ProgressDatabase& db);
    SlidingLayer* makeRow(MenuPanel* panel, engine::MenuItemSprite* second, float startY,
                          float endX, float endY);
    // A level button of the row whose first level is `firstLevel` (1 or 7) was tapped.
    void levelTapped(engine::Ref* sender, int firstLevel);
    // The host is asked for the level's files first; the chooser opens once they are here.
    void waitForLevel(int level);
    void stopWaiting();
    void openChooser(int level, const char* name);
    void onChooserClosed();
    void showPictureTaken(engine::RenderTexture* target);

    float width = 0;
    float height = 0;
    float scaleX = 0;
    float scaleY = 0;
    float scaleMin = 0;
    engine::Sprite* background = nullptr;
    engine::Sprite* scorePlate = nullptr;
    engine::LabelTTF* scoreLabel = nullptr;
    engine::Menu* smallMenu = nullptr;
    engine::MenuItemImage* backItem = nullptr;
    engine::MenuItemImage* parentsItem = nullptr;
    engine::MenuItemSprite* buttons1[kLevelsPerRow] = {};
    MenuPanel* panel1 = nullptr;
    SlidingLayer* slider1 = nullptr;
    engine::MenuItemSprite* buttons2[kLevelsPerRow] = {};
    MenuPanel* panel2 = nullptr;
    SlidingLayer* slider2 = nullptr;
    int tagCount1 = 0;
    int tagCount2 = 0;
    engine::Sprite* badges[GameShape::kWayCount] = {};
    int starValues[GameShape::kLevelCount][GameShape::kWayCount] = {};
    int waitingLevel = 0;
    unsigned waitTicket = 0;
    std::shared_ptr<int> aliveToken = std::make_shared<int>(0);  // gone with this screen
};
