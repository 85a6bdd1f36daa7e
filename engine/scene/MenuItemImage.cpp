// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite menu items made straight from picture files.
#include "engine/scene/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

// Loads a sprite for each named picture and hands them, with the callback, to initWithImages().
// The shorter create() forwards to the longer one, which releases the item and returns null when
// initialisation fails.
MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Ref* target, MenuHandler handler) {
    return create(normalFile, selectedFile, "", target, handler);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Ref* target,
                                     MenuHandler handler) {
    MenuItemImage* item = new MenuItemImage();
    if (item->initWithFiles(normalFile, selectedFile, disabledFile, target, handler)) {
        item->autorelease();
        return item;
    }
    item->release();
    return nullptr;
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, Ref* target,
                                  MenuHandler handler) {
    // Sprite::create logs the one line for a picture that cannot be loaded.
    Sprite* normal = Sprite::create(normalFile);
    // The normal picture is the one the item cannot do without.
    if (!normal)
        return false;
    // An empty name is not loaded, so it logs nothing. A named picture that fails to load also
    // ends up null, and the item is still set up.
    Sprite* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
    Sprite* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
    return initWithImages(normal, selected, disabled, target, handler);
}

}  // namespace engine
