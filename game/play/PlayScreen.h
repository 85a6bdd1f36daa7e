// SPDX-License-Identifier: GPL-3.0-or-later
// The play screen shared by Level1..Level12: one seek-and-find round in a level's scene.
//
// States, and the function behind each change:
//   playing     --WrongTouch (5th wrong tap in a row)--> locked
//   locked      --TouchEnabled (5 s later)-------------> playing
//   playing     --checkRefresh (six wanted at scale 0)--> celebrating
//   celebrating --LevelComplite_Animation (3.9 s)------> results (popup under tag 50)
//   any         --backMethod-------------------------> level select
// Slots 1..6 hold the wanted objects after ShuffleArray, slots 7..10 the decoys.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/FocusProvider.h"
#include "engine/scene/Layer.h"
#include "game/app/GameShape.h"
#include "game/app/ScreenFactory.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemImage;
class Node;
class Sprite;
}  // namespace engine

class PlayScreen : public engine::Layer, public engine::FocusProvider {
  public:
    static constexpr int kSlotCount = 10;
    static constexpr int kWantedCount = 6;
    static constexpr int kPopupTag = 50;

    struct Slot {
        engine::Ptr<engine::Sprite> object;      // null when its picture could not be loaded
        engine::Ptr<engine::Sprite> barPicture;  // slots 1..6, pictures and shadows modes
        engine::Ptr<engine::LabelTTF> barLabel;  // slots 1..6, reading mode
        engine::Ptr<engine::Sprite> barTick;     // slots 1..6: shown in the box once found
        int findOrder = 0;                       // 1..6: which find of the round it was
    };

    ~PlayScreen() override;
    bool init() override;
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;

    void ShuffleArray();
    void loadallsprites();
    void PlayAudio(const std::string& name, const engine::Vec2& position);
    void WrongTouch();
    void TouchEnabled(float dt);
    void hintselected(engine::Ref* sender);
    void Bombselected(engine::Ref* sender);
    void ABCModeOnOff(engine::Ref* sender);
    void SpeakingModeOnOff(engine::Ref* sender);
    void OnNameLabelBk(engine::Ref* sender);
    void checkRefresh(float dt);
    void LevelComplite_Animation(float dt);
    void modifyMenu(engine::Menu* menu, bool enabled);
    void backMethod(engine::Ref* sender);

    // State, for the hosts' previews and the tests --------------------------
    int getLevelNumber() const { return levelNumber; }
    // The stored "LevelTypeOfimage" as read, and the way it names (none outside 1..3).
    int getImageType() const { return imageType; }
    std::optional<WayOfPlaying> getWay() const { return way; }
    float getScaleXFactor() const { return scaleX; }
    float getScaleYFactor() const { return scaleY; }
    float getScaleMin() const { return scaleMin; }
    // k = 1..10
    const Slot& getSlot(int k) const { return slots[k - 1]; }
    engine::Sprite* getBackground() const { return background.get(); }
    engine::Sprite* getBarBox(int k) const { return barBoxes[k - 1].get(); }
    engine::Sprite* getLockShade() const { return lockShade.get(); }
    engine::Sprite* getLockNotice() const { return lockNotice.get(); }
    engine::LabelTTF* getNameLabel() const { return nameLabel.get(); }
    engine::Menu* getHudMenu() const { return hudMenu.get(); }
    engine::MenuItemImage* getHintItem() const { return hintItem.get(); }
    engine::MenuItemImage* getBombItem() const { return bombItem.get(); }
    engine::MenuItemImage* getVoiceItem() const { return voiceItem.get(); }
    engine::MenuItemImage* getAbcItem() const { return abcItem.get(); }
    engine::MenuItemImage* getBackItem() const { return backItem.get(); }
    engine::MenuItemImage* getNameBubble() const { return nameBubble.get(); }
    int getTouchedNumber() const { return touchedNumber; }
    int getWrongStreak() const { return wrongStreak; }
    int getWrongObjectCount() const { return wrongObjectCount; }
    const std::vector<std::string>& getBarNames() const { return barNames; }
    const std::vector<std::string>& getObjectNames() const { return objectNames; }
    const std::vector<engine::Vec2>& getPositions() const { return positions; }
    bool isMarked(const engine::Node* object) const;
    // A wanted slot whose find was accepted (its tool-bar item is hidden).
    bool isAccepted(int k) const { return accepted[k - 1]; }
    // Finds accepted so far this round (a find accepted twice counts once).
    int getFindCount() const { return findCount; }
    // The chime of the n-th find (1..6): each a step higher than the one before.
    static std::string findSound(int n);

    // Keys, a controller, a switch ---------------------------------------------
    void collectFocusTargets(engine::FocusList& list) override;
    engine::Node* getFocusBackItem() const override;
    bool isFocusScanPaused() const override;  // during the wrong-tap lock
    // Group scanning: the scene's objects, the buttons, the tool-bar words.
    static constexpr int kObjectsGroup = 1;
    static constexpr int kButtonsGroup = 2;
    static constexpr int kNamesGroup = 3;
    static constexpr int kQuestionTag = 51;  // "leave this round?"
    int getFocusGroup(const engine::Node* target) const override;
    bool takeFocusActivation(engine::Node* target) override;
    // A reading-mode tool-bar name says its word when the voice setting is on.
    std::string getFocusSpeech(const engine::Node* target) const override;
    bool speakFocus(const engine::Node* target) override;

  protected:
    explicit PlayScreen(int levelNumber);

    // The results popup; a seam so the failure path can be exercised.
    virtual engine::Layer* createResultsPopup();

    // The factory convention: init, then auto-release; null (and freed) when init fails.
    template <class T>
    static T* createScreen() {
        return ::createScreen<T>();
    }

  private:
    void createButtons();
    void createNameBubble();
    engine::MenuItemImage* createButton(const char* file, float x, float y,
                                        engine::MenuHandler action);
    void setToolBarItemVisible(int k, bool visible);
    bool anyWantedLeft() const;
    void acceptFind(int k);
    void showFindBurst(const engine::Vec2& at, bool finale);
    void showBarTick(int k);
    void swapButtonPicture(engine::MenuItemImage* item, const char* file);
    void showTapRing(const engine::Vec2& point);
    void wobble(engine::Sprite* object);

    int levelNumber = 0;
    float scaleX = 0;
    float scaleY = 0;
    float scaleMin = 0;
    int imageType = 0;
    std::optional<WayOfPlaying> way;
    engine::Size winSize;
    engine::Ptr<engine::Sprite> background;
    engine::Ptr<engine::Sprite> barBoxes[kWantedCount];
    Slot slots[kSlotCount];
    engine::Ptr<engine::Sprite> lockShade;
    engine::Ptr<engine::Sprite> lockNotice;
    engine::Ptr<engine::LabelTTF> nameLabel;
    int touchedNumber = 0;
    int wrongStreak = 0;
    int wrongObjectCount = 0;
    engine::Ptr<engine::Menu> hudMenu;
    engine::Ptr<engine::MenuItemImage> bombItem;
    engine::Ptr<engine::MenuItemImage> abcItem;
    engine::Ptr<engine::MenuItemImage> voiceItem;
    engine::Ptr<engine::MenuItemImage> hintItem;
    engine::Ptr<engine::MenuItemImage> backItem;
    engine::Ptr<engine::MenuItemImage> nameBubble;
    std::vector<std::string> barNames;
    std::vector<std::string> objectNames;
    std::vector<engine::Vec2> positions;
    std::vector<engine::Ptr<engine::Node>> markedObjects;
    // Set when a wanted slot's find is accepted, or at load when its object is missing, so
    // a missing picture can neither hide the tool bar nor keep the round from ending.
    bool accepted[kWantedCount] = {};
    int findCount = 0;
};
