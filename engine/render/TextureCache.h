// SPDX-License-Identifier: GPL-3.0-or-later
// Loads each picture once per renderer and hands out the shared texture.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

class Renderer;

class TextureCache {
  public:
    static TextureCache& shared();

    // Resolves `file` through FileUtils; null when missing or undecodable. Logs one line
    // per file name that fails (not again for the same name).
    Texture* addImage(const std::string& file);
    Texture* getTexture(const std::string& file) const;
    void removeUnusedTextures();
    void removeAllTextures();
    void reloadAllTextures();
    size_t size() const { return textures_.size(); }
    // Textures belong to a renderer: setting another one empties the cache.
    void setRenderer(Renderer* renderer);
    // Called by a renderer that is going away, so a later one at the same address starts empty.
    void forgetRenderer(Renderer* renderer);

  private:
    Renderer* renderer_ = nullptr;
    std::unordered_map<std::string, Ptr<Texture>> textures_;
    std::unordered_map<std::string, bool> failed_;
};

}  // namespace engine
