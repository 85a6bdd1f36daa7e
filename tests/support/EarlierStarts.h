// SPDX-License-Identifier: GPL-3.0-or-later
// A star table as thousands of earlier starts leave it, made in one statement instead of
// thousands of seedings (each of which syncs the file 36 times).
#pragma once

#include <string>

namespace qtest {

// SQL that appends `starts` copies of rows 1 to 36 in seeding order, as that many later starts
// would. `copyStar` is the copies' Star, an SQL expression over the original row's `Star`
// ("0" for what the seeding writes).
std::string appendEarlierStartsSql(int starts, const std::string& copyStar = "0");

}  // namespace qtest
