// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen (or a popup) implements to be played without pointing: it names its targets
// and its back item. Nodes that implement it are found in the running scene's tree.
//
// A modal provider (a popup) hides every target of the providers drawn before it, as a finger
// cannot reach what the popup covers.
#pragma once

#include <string>

namespace engine {

class FocusList;
class Node;

class FocusProvider {
  public:
    virtual ~FocusProvider() = default;

    // Adds the targets the screen has now, in the order its handlers test a tap (menus first).
    virtual void collectFocusTargets(FocusList& list) = 0;
    virtual bool isFocusModal() const { return false; }
    // Where the focus goes first on this screen; null: the first in reading order that is
    // not the back item.
    virtual Node* getFocusStart() const { return nullptr; }
    // The on-screen back item, tapped by the back key; null when the screen has none.
    virtual Node* getFocusBackItem() const { return nullptr; }
    // The back key leaves the program here (the title screen).
    virtual bool isFocusRoot() const { return false; }
    // Scanning waits while this holds (a scene that takes no taps for a while).
    virtual bool isFocusScanPaused() const { return false; }
    // A sound file to play when the target takes the focus, "" for none.
    virtual std::string getFocusSpeech(const Node* target) const {
        (void)target;
        return std::string();
    }
    // Says the target itself (a voice of the host's, say) and returns true; false leaves it to
    // the focus manager, which plays getFocusSpeech's file.
    virtual bool speakFocus(const Node* target) {
        (void)target;
        return false;
    }
    // Called when a scrollable target takes the focus: bring it fully into the window.
    virtual void revealFocusTarget(Node* target) { (void)target; }
    // A key or the switch activates `target`: true when the screen answered it itself (a
    // question before it acts), so no tap is sent. A finger's tap never comes here.
    virtual bool takeFocusActivation(Node* target) {
        (void)target;
        return false;
    }
    // Group scanning: the group of a target (targets of one group are scanned together).
    virtual int getFocusGroup(const Node* target) const {
        (void)target;
        return 0;
    }
};

}  // namespace engine
