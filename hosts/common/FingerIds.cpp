// SPDX-License-Identifier: GPL-3.0-or-later
// Small ids for SDL's fingers.
#include "hosts/common/FingerIds.h"

// Scans upward from first_: if first_ is 1 and ids 1 and 3 are held, a new finger gets 2.
int FingerIds::idFor(SDL_FingerID finger) {
    auto it = ids_.find(finger);
    if (it != ids_.end())
        return it->second;
    int id = first_;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& entry : ids_) taken = taken || entry.second == id;
        if (!taken)
            break;
    }
    ids_[finger] = id;
    return id;
}
