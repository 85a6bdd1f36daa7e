// SPDX-License-Identifier: GPL-3.0-or-later
// An off-screen drawing target: draw a node tree into it and save it as a PNG file.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace engine {

class RenderTexture : public Node {
  public:
    // Null (one log line) when no renderer exists or the target cannot be made.
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);

    // Everything visited between begin() and end() draws into the target (cleared first).
    void begin();
    void end();
    // Draws `node` with its own world transform into the target (between begin and end).
    void visitNode(Node* node);
    // Saves to the writable directory under `fileName`; false (one log line) on failure.
    bool saveToFile(const std::string& fileName);
    bool saveToPath(const std::string& fullPath);
    Texture* getTexture() const { return target_.get(); }

  private:
    Ptr<Texture> target_;
    bool drawing_ = false;
};

}  // namespace engine
