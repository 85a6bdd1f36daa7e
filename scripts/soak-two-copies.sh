#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two copies on one data folder: starts two desktop programs at once, both playing by
# themselves (headless --autoplay) on the same folder, then kills whichever runs (SIGKILL or
# SIGTERM) at a random moment, again and again. After every round it checks and counts
#   - stars lowered: a pair's stored star below what the folder held before (must be 0),
#   - pending claims lost: a claim in the side file that neither the table nor the side file
#     holds afterwards (must be 0),
#   - healthy databases set aside: a "Data.db.damaged-*" that passes SQLite's integrity check
#     (must be 0).
# The second copy is expected to be refused while the first runs.
#
# usage: scripts/soak-two-copies.sh [--iterations N] [--build DIR] [--seed N] [--max-delay MS]
# Exit: 0 every figure that must be 0 is 0, 1 otherwise, 2 on bad use.
set -u

iterations=10
build=build
seed=1
max_delay=2000
while [ $# -gt 0 ]; do
    case "$1" in
        --iterations) iterations="$2"; shift 2 ;;
        --build) build="$2"; shift 2 ;;
        --seed) seed="$2"; shift 2 ;;
        --max-delay) max_delay="$2"; shift 2 ;;
        -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "soak: unknown option $1" >&2; exit 2 ;;
    esac
done
program="$build/quennet"
[ -x "$program" ] || { echo "soak: no program at $program (build first)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "soak: the sqlite3 command is needed" >&2; exit 2; }

data=$(mktemp -d /tmp/quennet-soak-XXXXXX)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
    rm -rf "$data"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
RANDOM=$seed

# shellcheck source=read-stars.sh
source "$(dirname "$0")/read-stars.sh"
read_claims() {
    [ -f "$data/PendingStars.txt" ] && cat "$data/PendingStars.txt"
    return 0
}

declare -A stored=()
starts=0; kills=0; refused=0; lowered=0; lost=0; aside=0; starred=0
for i in $(seq 1 "$iterations"); do
    declare -A claims=()
    while read -r level way star; do
        [ -n "${level:-}" ] && claims["$level/$way"]=$star
    done < <(read_claims)

    # Two copies at once ----------------------------------------------
    pids=()
    for copy in 1 2; do
        "$program" --headless --autoplay --frames 100000 --size 320x240 \
            --seed $((seed * 1000 + i * 2 + copy)) --data-dir "$data" \
            >"$data/copy$copy.log" 2>&1 &
        pids+=($!)
        starts=$((starts + 1))
    done
    delay_ms=$((RANDOM % max_delay + 20))
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    signal=KILL; [ $((RANDOM % 2)) -eq 0 ] && signal=TERM
    for p in "${pids[@]}"; do
        kill -s "$signal" "$p" 2>/dev/null && kills=$((kills + 1))
        wait "$p" 2>/dev/null
    done
    pids=()
    for copy in 1 2; do
        grep -q "another copy is already running" "$data/copy$copy.log" && refused=$((refused + 1))
    done

    # Check -------------------------------------------------------------
    for f in "$data"/Data.db.damaged-*; do
        [ -e "$f" ] || continue
        [ "$(sqlite3 -readonly "$f" 'PRAGMA integrity_check;' 2>&1)" = ok ] && aside=$((aside + 1))
        mv "$f" "$f.seen"
    done
    declare -A now=()
    while read -r level way star; do
        [ -n "${level:-}" ] || continue
        now["$level/$way"]=$star
        if [ "$star" -lt "${stored[$level/$way]:-0}" ]; then
            lowered=$((lowered + 1))
            echo "soak: round $i: level $level way $way lowered from ${stored[$level/$way]} to $star" >&2
        fi
        [ "$star" -gt "${stored[$level/$way]:-0}" ] && stored["$level/$way"]=$star
    done < <(read_stars)
    declare -A after=()
    while read -r level way star; do
        [ -n "${level:-}" ] && after["$level/$way"]=$star
    done < <(read_claims)
    for key in "${!claims[@]}"; do
        kept=${now[$key]:-0}
        [ "${after[$key]:-0}" -gt "$kept" ] && kept=${after[$key]}
        if [ "$kept" -lt "${claims[$key]}" ]; then
            lost=$((lost + 1))
            echo "soak: round $i: the pending claim $key=${claims[$key]} was lost" >&2
        fi
    done
    unset claims now after
done
for key in "${!stored[@]}"; do [ "${stored[$key]}" -gt 0 ] && starred=$((starred + 1)); done

echo "soak: $starts starts, $kills kills, $refused second copies refused;" \
    "$starred level-way pairs with stars;" \
    "stars lowered $lowered, pending claims lost $lost, healthy databases set aside $aside"
[ "$lowered" -eq 0 ] && [ "$lost" -eq 0 ] && [ "$aside" -eq 0 ]
