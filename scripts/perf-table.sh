#!/usr/bin/env bash
# Runs bench_game (all its figures in one run) and the desktop program's autoplay rounds, and
# prints the performance table in Markdown with the machine's core count and load.
#   scripts/perf-table.sh [build dir] [output dir]
# REPS (default 3) repetitions of every benchmark; SEEDS (default "1 2 3") for the rounds.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-perf}
out=${2:-$(mktemp -d /tmp/quennet-perf-XXXXXX)}
reps=${REPS:-3}
seeds=${SEEDS:-1 2 3}
mkdir -p "$out"

for exe in "$build/bench_game" "$build/quennet"; do
    [ -x "$exe" ] || { echo "perf-table: $exe is missing; build first" >&2; exit 1; }
done

load() { cut -d' ' -f1-3 /proc/loadavg; }

{
    echo "cores=$(nproc)"
    echo "load_before=$(load)"
} >"$out/machine.txt"

"$build/bench_game" --benchmark_repetitions="$reps" \
    --benchmark_out="$out/game.json" --benchmark_out_format=json >"$out/game.txt" 2>&1
echo "load_after_bench=$(load)" >>"$out/machine.txt"

# Resident memory after 1 and after 100 rounds, each in a fresh writable directory on tmpfs.
: >"$out/rounds.txt"
for seed in $seeds; do
    for rounds in 1 100; do
        dir=$(mktemp -d /dev/shm/quennet-perf-rounds-XXXXXX)
        line=$("$build/quennet" --headless --autoplay --rounds "$rounds" --seed "$seed" \
            --frames 10000000 --data-dir "$dir" --verbose 2>&1 | grep 'autoplay finished' || true)
        rm -rf "$dir"
        kb=$(sed -n 's/.*finished \([0-9]*\) rounds, resident \([0-9]*\) KB.*/\1 \2/p' <<<"$line")
        echo "$seed $rounds $kb" >>"$out/rounds.txt"
    done
done
echo "load_after_rounds=$(load)" >>"$out/machine.txt"

python3 - "$out" <<'EOF'
import json, statistics, sys

out = sys.argv[1]
runs = [b for b in json.load(open(f"{out}/game.json"))["benchmarks"]
        if b.get("run_type") == "iteration"]
machine = dict(l.strip().split("=", 1) for l in open(f"{out}/machine.txt") if "=" in l)

def values(name, key):
    return [b[key] for b in runs if b["name"] == name or b["run_name"] == name]

def fmt(vals, digits):
    if not vals:
        return "not measured"
    med = statistics.median(vals)
    lo, hi = min(vals), max(vals)
    if f"{lo:.{digits}f}" == f"{hi:.{digits}f}":
        return f"{med:.{digits}f}"
    return f"{med:.{digits}f} ({lo:.{digits}f}–{hi:.{digits}f})"

def ms(name):
    vals = []
    for b in runs:
        if b["run_name"] == name or (name.endswith("/") and b["run_name"].startswith(name)):
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
            vals.append(b["real_time"] * scale)
    return vals

def verdict(vals, ok):
    return "—" if not vals else ("yes" if all(ok(v) for v in vals) else "**no**")

rows = []
def row(figure, vals, digits, target="—", ok=None):
    rows.append((figure, fmt(vals, digits), target, verdict(vals, ok) if ok else "—"))

row("Start-up to first drawn title frame, fresh directory (ms)", ms("BM_StartUp_Fresh"), 1)
row("Start-up after 1,000 earlier starts, 36,036 rows (ms)", ms("BM_StartUp_After1000Starts"), 1)
for name, label in [("BM_Create_MainMenu", "title (MainMenu)"),
                    ("BM_Create_LevelSelect", "level select (LevelSelect)"),
                    ("BM_Create_Level3", "play screen (Level3)"),
                    ("BM_Create_Chooser_AlertIndex3", "chooser (RingAlert, AlertIndex 3, over level select)"),
                    ("BM_Create_Results_AlertIndex15", "results (RingAlert, AlertIndex 15, over Level3)")]:
    row(f"Create {label} (ms)", ms(name), 3)

screens = ["title", "level select, both rows gliding", "play screen, celebration",
           "results, ten balloons"]
for i, label in enumerate(screens):
    name = f"BM_Frame_EngineVsRawSdl/screen:{i}/manual_time"
    work = f"BM_Frame_EngineWorkOnly/screen:{i}/"
    row(f"Frame, {label}: engine (ms)", values(name, "engine_ms"), 2)
    row(f"Frame, {label}: raw SDL, same quads (ms)", values(name, "raw_ms"), 2)
    row(f"Frame, {label}: engine / raw SDL", values(name, "ratio"), 3, "≤ 1.3", lambda v: v <= 1.3)
    row(f"Frame, {label}: C++ heap allocations per frame", values(name, "heap_allocs_per_frame"),
        2, "0", lambda v: v == 0)
    row(f"Frame, {label}: engine work, rasterising skipped (µs)",
        [v * 1e3 for v in ms(work)], 2)

rounds = {}
for line in open(f"{out}/rounds.txt"):
    parts = line.split()
    if len(parts) == 4:
        seed, asked, done, kb = parts
        rounds.setdefault(seed, {})[asked] = (int(done), int(kb))
for seed, r in sorted(rounds.items()):
    if "1" in r and "100" in r:
        one, hundred = r["1"][1], r["100"][1]
        growth = (hundred - one) / one * 100
        rows.append((f"Resident memory, seed {seed}: after {r['1'][0]} / after {r['100'][0]} rounds (KB)",
                     f"{one} / {hundred}", "—", "—"))
        rows.append((f"Resident memory growth, seed {seed}", f"{growth:+.1f} %", "< 5 %",
                     "yes" if growth < 5 else "**no**"))

reps = len(ms("BM_StartUp_Fresh"))
print(f"Median of {reps} repetitions, (min–max) where they differ. Cores: {machine.get('cores')}; "
      f"load average (1/5/15 min) before {machine.get('load_before')}, after the benchmarks "
      f"{machine.get('load_after_bench')}, after the rounds {machine.get('load_after_rounds')}.")
print()
print("| Figure | Measured | Target | Met |")
print("|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
EOF
echo
echo "Raw output: $out"
