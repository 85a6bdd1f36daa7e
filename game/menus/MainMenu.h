// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen: background, play, the music switch and two sharing buttons.
#pragma once

#include "engine/input/FocusProvider.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemImage;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class MainMenu : public engine::Layer, public engine::FocusProvider {
  public:
    static MainMenu* create();
    ~MainMenu() override;
    bool init() override;
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;

    void SoundCheck();
    void play(engine::Ref* sender);
    void OnSound(engine::Ref* sender);
    void PrivacyPlicy(engine::Ref* sender);
    void MoreGames(engine::Ref* sender);
    // The grown-ups' settings, behind the host's gate (pointer only: no key reaches it).
    void OnGrownUps(engine::Ref* sender);

    engine::MenuItemImage* getSoundItem() const { return soundItem; }
    engine::MenuItemSprite* getGrownUpsItem() const { return grownUpsItem; }
    // "Seek & Find" under the game's name, in the chosen language.
    engine::LabelTTF* getTitleWords() const { return titleWords; }

    // Keys, a controller, a switch ---------------------------------------------
    void collectFocusTargets(engine::FocusList& list) override;
    engine::Node* getFocusStart() const override;
    bool isFocusRoot() const override { return true; }

  private:
    void setSoundPicture(const char* picture);

    float width = 0;
    float height = 0;
    engine::Sprite* background = nullptr;
    engine::LabelTTF* titleWords = nullptr;
    float scaleX = 0;
    float scaleY = 0;
    float scaleMin = 0;
    engine::Menu* menu = nullptr;
    engine::MenuItemImage* playItem = nullptr;
    engine::MenuItemImage* soundItem = nullptr;
    engine::MenuItemImage* facebookItem = nullptr;
    engine::MenuItemImage* twitterItem = nullptr;
    engine::MenuItemSprite* grownUpsItem = nullptr;
};
