// SPDX-License-Identifier: GPL-3.0-or-later
// The grown-ups' settings screen, reached from the title through the host's grown-up gate:
// one row per entry (a name, its value, a "-" and a "+" button) and "Done" back to the title.
//
// The rows come from a small list of entries (makeEntries); an entry knows how to show its
// value and how to step it, so a new setting is one more entry there. Every step is stored
// at once (GrownUpSettings); "Done" hands the values to the running game as well.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/FocusProvider.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItem;
class MenuItemSprite;
}  // namespace engine

class SettingsScreen : public engine::Layer, public engine::FocusProvider {
  public:
    struct Entry {
        std::string name;                      // shown on the left
        std::function<std::string()> value;    // shown between the buttons
        std::function<void(int step)> change;  // step is -1 ("-") or +1 ("+")
        std::function<std::string()> font;     // the value's font; none: the screen's own
    };

    static SettingsScreen* create();
    ~SettingsScreen() override;
    bool init() override;

    // Every entry of the screen, in the order shown.
    static std::vector<Entry> makeEntries();

    void OnStep(engine::Ref* sender);
    void OnDone(engine::Ref* sender);

    // For tests and previews.
    int getEntryCount() const { return int(entries.size()); }
    const Entry& getEntry(int index) const { return entries[size_t(index)]; }
    engine::MenuItemSprite* getStepButton(int index, int step) const;
    engine::MenuItemSprite* getDoneButton() const { return done; }
    std::string getShownValue(int index) const;
    engine::LabelTTF* getNameLabel(int index) const { return rows[size_t(index)].name; }
    engine::LabelTTF* getValueLabel(int index) const { return rows[size_t(index)].value; }

    // Keys, a controller, a switch ---------------------------------------------
    void collectFocusTargets(engine::FocusList& list) override;
    engine::Node* getFocusBackItem() const override;

  private:
    struct Row {
        engine::LabelTTF* name = nullptr;  // children: kept alive by the node tree
        engine::LabelTTF* value = nullptr;
        engine::MenuItemSprite* minus = nullptr;
        engine::MenuItemSprite* plus = nullptr;
    };
    engine::MenuItemSprite* makeButton(const std::string& text, const std::string& font,
                                       float width, float height, float fontSize);
    void showValues();

    std::vector<Entry> entries;
    std::vector<Row> rows;
    engine::Menu* menu = nullptr;
    engine::MenuItemSprite* done = nullptr;
};
