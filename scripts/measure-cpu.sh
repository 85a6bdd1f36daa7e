#!/usr/bin/env bash
# CPU (share of one core) and resident memory of the real desktop program under Xvfb at
# 1024x768, the way a child uses it: the still title, the still level select, a round with
# the child idle, and the celebration with the balloons until level select is back. Each
# renderer (software, gpu) runs twice in the same script run: as it is, and with
# --always-draw, the old behaviour that drew and presented every frame.
#
# usage: scripts/measure-cpu.sh [BUILD_DIR] [SECONDS]      (defaults: build 30)
# Prints one table row per renderer and behaviour; needs Xvfb and xdotool (install-deps).
set -euo pipefail

build=${1:-build}
seconds=${2:-30}
quennet=$build/quennet
[ -x "$quennet" ] || { echo "measure-cpu: no $quennet (make build first)" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "measure-cpu: $tool is missing" >&2; exit 1; }
done

tick=$(getconf CLK_TCK)
work=$(mktemp -d /tmp/quennet-cpu-XXXXXX)
display=""
xvfb=""
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own.
for n in $(seq 70 99); do
  [ -e /tmp/.X$n-lock ] && continue
  Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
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

cpu_ticks() { awk '{print $14 + $15}' /proc/$1/stat; }
resident_mb() { awk '/VmRSS/ {printf "%.0f", $2 / 1024}' /proc/$1/status; }
click() { xdotool mousemove --window "$window" $1 $2 mousedown 1 sleep 0.05 mouseup 1; }
# CPU % of one core over the next $1 seconds.
measure() {
  local before after
  before=$(cpu_ticks $game)
  sleep "$1"
  after=$(cpu_ticks $game)
  awk -v t=$((after - before)) -v s="$1" -v hz=$tick 'BEGIN {printf "%.1f", 100 * t / (s * hz)}'
}

printf '| renderer | behaviour | title %% | level select %% | idle round %% | celebration %% | resident MB |\n'
printf '|---|---|---|---|---|---|---|\n'
for renderer in software gpu; do
  for behaviour in new old; do
    data=$work/$renderer-$behaviour
    mkdir -p "$data"
    extra=()
    [ $behaviour = old ] && extra=(--always-draw)
    SDL_AUDIODRIVER=dummy "$quennet" --renderer $renderer --data-dir "$data" --seed 7 \
      "${extra[@]}" >"$data/out.txt" 2>&1 &
    game=$!
    window=$(xdotool search --sync --name quennet | head -1)
    sleep 3
    title=$(measure "$seconds")
    click $play; sleep 9  # the rows slide in and creep to rest
    select=$(measure "$seconds")
    click $level3; sleep 1.2
    click $shadows; sleep 3
    round=$(measure "$seconds")
    for spot in "${objects[@]}"; do click $spot; sleep 1.4; done
    # The celebration (3.9 s) and the results with balloons (8 s), until level select.
    party=$(measure 10)
    memory=$(resident_mb $game)
    kill $game; wait $game 2>/dev/null || true
    game=""
    label=$([ $behaviour = old ] && echo "every frame (--always-draw)" || echo "on change")
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' $renderer "$label" "$title" "$select" \
      "$round" "$party" "$memory"
  done
done
