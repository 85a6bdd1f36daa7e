// SPDX-License-Identifier: GPL-3.0-or-later
// Loads each picture once per renderer and hands out the shared texture.
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"

namespace engine {

// Maps file names to textures for one renderer at a time, remembering failures beside successes.
// addImage first matches the cache to the director's renderer, then tries the loaded textures, the
// failed names and finally the disk. The pointers handed out are borrowed: removeUnusedTextures
// frees a texture that no one else holds a reference to.
TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& file) {
    // Textures belong to the renderer that made them: follow the director's.
    Renderer* current = Director::getInstance()->getRenderer();
    if (current != renderer_)
        setRenderer(current);

    auto found = textures_.find(file);
    if (found != textures_.end())
        return found->second.get();
    // A failed name stays failed, even if its file appears later, until removeAllTextures or a
    // change of renderer clears the list.
    if (failed_.count(file))
        return nullptr;

    Ptr<Texture> texture;
    if (renderer_ && !file.empty()) {
        const std::string path = FileUtils::shared().fullPathForFilename(file);
        PictureHeader header;
        // A header that cannot be read falls through to loadTexture and the general failure below.
        // 8192 x 4096 is exactly kMaxPixels and passes if the renderer's limit allows; 8192 x 8192
        // is refused.
        if (!path.empty() && header.read(path) && !header.fits(renderer_->getMaxTextureSize())) {
            // Refused before decoding, in its own words; the game goes on without it.
            failed_[file] = true;
            log("TextureCache: picture \"%s\" is %d x %d, larger than can be loaded", file.c_str(),
                header.getWidth(), header.getHeight());
            return nullptr;
        }
        if (!path.empty())
            texture = renderer_->loadTexture(file, path);
    }
    if (!texture) {
        // Also reached without a renderer; the name is tried again once one is set, since
        // setRenderer clears the failures.
        failed_[file] = true;
        if (renderer_) {
            log("TextureCache: cannot load picture \"%s\"", file.c_str());
        } else {
            log("TextureCache: no renderer to load picture \"%s\"", file.c_str());
        }
        return nullptr;
    }
    // Taken before the move below, which hands the reference to the map.
    Texture* result = texture.get();
    textures_.emplace(file, std::move(texture));
    return result;
}

Texture* TextureCache::getTexture(const std::string& file) const {
    auto found = textures_.find(file);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Only the cache's own reference left.
        if (it->second->getReferenceCount() == 1) {
            // erase returns the next entry, so the loop must not advance as well.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    failed_.clear();
}

void TextureCache::reloadAllTextures() {
    if (renderer_)
        renderer_->reloadTextures();
}

void TextureCache::setRenderer(Renderer* renderer) {
    removeAllTextures();
    renderer_ = renderer;
}

void TextureCache::forgetRenderer(Renderer* renderer) {
    if (renderer_ == renderer)
        setRenderer(nullptr);
}

}  // namespace engine
