// SPDX-License-Identifier: GPL-3.0-or-later
// A picture uploaded to the renderer. The backend keeps its own handle; the rest of the engine
// only sees the size and the names.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture : public Ref {
  public:
    Texture(int width, int height, void* handle, std::string name, std::string path);
    ~Texture() override;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    void* getHandle() const { return handle_; }  // backend's own object
    // Replaced by the backend when textures are reloaded after a surface loss.
    void setHandle(void* handle) { handle_ = handle; }
    const std::string& getName() const { return name_; }  // as asked for, e.g. "Apple.png"
    const std::string& getPath() const { return path_; }  // resolved file, "" if not a file
    // Every pixel fully opaque (a picture without alpha); set by the backend.
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool isOpaque() const { return opaque_; }

    // Called by ~Texture to free the handle; set by the backend that made it.
    using Deleter = void (*)(void* handle);
    void setDeleter(Deleter deleter) { deleter_ = deleter; }
    // Tells a backend its own textures from another's.
    Deleter getDeleter() const { return deleter_; }

  private:
    int width_ = 0;
    int height_ = 0;
    void* handle_ = nullptr;
    std::string name_;
    std::string path_;
    Deleter deleter_ = nullptr;
    bool opaque_ = false;
};

}  // namespace engine
