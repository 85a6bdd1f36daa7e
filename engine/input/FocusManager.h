// Playing without pointing: one target of the running screen holds the focus; keys, a game
// controller or a single switch move it and activate it. Activating is a tap: a touch that
// begins and ends at the target, sent through the View like a finger's, so every handler,
// priority and swallowing rule applies unchanged.
//
// States:
//   hidden  (start; after a real touch or mouse click: noticePointerInput)
//     --first key: showRing--> shown (the ring is drawn; the key itself only shows it)
//   shown   --move*/activate--> shown
//   scanning (setScanning(true)): shown, and every interval the focus moves on by itself
//     (scanFrame), except while a provider pauses it; a switch press (pressSwitch) taps.
// With the ring hidden and no scanning, nothing is collected, drawn or changed.
//
// Which target holds the focus: on a new screen or popup (the scope), the provider's start
// target, kept as the start while the player has not moved (so a row that becomes tappable
// later still gets the focus); after that, the target the player chose, or when it is gone
// (found, hidden, covered), the one nearest to where it was. When a popup closes, the focus
// goes back to where it was on the screen below.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/FocusList.h"

namespace engine {

class FocusProvider;
class FocusRing;
class Node;

enum class FocusBack {
    Tapped,    // the screen's back item was tapped
    Nothing,   // the screen has no back item (or it is disabled)
    LeaveApp,  // the screen is the first one: the host quits
};

class FocusManager {
  public:
    // The activation's finger: far from the hosts' mouse (0) and finger (1 and up) ids.
    static constexpr int kTouchId = -1000;
    static constexpr float kDefaultScanInterval = 1.5f;
    static constexpr float kDefaultAcceptDelay = 0.3f;

    static FocusManager& shared();

    // Keys and buttons --------------------------------------------------------
    void moveNext();
    void movePrevious();
    void move(FocusDirection direction);
    // Taps the focused target; false when nothing was tapped (ring just shown, no target,
    // focus only).
    bool activate();
    FocusBack back();
    // A real touch or mouse click: the ring hides (not while scanning).
    void noticePointerInput();

    // One switch --------------------------------------------------------------
    void setScanning(bool scanning);
    bool isScanning() const { return scanning_; }
    void setScanInterval(float seconds);
    float getScanInterval() const { return scanInterval_; }
    // The switch: activates and restarts the interval.
    bool pressSwitch();
    // Group scanning: the scan steps between the screen's groups first; a press enters one.
    void setScanGroups(bool groups) { scanGroups_ = groups; }
    bool isScanGroups() const { return scanGroups_; }
    // A switch press this soon after the last accepted one is ignored (a tremor, a bounce).
    void setAcceptDelay(float seconds) { acceptDelay_ = seconds > 0 ? seconds : 0; }
    float getAcceptDelay() const { return acceptDelay_; }
    // Each target's name is said as the scan lands on it (where the screen has one).
    void setScanVoice(bool voice) { scanVoice_ = voice; }
    bool isScanVoice() const { return scanVoice_; }
    // A soft tick at each scan step that says nothing.
    void setScanTicks(bool ticks) { scanTicks_ = ticks; }
    bool isScanTicks() const { return scanTicks_; }

    // State -------------------------------------------------------------------
    bool isRingShown() const { return shown_; }
    Node* getFocusedNode() const { return focused_.get(); }
    // The targets of the last collection, in reading order.
    const FocusList& getTargets() const { return list_; }
    FocusRing* getRing() const { return ring_.get(); }

    // Once a frame, from the ring's schedule.
    void update(float dt);
    // Forgets everything (tests, a restarted game).
    void reset();

  private:
    FocusManager() = default;
    void showRing();
    void install();
    void refresh();
    void collect(Node* node);
    void reconcile();
    void focusIndex(int index);
    void step(int by, bool skipFocusOnly);
    int startIndex() const;
    bool scanPaused() const;

    bool shown_ = false;
    bool scanning_ = false;
    float scanInterval_ = kDefaultScanInterval;
    float scanElapsed_ = 0;
    bool scanGroups_ = false;
    float acceptDelay_ = kDefaultAcceptDelay;
    bool scanVoice_ = true;
    bool scanTicks_ = true;
    bool chosen_ = false;  // the player moved the focus in this scope
    const void* scope_ = nullptr;
    Ptr<Node> focused_;
    Ptr<Node> beforePopup_;  // the screen's focus while a popup (a modal scope) is open
    Vec2 lastCentre_;
    bool hasLastCentre_ = false;
    FocusList list_;
    std::vector<FocusProvider*> providers_;  // of the scope, in drawing order
    Ptr<FocusRing> ring_;
};

}  // namespace engine
