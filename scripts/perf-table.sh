#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the figures of docs/performance.md in one go and prints the table in Markdown with the
# machine's core count and load:
#   - bench_game (all its figures in one run, SDL's dummy video driver for the windowed path),
#     and its windowed path again under Xvfb;
#   - bench_startup's star reads and the results popup's update after 10,000 starts;
#   - the desktop program's autoplay rounds with every frame drawn (memory after 1 and 100);
#   - scripts/startup-time.sh (exec to the first frame presented).
#   scripts/perf-table.sh [build dir] [output dir]
# REPS (default 3) repetitions of every benchmark; SEEDS (default "1 2 3") for the rounds
# (ROUNDS, default 100, in the long run);
# RUNS (default 7) starts per start-up case. BASE_BUILD, a build of an earlier commit, adds its
# results frame measured in turns with this build's (the busiest frame's target is relative).
# REPORT_ONLY=1 prints the table again from an output directory without measuring.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-perf}
out=${2:-$(mktemp -d /tmp/quennet-perf-XXXXXX)}
reps=${REPS:-3}
seeds=${SEEDS:-1 2 3}
rounds_long=${ROUNDS:-100}
base=${BASE_BUILD:-}
mkdir -p "$out"

for exe in "$build/bench_game" "$build/bench_startup" "$build/quennet"; do
    [ -x "$exe" ] || { echo "perf-table: $exe is missing; build first" >&2; exit 1; }
done

load() { cut -d' ' -f1-3 /proc/loadavg; }
xvfb() { xvfb-run -a -s '-screen 0 1024x768x24 -noreset' "$@"; }

if [ -z "${REPORT_ONLY:-}" ]; then
{
    echo "cores=$(nproc)"
    echo "load_before=$(load)"
} >"$out/machine.txt"

export SDL_AUDIODRIVER=dummy
# The floor (BM_Floor_Windowed) runs for seconds at a time beside the real program in
# measure-cpu.sh, not here.
SDL_VIDEODRIVER=dummy "$build/bench_game" --benchmark_repetitions="$reps" \
    --benchmark_filter='-BM_Floor_Windowed' \
    --benchmark_out="$out/game.json" --benchmark_out_format=json >"$out/game.txt" 2>&1
# One process per repetition: with a real window the iteration counts of repetitions may
# differ, which the benchmark library's statistics refuse.
for i in $(seq "$reps"); do
    SDL_VIDEODRIVER=x11 xvfb "$build/bench_game" --benchmark_filter='BM_Frame_Windowed' \
        --benchmark_out="$out/windowed-x11-$i.json" --benchmark_out_format=json \
        >>"$out/windowed-x11.txt" 2>&1 || true
done
SDL_VIDEODRIVER=dummy "$build/bench_startup" --benchmark_filter='BM_ResultsStar|BM_LevelSelectReads' \
    --benchmark_repetitions="$reps" --benchmark_out="$out/startup-bench.json" \
    --benchmark_out_format=json >"$out/startup-bench.txt" 2>&1
if [ -n "$base" ]; then
    # The results frame of the earlier build and of this one, taking turns.
    for i in $(seq "$reps"); do
        for which in base new; do
            dir=$build
            [ "$which" = base ] && dir=$base
            SDL_VIDEODRIVER=dummy "$dir/bench_game" \
                --benchmark_filter='BM_Frame_EngineVsRawSdl/screen:3' \
                --benchmark_out="$out/results-$which-$i.json" --benchmark_out_format=json \
                >>"$out/results-turns.txt" 2>&1
        done
    done
fi
echo "load_after_bench=$(load)" >>"$out/machine.txt"

# Resident memory after 1 and after 100 rounds, every frame drawn (a screenshot at the end
# makes the headless program draw each frame), each in a fresh writable directory on tmpfs.
# The seeds run side by side.
: >"$out/rounds.txt"
for seed in $seeds; do
    (
        for rounds in 1 "$rounds_long"; do
            dir=$(mktemp -d /dev/shm/quennet-perf-rounds-XXXXXX)
            line=$("$build/quennet" --headless --autoplay --rounds "$rounds" --seed "$seed" \
                --frames 10000000 --data-dir "$dir" --screenshot "$dir/last.png" --verbose 2>&1 |
                grep 'autoplay finished' || true)
            rm -rf "$dir"
            kb=$(sed -n 's/.*finished \([0-9]*\) rounds, resident \([0-9]*\) KB.*/\1 \2/p' <<<"$line")
            echo "$seed $rounds $kb" >>"$out/rounds.txt"
        done
    ) &
done
wait
echo "load_after_rounds=$(load)" >>"$out/machine.txt"

RUNS=${RUNS:-7} "$root/scripts/startup-time.sh" "$build" "$out/startup-time" >"$out/startup-time.md" 2>&1 || true
echo "load_after_startup=$(load)" >>"$out/machine.txt"
fi

python3 - "$out" <<'EOF'
import glob, json, statistics, sys

out = sys.argv[1]
def iterations(path):
    try:
        data = json.load(open(path))
    except (OSError, ValueError):
        return []
    return [b for b in data["benchmarks"] if b.get("run_type") == "iteration"]
runs = iterations(f"{out}/game.json") + iterations(f"{out}/startup-bench.json")
x11 = [b for f in sorted(glob.glob(f"{out}/windowed-x11-*.json")) for b in iterations(f)]
machine = dict(l.strip().split("=", 1) for l in open(f"{out}/machine.txt") if "=" in l)

def values(name, key, source=None):
    return [b[key] for b in (source if source is not None else runs)
            if (b["name"] == name or b["run_name"] == name) and key in b
            and not b.get("error_occurred")]

def fmt(vals, digits):
    if not vals:
        return "not measured"
    med = statistics.median(vals)
    lo, hi = min(vals), max(vals)
    if f"{lo:.{digits}f}" == f"{hi:.{digits}f}":
        return f"{med:.{digits}f}"
    return f"{med:.{digits}f} ({lo:.{digits}f}–{hi:.{digits}f})"

def ms(name, source=None):
    vals = []
    for b in (source if source is not None else runs):
        if b.get("error_occurred"):
            continue
        if b["run_name"] == name or (name.endswith("/") and b["run_name"].startswith(name)):
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
            vals.append(b["real_time"] * scale)
    return vals

def verdict(vals, ok):
    return "—" if not vals else ("yes" if all(ok(v) for v in vals) else "**no**")

rows = []
def row(figure, vals, digits, target="—", ok=None):
    rows.append((figure, fmt(vals, digits), target, verdict(vals, ok) if ok else "—"))

row("Start-up in the benchmark process to first drawn title frame, fresh directory (ms)",
    ms("BM_StartUp_Fresh"), 1)
row("Start-up in the benchmark process after 1,000 earlier starts (ms)",
    ms("BM_StartUp_After1000Starts"), 1)
for name, label in [("BM_Create_MainMenu", "title (MainMenu)"),
                    ("BM_Create_LevelSelect", "level select (LevelSelect)"),
                    ("BM_Create_Level3", "play screen (Level3)"),
                    ("BM_Create_Chooser_AlertIndex3", "chooser (RingAlert, AlertIndex 3, over level select)"),
                    ("BM_Create_Results_AlertIndex15", "results (RingAlert, AlertIndex 15, over Level3)")]:
    row(f"Create {label} (ms)", ms(name), 3)

for disk, label in [(0, "tmpfs"), (1, "disk")]:
    row(f"Level select's 37 reads after 10,000 starts, {label} (ms)",
        ms(f"BM_LevelSelectReads/{disk}/1"), 2, "≤ 2", lambda v: v <= 2)
    for indexed in (0, 1):
        what = "with the index" if indexed else "without the index (older file)"
        target = ("≤ 2", lambda v: v <= 2) if indexed else ("—", None)
        row(f"Results star read after 10,000 starts, {label}, {what} (ms)",
            ms(f"BM_ResultsStar/disk:{disk}/indexed:{indexed}/update:0"), 2, *target)
        row(f"Results star read and update after 10,000 starts, {label}, {what} (ms)",
            ms(f"BM_ResultsStar/disk:{disk}/indexed:{indexed}/update:1"), 2, *target)

screens = ["title", "level select, both rows gliding", "play screen, celebration",
           "results, ten balloons"]
for i, label in enumerate(screens):
    name = f"BM_Frame_EngineVsRawSdl/screen:{i}/manual_time"
    work = f"BM_Frame_EngineWorkOnly/screen:{i}/"
    row(f"Frame, {label}: engine (ms)", values(name, "engine_ms"), 2)
    row(f"Frame, {label}: raw SDL, the very same quads (ms)", values(name, "raw_ms"), 2)
    row(f"Frame, {label}: engine / raw SDL", values(name, "ratio"), 3, "≤ 1.3", lambda v: v <= 1.3)
    checked = values(name, "replay_checked")
    differing = values(name, "replay_mismatched")
    rows.append((f"Frame, {label}: replayed frames checked by pixel hash, of them differing",
                 f"{sum(checked):.0f}, {sum(differing):.0f}" if checked else "not measured",
                 "0 differing",
                 "—" if not checked else ("yes" if not any(differing) else "**no**")))
    row(f"Frame, {label}: C++ heap allocations per frame", values(name, "heap_allocs_per_frame"),
        2, "0", lambda v: v == 0)
    row(f"Frame, {label}: malloc/calloc/realloc per frame, game and engine",
        values(name, "c_heap_calls_game_per_frame"), 2, "0", lambda v: v == 0)
    row(f"Frame, {label}: malloc/calloc/realloc per frame, SDL",
        values(name, "c_heap_calls_sdl_per_frame"), 2)
    row(f"Frame, {label}: malloc/calloc/realloc per frame, other libraries",
        values(name, "c_heap_calls_other_per_frame"), 2)
    row(f"Frame, {label}: engine work, rasterising skipped (µs)",
        [v * 1e3 for v in ms(work)], 2)
    win = f"BM_Frame_Windowed/screen:{i}/manual_time"
    row(f"Frame, {label}: windowed path, draw + copy + present, SDL dummy video (ms)",
        ms(win), 2)
    row(f"Frame, {label}: windowed path, draw + copy + present, Xvfb (ms)", ms(win, x11), 2)

# The busiest frame against the earlier build, measured in turns.
base = [b for f in sorted(glob.glob(f"{out}/results-base-*.json")) for b in iterations(f)]
new = [b for f in sorted(glob.glob(f"{out}/results-new-*.json")) for b in iterations(f)]
name = "BM_Frame_EngineVsRawSdl/screen:3/manual_time"
b_ms, n_ms = values(name, "engine_ms", base), values(name, "engine_ms", new)
if b_ms and n_ms:
    row("Frame, results, ten balloons: earlier build, in turns (ms)", b_ms, 2)
    row("Frame, results, ten balloons: this build, in turns (ms)", n_ms, 2)
    ratios = [n / b for n, b in zip(n_ms, b_ms)]
    row("Frame, results, ten balloons: this build / earlier build", ratios, 3, "≤ 0.75",
        lambda v: v <= 0.75)

rounds = {}
for line in open(f"{out}/rounds.txt"):
    parts = line.split()
    if len(parts) == 4:
        seed, asked, done, kb = parts
        rounds.setdefault(seed, {})[asked] = (int(done), int(kb))
for seed, r in sorted(rounds.items()):
    longest = max(r, key=int)
    if "1" in r and longest != "1":
        one, hundred = r["1"][1], r[longest][1]
        growth = (hundred - one) / one * 100
        rows.append((f"Resident memory, every frame drawn, seed {seed}: after {r['1'][0]} / after "
                     f"{r[longest][0]} rounds (KB)", f"{one} / {hundred}", "—", "—"))
        rows.append((f"Resident memory growth, every frame drawn, seed {seed}", f"{growth:+.1f} %",
                     "< 5 %", "yes" if growth < 5 else "**no**"))

print(f"Median of {len(ms('BM_StartUp_Fresh'))} repetitions, (min–max) where they differ. "
      f"Cores: {machine.get('cores')}; load average (1/5/15 min) before {machine.get('load_before')}, "
      f"after the benchmarks {machine.get('load_after_bench')}, after the rounds "
      f"{machine.get('load_after_rounds')}, after the start-ups {machine.get('load_after_startup')}.")
print()
print("| Figure | Measured | Target | Met |")
print("|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
print()
print(open(f"{out}/startup-time.md").read())
EOF
echo
echo "Raw output: $out"
