// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a number out of a database behind the game's back: a read-only connection of the
// test's own, so nothing the game keeps pending is written by the look.
#pragma once

#include <string>

namespace qtest {

// The first column of the first row of sql, or -1 when the file cannot be opened or the
// statement gives no row.
int queryInt(const std::string& dbPath, const std::string& sql);

// The Star of the pair's first row (the one the game reads), or -1.
int firstStar(const std::string& dbPath, int level, int way);

}  // namespace qtest
