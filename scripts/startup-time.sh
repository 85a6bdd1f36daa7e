#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up as a user sees it: from exec of the desktop program to its first frame presented,
# windowed (under Xvfb when there is no display) and headless, with the data directory on
# tmpfs (/dev/shm) and on disk (/var/tmp), fresh and after 10,000 earlier starts. Each case
# runs RUNS times (default 7), the cases taking turns; prints a Markdown table of medians.
#   scripts/startup-time.sh [build dir] [output dir]
# The program logs "first frame presented ... monotonic N us" (--quit-after-first-frame);
# the time of exec is taken on the same clock just before it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$(mktemp -d /tmp/quennet-startup-XXXXXX)}
mkdir -p "$out"
[ -x "$build/quennet" ] || { echo "startup-time: $build/quennet is missing; build first" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ] && [ -z "${QUENNET_STARTUP_IN_XVFB:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "startup-time: no display and no xvfb-run" >&2; exit 1; }
    QUENNET_STARTUP_IN_XVFB=1 exec xvfb-run -a -s '-screen 0 1024x768x24 -noreset' "$0" "$build" "$out"
fi

RUNS=${RUNS:-7} python3 - "$build/quennet" "$out" <<'EOF'
import json, os, re, shutil, sqlite3, statistics, subprocess, sys, tempfile, time

exe, out = sys.argv[1], sys.argv[2]
runs = int(os.environ.get("RUNS", "7"))
roots = {"tmpfs": "/dev/shm", "disk": "/var/tmp"}
stamp = re.compile(r"first frame presented ([0-9.]+) ms after main, monotonic ([0-9]+) us")

def start(args, data_dir):
    """One start: ms from exec to the first frame presented, and ms from main to it."""
    t0 = time.monotonic_ns() // 1000
    done = subprocess.run([exe, "--quit-after-first-frame", "--verbose", "--data-dir", data_dir]
                          + args, capture_output=True, text=True, timeout=60)
    m = stamp.search(done.stdout + done.stderr)
    if not m:
        raise SystemExit(f"startup-time: no first-frame line from {args}:\n{done.stderr[-2000:]}")
    return (int(m.group(2)) - t0) / 1000.0, float(m.group(1))

# The database 10,000 starts leave: 9,999 starts' rows written in one go, then one real start
# of the program (which adds what this build adds at start-up, such as its index).
def earlier_starts_template(root):
    d = tempfile.mkdtemp(prefix="quennet-startup-template-", dir=root)
    db = sqlite3.connect(os.path.join(d, "Data.db"))
    db.execute("create table DataFTO(MainPK integer primary key autoincrement,LevelNo integer,"
               "SubLevel number,Star number)")
    with db:
        for start_no in range(9999):
            db.executemany("INSERT INTO DataFTO(LevelNo,SubLevel,Star) VALUES(?,?,0)",
                           [(l, w) for l in range(1, 13) for w in range(1, 4)])
    db.close()
    start(["--headless"], d)
    return d

templates = {name: earlier_starts_template(root) for name, root in roots.items()}
rows = sqlite3.connect(os.path.join(templates["tmpfs"], "Data.db")).execute(
    "select count(*) from DataFTO").fetchone()[0]

cases = [(mode, disk, history) for mode in ("windowed", "headless")
         for disk in ("disk", "tmpfs") for history in ("fresh", "after 10,000 starts")]
results = {c: [] for c in cases}
for r in range(runs):
    for c in cases:
        mode, disk, history = c
        d = tempfile.mkdtemp(prefix="quennet-startup-", dir=roots[disk])
        if history != "fresh":
            shutil.copy(os.path.join(templates[disk], "Data.db"), d)
        results[c].append(start(["--headless"] if mode == "headless" else [], d))
        shutil.rmtree(d)
for t in templates.values():
    shutil.rmtree(t)

# The database's share of a start on disk: one more windowed fresh start under strace, which
# times every sync and names its file (strace slows the start a little; the syncs themselves
# are the disk's).
syncs = None
if shutil.which("strace"):
    d = tempfile.mkdtemp(prefix="quennet-startup-", dir=roots["disk"])
    trace = os.path.join(out, "syncs.trace")
    subprocess.run(["strace", "-f", "-y", "-T", "-e", "trace=fsync,fdatasync", "-o", trace, exe,
                    "--quit-after-first-frame", "--data-dir", d], capture_output=True, timeout=60)
    shutil.rmtree(d)
    line = re.compile(r"f(?:data)?sync\(\d+<([^>]*)>\).*<([0-9.]+)>")
    count, seconds, total = 0, 0.0, 0
    for l in open(trace):
        m = line.search(l)
        if m:
            total += 1
            if "Data.db" in os.path.basename(m.group(1)) or m.group(1) == d:
                count += 1
                seconds += float(m.group(2))
    syncs = (count, seconds * 1000, total)

json.dump({" / ".join(c): v for c, v in results.items()}, open(f"{out}/startup.json", "w"),
          indent=1)

def fmt(vals):
    med = statistics.median(vals)
    return f"{med:.0f} ({min(vals):.0f}–{max(vals):.0f})"

print(f"Median of {runs} starts each, (min–max); {rows} rows in the earlier-starts file before "
      f"the measured start; load average {open('/proc/loadavg').read().split()[:3]}.")
print()
print("| Start-up, exec to first frame presented | ms | from main (ms) | Target | Met |")
print("|---|---|---|---|---|")
for c in cases:
    mode, disk, history = c
    exec_ms = [v[0] for v in results[c]]
    main_ms = [v[1] for v in results[c]]
    med = statistics.median(exec_ms)
    if history == "fresh":
        limit = 150 if disk == "disk" else 100
        target, met = f"≤ {limit}", med <= limit
    else:
        fresh = statistics.median(v[0] for v in results[(mode, disk, "fresh")])
        target, met = f"≤ 1.5 × fresh ({1.5 * fresh:.0f})", med <= 1.5 * fresh
    if mode == "headless":
        target, met = "—", None  # the targets are for the program as a user runs it
    verdict = "—" if met is None else ("yes" if met else "**no**")
    print(f"| {mode}, {disk}, {history} | {fmt(exec_ms)} | {fmt(main_ms)} | {target} | {verdict} |")
if syncs:
    fresh_disk = statistics.median(v[0] for v in results[("windowed", "disk", "fresh")])
    print()
    print(f"The database's share of a fresh windowed start on disk: {syncs[0]} of the start's "
          f"{syncs[2]} syncs are the database's (its file, journal and folder), taking "
          f"{syncs[1]:.0f} ms in one traced start, against a median start of {fresh_disk:.0f} ms.")
EOF
echo
echo "Raw output: $out"
