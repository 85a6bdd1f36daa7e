// SPDX-License-Identifier: GPL-3.0-or-later
// Where F12 screenshots go: the user's pictures folder as the desktop names it
// (XDG_PICTURES_DIR, from the environment or ~/.config/user-dirs.dirs), else the home
// folder. Never the data folder: it holds the stars, and a full disk there loses them.
#pragma once

#include <string>

class PicturesFolder {
  public:
    // An existing folder, ending with '/'; "" when not even a home folder is known.
    static std::string find();
    // A file name in `folder` for a screenshot taken now that names no existing file.
    static std::string newScreenshotPath(const std::string& folder);
};
