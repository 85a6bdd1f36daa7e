// SPDX-License-Identifier: GPL-3.0-or-later
// A menu item drawn by one of its images: disabled when switched off (if it has that image),
// selected while pressed (likewise), normal otherwise.
#include "engine/scene/MenuItemSprite.h"

#include "engine/scene/Sprite.h"

namespace engine {

const Color3B MenuItemSprite::kPressedTint(200, 200, 200);

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target,
                                       MenuHandler handler) {
    return create(normal, selected, nullptr, target, handler);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       MenuHandler handler) {
    // No log here: a null image comes from a factory that has already said why.
    if (!normal)
        return nullptr;
    MenuItemSprite* item = new MenuItemSprite();
    if (item->initWithImages(normal, selected, disabled, target, handler)) {
        item->autorelease();
        return item;
    }
    item->release();
    return nullptr;
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Ref* target,
                                    MenuHandler handler) {
    if (!normal || !initWithTarget(target, handler))
        return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Images ------------------------------------------------------------------

namespace {

// Puts `image` in place of `old` as a child of `item`, its bottom-left at the item's origin.
// The old image leaves the item unless it still fills another slot.
void swapImage(Node* item, Node*& slot, Node* image, Node* otherA, Node* otherB) {
    if (image == slot)
        return;
    if (image) {
        if (image->getParent() != item)
            item->addChild(image);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
    }
    Node* old = slot;
    slot = image;
    if (old && old != otherA && old != otherB && old->getParent() == item) {
        item->removeChild(old, true);
    }
}

}  // namespace

void MenuItemSprite::setNormalImage(Node* image) {
    setPressedTint(nullptr);
    swapImage(this, normal_, image, selected_, disabled_);
    setContentSize(normal_ ? normal_->getContentSize() : Size());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    setPressedTint(nullptr);
    swapImage(this, selected_, image, normal_, disabled_);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    setPressedTint(nullptr);
    swapImage(this, disabled_, image, normal_, selected_);
    updateImagesVisibility();
}

// States --------------------------------------------------------------------

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    if (normal_)
        normal_->setOpacity(opacity);
    if (selected_)
        selected_->setOpacity(opacity);
    if (disabled_)
        disabled_->setOpacity(opacity);
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normal_;
    if (!isEnabled() && disabled_) {
        shown = disabled_;
    } else if (isEnabled() && isSelected() && selected_) {
        shown = selected_;
    }
    // Hide first: one node may fill two slots.
    for (Node* image : {normal_, selected_, disabled_}) {
        if (image)
            image->setVisible(false);
    }
    if (shown)
        shown->setVisible(true);
    const bool pressed = shown && shown == selected_ && isEnabled() && isSelected();
    setPressedTint(pressed && selectedRepeatsNormal() ? shown : nullptr);
}

bool MenuItemSprite::selectedRepeatsNormal() const {
    if (!selected_ || !normal_)
        return false;
    if (selected_ == normal_)
        return true;
    const auto* a = dynamic_cast<const Sprite*>(normal_);
    const auto* b = dynamic_cast<const Sprite*>(selected_);
    return a && b && a->getTexture() && a->getTexture() == b->getTexture() &&
           a->getTextureRect() == b->getTextureRect();
}

// Darkens `image` (null: none), giving the image darkened before its own colour back.
void MenuItemSprite::setPressedTint(Node* image) {
    if (image == tinted_)
        return;
    if (tinted_)
        tinted_->setColor(tintedColour_);
    tinted_ = image;
    if (!image)
        return;
    tintedColour_ = image->getColor();
    const Color3B c = tintedColour_;
    image->setColor(Color3B(uint8_t(c.r * kPressedTint.r / 255),
                            uint8_t(c.g * kPressedTint.g / 255),
                            uint8_t(c.b * kPressedTint.b / 255)));
}

}  // namespace engine
