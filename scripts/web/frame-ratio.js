// SPDX-License-Identifier: GPL-3.0-or-later
// The frame cost of the results with balloons rising against the floor, in the browser and on
// the desktop, in one run: the browser's mean director frame (quennet_frame_cost) at 1024x768
// CSS px, DPR 1 (the frame at the world's size, so drawn in part), in WebGL and (WebGL taken
// away) in software; the desktop program's windowed frame (bench_game BM_Frame_Windowed,
// software window); and the floor's frame (BM_Floor_Windowed: the same screen's quads drawn
// whole into a software window). Needs a display for the desktop benchmarks (Xvfb).
// Usage: node scripts/web/frame-ratio.js [SITE] [BUILD]
"use strict";
const path = require("node:path");
const { execFileSync } = require("node:child_process");

const root = path.resolve(__dirname, "../..");
const site = path.resolve(process.argv[2] || path.join(root, "build-web/site"));
process.env.QUENNET_WEB_SITE = site;
const build = path.resolve(process.argv[3] || path.join(root, "build"));
module.paths.push(path.join(root, "tests/web/node_modules"));
const h = require(path.join(root, "tests/web/support/harness.js"));
const r = require(path.join(root, "tests/web/support/round.js"));
const { resultsFrame } = require(path.join(__dirname, "results-frame.js"));

const kResults = 3;  // the benchmarks' screen number of the results with balloons

// One desktop benchmark's figure (ms), or null when it could not run.
function bench(filter, pick) {
  try {
    const out = execFileSync(path.join(build, "bench_game"),
                             ["--benchmark_filter=" + filter, "--benchmark_format=json"],
                             { env: { ...process.env, SDL_AUDIODRIVER: "dummy" }, stdio: ["ignore", "pipe", "pipe"],
                               maxBuffer: 1 << 24 });
    const run = JSON.parse(out.toString()).benchmarks.find((b) => !b.error_occurred);
    return run ? pick(run) : null;
  } catch (e) {
    console.error("frame-ratio: " + filter + ": " + String(e.message).split("\n")[0]);
    return null;
  }
}

const ms = (x) => (x === null ? "not measured" : x.toFixed(2));
const ratio = (a, b) => (a === null || !b ? "-" : (a / b).toFixed(2));

(async () => {
  const floor = bench(`BM_Floor_Windowed/screen:${kResults}/`, (b) => b.draw_ms);
  const desktop = bench(`BM_Frame_Windowed/screen:${kResults}/`, (b) => b.real_time);
  const browser = await h.launchBrowser();
  const server = await h.startSite();
  const rows = [];
  for (const webgl of [true, false]) rows.push(await resultsFrame(h, r, browser, server, { webgl, width: 1024, height: 768, dpr: 1, settleMs: 500 }));
  await browser.close();
  await server.stop();
  console.log("| program | renderer | frame (pixels) | ms per frame | floor ms | ratio |");
  console.log("|---|---|---|---:|---:|---:|");
  console.log(`| desktop | software window | 1024x768 | ${ms(desktop)} | ${ms(floor)} | ${ratio(desktop, floor)} |`);
  for (const f of rows) {
    console.log(`| browser | ${f.renderer} | ${f.canvas.join("x")} | ${ms(f.cost)} | ${ms(floor)} | ${ratio(f.cost, floor)} |`);
  }
})().catch((e) => { console.error(e); process.exit(1); });
