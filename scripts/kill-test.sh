#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kill during writes: starts the desktop program headless with --autoplay on one data folder,
# kills it with SIGKILL at a random moment, and checks after every kill that
#   - the program starts again (a short headless run exits 0),
#   - "Data.db" opens and passes SQLite's integrity check, and nothing was set aside as damaged,
#   - the settings file, once written, is read back (the program did not set it aside),
#   - no star stored before a kill is lost (each level and way keeps at least its best star).
#
# usage: scripts/kill-test.sh [--iterations N] [--build DIR] [--seed N] [--max-delay MS] [--keep]
#   --iterations N  kills to make (default 10; the soak runs 200)
#   --max-delay MS  latest kill after the start, in milliseconds (default 2500)
#   --build DIR     build folder holding the quennet program (default: build)
#   --seed N        seed of the kill moments and of the autoplay rounds (default 1)
#   --keep          keep the data folder for a look afterwards
# Exit: 0 all kills survived, 1 a check failed, 77 the program has no --autoplay (skipped).
set -u

iterations=10
build=build
seed=1
keep=0
max_delay=2500
while [ $# -gt 0 ]; do
    case "$1" in
        --iterations) iterations="$2"; shift 2 ;;
        --build) build="$2"; shift 2 ;;
        --seed) seed="$2"; shift 2 ;;
        --max-delay) max_delay="$2"; shift 2 ;;
        --keep) keep=1; shift ;;
        -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "kill-test: unknown option $1" >&2; exit 2 ;;
    esac
done

program="$build/quennet"
if [ ! -x "$program" ]; then
    echo "kill-test: no program at $program (build first)" >&2
    exit 2
fi
if ! "$program" --help 2>&1 | grep -q -- '--autoplay'; then
    echo "kill-test: skipped: $program has no --autoplay"
    exit 77
fi
if ! command -v sqlite3 >/dev/null; then
    echo "kill-test: the sqlite3 command is needed to read Data.db" >&2
    exit 2
fi

data=$(mktemp -d /tmp/quennet-kill-XXXXXX)
cleanup() {
    if [ -n "${pid:-}" ]; then kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
    if [ "$keep" = 1 ]; then echo "kill-test: data kept in $data"; else rm -rf "$data"; fi
}
trap cleanup EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
RANDOM=$seed

# shellcheck source=read-stars.sh
source "$(dirname "$0")/read-stars.sh"

fail() {
    echo "kill-test: FAILED after kill $i: $*" >&2
    [ -f "$data/run.log" ] && tail -n 5 "$data/run.log" >&2
    exit 1
}

declare -A best=()
kills=0
earliest=0
starred=0
for i in $(seq 1 "$iterations"); do
    # Run ------------------------------------------------------------
    "$program" --headless --autoplay --frames 100000 --size 320x240 --seed $((seed + i)) \
        --data-dir "$data" >"$data/run.log" 2>&1 &
    pid=$!
    # Anywhere from the first start-up writes to well into the rounds.
    delay_ms=$((RANDOM % max_delay + 20))
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    if kill -9 "$pid" 2>/dev/null; then
        kills=$((kills + 1))
    else
        earliest=$((earliest + 1))  # it ended (or died) before the kill: looked at below
    fi
    wait "$pid" 2>/dev/null
    status=$?
    pid=
    if [ "$status" -ne 137 ] && [ "$status" -ne 0 ]; then
        fail "the autoplay run exited with $status before the kill"
    fi

    # Check ----------------------------------------------------------
    "$program" --headless --frames 5 --size 320x240 --data-dir "$data" --verbose \
        >"$data/start.log" 2>&1 \
        || fail "the program did not start again (exit $?): $(tail -n 3 "$data/start.log")"
    ls "$data" | grep -q '^Data\.db\.damaged' && fail "Data.db was set aside as damaged"
    ls "$data" | grep -q '^UserDefault\.txt\.damaged' && fail "the settings file was damaged"
    check=$(sqlite3 "$data/Data.db" "PRAGMA integrity_check;" 2>&1)
    [ "$check" = ok ] || fail "Data.db: $check"
    while read -r level way star; do
        [ -n "$level" ] || continue
        key="$level/$way"
        if [ "$star" -lt "${best[$key]:-0}" ]; then
            fail "level $level way $way lost its star: ${best[$key]} before, $star now"
        fi
        best[$key]=$star
    done < <(read_stars)
done

for key in "${!best[@]}"; do
    [ "${best[$key]}" -gt 0 ] && starred=$((starred + 1))
done
echo "kill-test: $iterations runs, $kills killed, $earliest ended before the kill;" \
    "$starred level-way pairs with stars, none lost"
exit 0
