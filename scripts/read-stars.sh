# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the kill and two-copies scripts: prints "level way star" for each pair in
# $data/Data.db, the first row of each as the game reads it (nothing when there is no file).
read_stars() {
    [ -f "$data/Data.db" ] || return 0
    sqlite3 -readonly "$data/Data.db" \
        "SELECT LevelNo, SubLevel, Star FROM DataFTO t WHERE MainPK = (SELECT MIN(MainPK)
         FROM DataFTO WHERE LevelNo = t.LevelNo AND SubLevel = t.SubLevel) ORDER BY 1, 2;" \
        2>/dev/null | tr '|' ' '
}
