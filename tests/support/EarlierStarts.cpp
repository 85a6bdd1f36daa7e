// SPDX-License-Identifier: GPL-3.0-or-later
// One INSERT ... SELECT over a counter: rows come out start by start, pair by pair.
#include "tests/support/EarlierStarts.h"

namespace qtest {

std::string appendEarlierStartsSql(int starts, const std::string& copyStar) {
    return "WITH RECURSIVE start(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM start WHERE n<" +
           std::to_string(starts) +
           ") INSERT INTO DataFTO(LevelNo,SubLevel,Star) SELECT LevelNo,SubLevel," + copyStar +
           " FROM start, DataFTO WHERE MainPK<=36 ORDER BY n, MainPK";
}

}  // namespace qtest
