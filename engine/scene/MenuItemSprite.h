// SPDX-License-Identifier: GPL-3.0-or-later
// A menu item shown by up to three images (normal, selected, disabled), which become its
// children. Content size follows the normal image. When the selected image is the normal
// picture again (the same node or the same texture), it is drawn darker while pressed, so the
// press shows; a tint, not a scale, which would fight the scale actions run on items.
#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
  public:
    // Null when `normal` is null. `selected`/`disabled` may be null.
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target, MenuHandler handler);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                  MenuHandler handler);
    template <class T>
    static MenuItemSprite* create(Node* normal, Node* selected, T* target, void (T::*f)(Ref*)) {
        return create(normal, selected, nullptr, target, static_cast<MenuHandler>(f));
    }
    bool initWithImages(Node* normal, Node* selected, Node* disabled, Ref* target,
                        MenuHandler handler);

    // Replacing an image removes the old one from the item; null removes it.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;  // passed on to the images

    // The colour the selected image is multiplied by while pressed, where it repeats the
    // normal picture.
    static const Color3B kPressedTint;

  private:
    void updateImagesVisibility();
    bool selectedRepeatsNormal() const;
    void setPressedTint(Node* image);

    Node* normal_ = nullptr;  // children of the item
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
    Node* tinted_ = nullptr;  // the image darkened by the press, if any
    Color3B tintedColour_;    // its own colour before, given back on release
};

}  // namespace engine
