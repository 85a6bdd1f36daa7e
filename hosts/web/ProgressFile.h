// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own look at the progress database, on a connection of its own: the stars of a
// copy another tab wrote merged into ours (each the larger; only the star column, nothing
// lowered), and whether any star was earned yet.
#pragma once

#include <string>

class ProgressFile {
  public:
    ProgressFile() = delete;

    // Raises the stars of the database at `ours` to those of `theirs` where those are higher.
    // Returns the number of raised rows, or -1 (logged) when either cannot be read.
    static int raiseStars(const std::string& ours, const std::string& theirs);
    // The sum of all stars at `path`; 0 when there is none or it cannot be read.
    static int starTotal(const std::string& path);
};
