// SPDX-License-Identifier: GPL-3.0-or-later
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
//     (update), except while a provider pauses it; a switch press (pressSwitch) taps.
// With the ring hidden and no scanning, nothing is collected, drawn or changed.
//
// Scanning keeps time from the ring's last move, whatever moved it (a step, the screen, a
// target that went away); the first stop on a screen, after a pause and after the focused
// target went (a find) is held 1.5 times as long. A press within the accept delay of the last
// accepted one is ignored, and presses do nothing while the scan is paused.
//
// Group scanning (setScanGroups): where a screen offers more than one group, the scan steps
// from group to group (the ring around the whole group); a press enters the group, the scan
// then steps through its targets, and a lap of the group without a press leaves it again.
//
// Which target holds the focus: on a new screen or popup (the scope), the provider's start
// target, kept as the start while the player has not moved (so a row that becomes tappable
// later still gets the focus); after that, the target the player chose, or when it is gone
// (found, hidden, covered), the one nearest to where it was. When a popup closes, the focus
// goes back to where it was on the screen below.
#pragma once

#include <string>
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
    static constexpr float kFirstStopFactor = 1.5f;
    static constexpr float kQuitHoldSeconds = 2.0f;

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

    // Leaving from the first screen: the back key held kQuitHoldSeconds, or pressed twice
    // within that time. true when this press asks to quit.
    bool pressQuitKey();
    void releaseQuitKey();
    bool isQuitRequested() const { return quitRequested_; }
    // 0 to 1 while the back key is held on the first screen (drawn as a filling ring).
    float getQuitHoldProgress() const;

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
    void setScanTickSound(const std::string& file) { tickSound_ = file; }
    // Scan steps made since the start (a lap of the screen is getScanLapLength() of them).
    unsigned long getScanStepCount() const { return scanSteps_; }
    int getScanLapLength() const;
    // Group scanning: stepping between groups (the ring around the group's box).
    bool isBetweenGroups() const { return groupsActive_ && group_ < 0; }

    // State -------------------------------------------------------------------
    bool isRingShown() const { return shown_; }
    Node* getFocusedNode() const { return focused_.get(); }
    // Where the ring goes, in window coordinates: the focused target's box, or its group's
    // while the scan steps between groups. false when there is none.
    bool getFocusBox(Rect& box) const;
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
    void step(int by);
    void scanStep();
    bool scanStops(int index) const;
    int groupOf(int index) const;
    void updateGroups();
    int startIndex() const;
    bool scanPaused() const;
    void sound(const FocusTarget& target);

    bool shown_ = false;
    bool scanning_ = false;
    float scanInterval_ = kDefaultScanInterval;
    float scanElapsed_ = 0;
    bool scanGroups_ = false;
    float acceptDelay_ = kDefaultAcceptDelay;
    bool scanVoice_ = true;
    bool scanTicks_ = true;
    std::string tickSound_;
    float clock_ = 0;  // seconds of frames since the start
    float lastAccepted_ = -1e9f;
    bool firstStop_ = true;  // the stop the ring is on gets the longer time
    unsigned long scanSteps_ = 0;
    // Groups: active when scanning with groups and the screen has two or more.
    bool groupsActive_ = false;
    int group_ = -1;             // the group entered, -1 between groups
    int groupStops_ = 0;         // stops inside the group since entering it or the last press
    std::vector<int> groupIds_;  // the screen's groups in reading order of first target
    // The back key on the first screen.
    bool quitHeld_ = false;
    float quitHeldFor_ = 0;
    float lastQuitPress_ = -1e9f;
    bool quitRequested_ = false;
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
