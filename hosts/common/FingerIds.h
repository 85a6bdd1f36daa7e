// SPDX-License-Identifier: GPL-3.0-or-later
// SDL finger ids are 64-bit and arbitrary: each finger down gets a small id of its own, the
// lowest free one from `first` up, kept until that finger is lifted.
#pragma once

#include <SDL.h>

#include <map>

class FingerIds {
  public:
    explicit FingerIds(int first) : first_(first) {}

    int idFor(SDL_FingerID finger);
    void release(SDL_FingerID finger) { ids_.erase(finger); }
    void clear() { ids_.clear(); }

  private:
    int first_;
    std::map<SDL_FingerID, int> ids_;
};
