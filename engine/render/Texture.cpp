// SPDX-License-Identifier: GPL-3.0-or-later
// A picture uploaded to the renderer; the backend's deleter frees its handle.
#include "engine/render/Texture.h"

#include <utility>

namespace engine {

Texture::Texture(int width, int height, void* handle, std::string name, std::string path)
    : width_(width),
      height_(height),
      handle_(handle),
      name_(std::move(name)),
      path_(std::move(path)) {}

Texture::~Texture() {
    if (deleter_ && handle_)
        deleter_(handle_);
}

}  // namespace engine
