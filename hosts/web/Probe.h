// SPDX-License-Identifier: GPL-3.0-or-later
// The browser game's state as the game itself sees it, for the page's tests and figures: which
// screen runs, whether a popup is up, where its targets are on the page, the stars level
// select shows and the stored settings. Answers are small JSON texts; nothing is changed.
#pragma once

#include <string>

class Probe {
  public:
    Probe() = delete;

    // "screen": {"screen", "popup", "frames", "music", "soundPicture"} and the visible targets
    // in page pixels (origin top-left): level buttons, chooser boxes, the wanted objects not yet
    // found ("wantedK") and every object in the scene ("objectK"), balloons.
    // "stars": one value per level and way that the running level select shows. "setting:KEY": a
    // stored boolean.
    static std::string answer(const std::string& question);
};
