// SPDX-License-Identifier: GPL-3.0-or-later
// An off-screen drawing target: draw a node tree into it and save it as a PNG file.
#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"

namespace engine {

// Wraps a renderer target in a node, so a node tree can be drawn off screen and then written out
// as a PNG. The target is made once, at initialisation, and a failure there makes the factory
// return null. Drawing has to go begin(), visitNode() for each tree, then end(); the drawing flag
// links the three, and without a successful begin() the other two do nothing. Saving needs only
// the target and a renderer, and does not look at that flag.
RenderTexture* RenderTexture::create(int width, int height) {
    auto* target = new RenderTexture();
    if (!target->initWithSize(width, height)) {
        target->release();
        return nullptr;
    }
    target->autorelease();
    return target;
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init())
        return false;
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer) {
        log("RenderTexture: no renderer for a %dx%d target", width, height);
        return false;
    }
    if (width <= 0 || height <= 0) {
        log("RenderTexture: bad target size %dx%d", width, height);
        return false;
    }
    target_ = renderer->createTarget(width, height);
    if (!target_) {
        log("RenderTexture: cannot make a %dx%d target", width, height);
        return false;
    }
    setContentSize(Size(float(width), float(height)));
    return true;
}

void RenderTexture::begin() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (drawing_ || !renderer || !target_)
        return;
    // The flag takes the push result, so a failed push leaves it false and end() will not pop a
    // target that was never pushed.
    drawing_ = renderer->pushTarget(target_.get());
}

void RenderTexture::end() {
    if (!drawing_)
        return;
    drawing_ = false;
    if (Renderer* renderer = Director::getInstance()->getRenderer())
        renderer->popTarget();
}

void RenderTexture::visitNode(Node* node) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!node || !drawing_ || !renderer)
        return;
    const Node* parent = node->getParent();
    // A node without a parent starts from the identity transform.
    node->visit(*renderer, parent ? parent->getNodeToWorldTransform() : Affine::identity());
}

bool RenderTexture::saveToFile(const std::string& fileName) {
    // Plain concatenation works because the writable path ends in '/': "/data/" and "a.png" give
    // "/data/a.png".
    return saveToPath(FileUtils::shared().getWritablePath() + fileName);
}

bool RenderTexture::saveToPath(const std::string& fullPath) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || !target_ || !renderer->saveTexturePng(target_.get(), fullPath)) {
        log("RenderTexture: cannot save \"%s\"", fullPath.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
