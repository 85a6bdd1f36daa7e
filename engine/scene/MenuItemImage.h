// SPDX-License-Identifier: GPL-3.0-or-later
// A MenuItemSprite made from picture files. Null (one log line) when the normal picture
// cannot be loaded; a missing selected or disabled picture only leaves that state plain.
#pragma once

#include <string>

#include "engine/scene/MenuItemSprite.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
  public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Ref* target, MenuHandler handler);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Ref* target, MenuHandler handler);
    template <class T>
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 T* target, void (T::*f)(Ref*)) {
        return create(normalFile, selectedFile, "", target, static_cast<MenuHandler>(f));
    }
    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       const std::string& disabledFile, Ref* target, MenuHandler handler);
};

}  // namespace engine
