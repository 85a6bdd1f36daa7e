// SPDX-License-Identifier: GPL-3.0-or-later
// One copy of the program per data folder. Two copies on one folder would each read a star,
// then write their own grade over the other's, and merge the pending stars' side file at the
// same moment; so a start takes an advisory lock on "quennet.lock" in the folder first. The
// kernel drops it when the process ends however it ends, so a crash never blocks the next
// start, and a copy on another folder is not held up.
#pragma once

#include <string>

class InstanceLock {
  public:
    enum class State { Unlocked, Held, HeldElsewhere, Failed };
    static constexpr const char* kFileName = "quennet.lock";

    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();  // releases

    // Takes the lock on `directory` (ends with '/') without waiting. HeldElsewhere when
    // another process holds it; Failed when the lock file cannot be opened (a read-only
    // folder: the game then runs unguarded, as before).
    State acquire(const std::string& directory);
    void release();
    State getState() const { return state_; }
    int getError() const { return error_; }  // errno of a Failed acquire

  private:
    int fd_ = -1;
    State state_ = State::Unlocked;
    int error_ = 0;
};
