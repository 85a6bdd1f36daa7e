#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU (share of one core) and resident memory of the real desktop program under Xvfb at
# 1024x768, the way a child uses it: the still title, the still level select, a round with
# the child idle, the celebration, the results with the balloons rising, and the results after
# the balloons have gone. Each renderer (software, gpu) runs twice in the same script run: as
# it is, and with --always-draw, the old behaviour that drew and presented every frame.
# Beside each animated screen: the floor, a minimal SDL2 program drawing the same pictures at
# the same places (bench_game's BM_Floor_Windowed: the whole window each frame, at 60 Hz), and
# the ratio; a still screen's floor is a program that draws nothing. Also the frames run and
# drawn per second and the share of the window each drawn frame redrew (from --frame-stats).
#
# usage: scripts/measure-cpu.sh [BUILD_DIR] [SECONDS]      (defaults: build 30)
# Prints one table row per renderer, behaviour and screen; needs Xvfb and xdotool
# (install-deps) and, for the floor, a build with benchmarks (bench_game).
set -euo pipefail

build=${1:-build}
seconds=${2:-30}
quennet=$build/quennet
floor=$build/bench_game
[ -x "$quennet" ] || { echo "measure-cpu: no $quennet (make build first)" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "measure-cpu: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d /tmp/quennet-cpu-XXXXXX)
display=""
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own.
for n in $(seq 70 99); do
  [ -e /tmp/.X$n-lock ] && continue
  Xvfb :$n -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  sleep 0.5
  if kill -0 $xvfb 2>/dev/null; then display=:$n; break; fi
  xvfb=""
done
[ -n "$display" ] || { echo "measure-cpu: no Xvfb display could be started" >&2; exit 1; }
export DISPLAY=$display

# The places of the buttons at 1024x768, window pixels from the top left, and the six
# objects of level 3's round in the shadows way with --seed 7 (the same plan as the
# desktop round test).
play="846 638"; level3="846 263"; shadows="500 409"
objects=("734 409" "110 249" "341 260" "608 587" "878 265" "917 531")

# Nanoseconds the process's threads have run on a CPU (finer than clock ticks: some windows
# are short; every thread counts, the GL rasteriser's and the sound thread's too).
cpu_ns() { cat /proc/$1/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}'; }
resident_mb() { awk '/VmRSS/ {printf "%.0f", $2 / 1024}' /proc/$1/status; }
click() { xdotool mousemove --window "$window" $1 $2 mousedown 1 sleep 0.05 mouseup 1; }
now() { date +%s.%N; }
# Sleeps until the moment $1 (seconds since the epoch), if it is still ahead.
sleep_until() { sleep "$(awk -v t="$1" -v n="$(now)" 'BEGIN {d = t - n; printf "%.3f", (d > 0 ? d : 0)}')"; }
at() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a + b}'; }
# Frames run, frames drawn, sum of drawn shares: what --frame-stats last wrote.
stats() { cat "$1" 2>/dev/null || echo "0 0 0"; }

# One measured window of $2 seconds on process $1 (stats file $3, or ""): sets cpu (% of one
# core), loop (frames run per second), fps (frames drawn per second) and share (% of the
# window per drawn frame).
measure() {
  local before after t0 t1 s0 s1
  s0=$( [ -n "$3" ] && stats "$3" || echo "0 0 0")
  before=$(cpu_ns $1); t0=$(now)
  sleep "$2"
  after=$(cpu_ns $1); t1=$(now)
  s1=$( [ -n "$3" ] && stats "$3" || echo "0 0 0")
  cpu=$(awk -v c0="$before" -v c1="$after" -v a=$t0 -v b=$t1 \
    'BEGIN {printf "%.1f", (c1 - c0) / 1e7 / (b - a)}')
  read -r r0 d0 h0 <<<"$s0"
  read -r r1 d1 h1 <<<"$s1"
  loop=$(awk -v d=$((r1 - r0)) -v a=$t0 -v b=$t1 'BEGIN {printf "%.0f", d / (b - a)}')
  fps=$(awk -v d=$((d1 - d0)) -v a=$t0 -v b=$t1 'BEGIN {printf "%.0f", d / (b - a)}')
  share=$(awk -v d=$((d1 - d0)) -v h0=$h0 -v h1=$h1 \
    'BEGIN {if (d > 0) printf "%.1f", 100 * (h1 - h0) / d; else printf "-"}')
}

# The floor's CPU on screen $1 (2 celebration, 3 results with balloons), measured over $2 s.
declare -A floors
measure_floor() {
  if [ ! -x "$floor" ]; then floors[$1]="-"; return; fi
  "$floor" --benchmark_filter="BM_Floor_Windowed/screen:$1/" >"$work/floor-$1.txt" 2>&1 &
  game=$!
  xdotool search --sync --name "quennet floor" >/dev/null
  sleep 4  # the screen's frames are written down first
  measure $game "$2" ""
  floors[$1]=$cpu
  kill $game 2>/dev/null || true; wait $game 2>/dev/null || true
  game=""
}
floor_seconds=$(( seconds < 12 ? seconds : 12 ))
measure_floor 2 "$floor_seconds"
measure_floor 3 "$floor_seconds"

ratio() { awk -v q="$1" -v f="$2" 'BEGIN {if (f + 0 > 0) printf "%.2f", q / f; else printf "-"}'; }
row() {  # renderer behaviour screen floor-key
  local f="0" r="-"
  [ -n "$4" ] && f=${floors[$4]}
  [ -n "$4" ] && r=$(ratio "$cpu" "$f")
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$1" "$2" "$3" "$cpu" "$f" \
    "$r" "$loop" "$fps" "$share" "$memory"
}

printf '| renderer | behaviour | screen | quennet %% | floor %% | ratio | frames/s run | frames/s drawn | %% of window per drawn frame | resident MB |\n'
printf '|---|---|---|---|---|---|---|---|---|---|\n'
for renderer in software gpu; do
  for behaviour in new old; do
    data=$work/$renderer-$behaviour
    mkdir -p "$data"
    extra=()
    [ $behaviour = old ] && extra=(--always-draw)
    SDL_AUDIODRIVER=dummy "$quennet" --renderer $renderer --data-dir "$data" --seed 7 \
      --frame-stats "$data/stats" "${extra[@]}" >"$data/out.txt" 2>&1 &
    game=$!
    window=$(xdotool search --sync --name '^quennet$' | head -1)
    label=$([ $behaviour = old ] && echo "every frame (--always-draw)" || echo "on change")
    sleep 3
    memory=$(resident_mb $game)
    measure $game "$seconds" "$data/stats"; row $renderer "$label" "still title" ""
    click $play; sleep 9  # the rows slide in and creep to rest
    memory=$(resident_mb $game)
    measure $game "$seconds" "$data/stats"; row $renderer "$label" "still level select" ""
    click $level3; sleep 1.2
    click $shadows; sleep 3
    memory=$(resident_mb $game)
    measure $game "$seconds" "$data/stats"; row $renderer "$label" "idle round" ""
    for i in "${!objects[@]}"; do
      click ${objects[$i]}
      if [ "$i" -lt $((${#objects[@]} - 1)) ]; then sleep 1.4; fi
    done
    # From the round's end (its "Success" log line): the celebration until 3.9 s, the results
    # popup from 3.9 s to 11.9 s, its balloons rising from 4.0 s, the last one gone from the
    # window by 10.4 s.
    for _ in $(seq 300); do grep -qs Success "$data/quennet.log" && break; sleep 0.02; done
    found=$(now)
    sleep_until "$(at $found 0.3)"
    measure $game 3.3 "$data/stats"; memory=$(resident_mb $game)
    row $renderer "$label" "celebration" 2
    sleep_until "$(at $found 4.3)"
    measure $game 5.8 "$data/stats"; memory=$(resident_mb $game)
    row $renderer "$label" "results, balloons rising" 3
    sleep_until "$(at $found 10.6)"
    measure $game 1.0 "$data/stats"; memory=$(resident_mb $game)
    row $renderer "$label" "results after the balloons" ""
    kill $game; wait $game 2>/dev/null || true
    game=""
  done
done
