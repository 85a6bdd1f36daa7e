// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the browser build, for docs/performance.md: the site's size per file; the bytes
// a first visit moves and those an update after one changed asset moves (service worker and
// the levels' packages fetched in the background included; the server sends gzip); the first title frame, cold and warm, on a shaped shared link (1.6 Mbit/s, 150 ms,
// every connection together) with the CPU slowed four times; and the frame cost of the results
// with balloons at 1366x1024 DPR 2, WebGL and software, beside the desktop program's in the
// same run. Usage: node scripts/web/figures.js [SITE] [DESKTOP]
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const { execFileSync } = require("node:child_process");

const root = path.resolve(__dirname, "../..");
const site = path.resolve(process.argv[2] || path.join(root, "build-web/site"));
process.env.QUENNET_WEB_SITE = site;
const desktop = path.resolve(process.argv[3] || path.join(root, "build/quennet"));
module.paths.push(path.join(root, "tests/web/node_modules"));
const h = require(path.join(root, "tests/web/support/harness.js"));
const r = require(path.join(root, "tests/web/support/round.js"));
const u = require(path.join(root, "tests/web/support/update.js"));
const { SiteServer } = require(path.join(__dirname, "server.js"));
const { resultsFrame } = require(path.join(__dirname, "results-frame.js"));

const kb = (n) => (n / 1024).toFixed(0);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const LINE = { bytesPerSecond: 1.6e6 / 8, latencyMs: 150 };

function topFiles(dir) {
  return fs.readdirSync(dir).filter((f) => fs.statSync(path.join(dir, f)).isFile()).sort();
}

// The site's files as a first English visit fetches them: the top level and levels/.
function siteFiles(dir) {
  return [...topFiles(dir), ...topFiles(path.join(dir, "levels")).map((f) => "levels/" + f)];
}

function sizes() {
  const rows = siteFiles(site).map((f) => {
    const body = fs.readFileSync(path.join(site, f));
    return { file: f, raw: body.length, gzip: zlib.gzipSync(body, { level: 6 }).length };
  });
  const total = rows.reduce((t, x) => ({ raw: t.raw + x.raw, gzip: t.gzip + x.gzip }), { raw: 0, gzip: 0 });
  console.log("| file | KiB | KiB gzip |\n|---|---:|---:|");
  for (const x of rows) console.log(`| ${x.file} | ${kb(x.raw)} | ${kb(x.gzip)} |`);
  console.log(`| **total** | **${kb(total.raw)}** | **${kb(total.gzip)}** |\n`);
  const title = rows.filter((x) => ["quennet.wasm", "quennet.data", "quennet.js", "index.html", "page.js", "page.css"]
    .includes(x.file)).reduce((t, x) => ({ raw: t.raw + x.raw, gzip: t.gzip + x.gzip }), { raw: 0, gzip: 0 });
  console.log(`what the title waits for (page, loader, wasm, base package): ${kb(title.raw)} KiB, ` +
              `${kb(title.gzip)} KiB gzip\n`);
  return total;
}

// The service worker installed and its cache filled, every level package in it.
async function workerSettled(page, dir) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  return u.waitForCachedPackages(page, dir, 120000);
}

async function visits() {
  // A copy of the site, so one asset can change in it.
  const dir = u.copySite(site);
  const server = new SiteServer(dir);
  await server.start();
  // A profile on disk, with a disk cache, as a tablet's browser has (a fresh test context keeps
  // its HTTP cache in memory, where a file of several megabytes is not kept).
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "quennet-figures-profile-"));
  const { chromium } = require("playwright-core");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.QUENNET_CHROMIUM || "/usr/bin/chromium", headless: true,
    args: [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "--mute-audio"],
    viewport: h.VIEWPORT,
  });
  let page = await context.newPage();
  await h.openGame(page, server.url());
  await workerSettled(page, dir);
  const first = server.bytesSent;
  await page.close();

  // One picture of level 4 changes: its package gets new contents and a new name, the build
  // is stamped again (new cache name), and the tablet comes back twice (the first visit runs
  // the build its worker has while the new worker takes over; the second runs the new build).
  const changed = u.changeOnePicture(dir, "level-4");
  const before = server.bytesSent;
  server.requests = [];
  page = await context.newPage();
  await h.openGame(page, server.url());
  await u.waitForCachedPackages(page, dir, 120000, false);
  await page.close();
  page = await context.newPage();
  await h.openGame(page, server.url());
  await workerSettled(page, dir);
  const update = server.bytesSent - before;
  console.log("update requests: " + server.requests.join(" "));
  await context.close();
  await server.stop();
  fs.rmSync(dir, { recursive: true, force: true });
  fs.rmSync(profile, { recursive: true, force: true });
  return { first, update, packageSize: changed.size };
}

// Navigation to the first title frame on the shaped line with the CPU slowed 4x.
async function shapedFirstFrames(browser) {
  const server = new SiteServer(site, LINE);
  await server.start();
  const context = await h.newContext(browser);
  const open = async () => {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await page.goto(server.url());
    await page.waitForFunction(() => document.body.dataset.state === "playing", null, { timeout: 300000 });
    const at = await page.evaluate(() => window.quennetFirstFrameAt);
    return { page, at };
  };
  const cold = await open();
  await workerSettled(cold.page, site);
  await cold.page.close();
  const warm = [];
  for (let i = 0; i < 3; ++i) {
    const w = await open();
    warm.push(w.at);
    await w.page.close();
  }
  await context.close();
  await server.stop();
  return { cold: cold.at, warm };
}

// The desktop program, headless (software, 1024x768), playing by itself and drawing every frame:
// the mean of a frame from the difference of a short and a long run.
function desktopFrame() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quennet-figures-"));
  const run = (frames) => {
    const started = process.hrtime.bigint();
    execFileSync(desktop, ["--headless", "--autoplay", "--always-draw", "--frames", String(frames),
                           "--data-dir", path.join(dir, "d" + frames + Math.random())],
                 { env: { ...process.env, SDL_AUDIODRIVER: "dummy", SDL_VIDEODRIVER: "dummy" }, stdio: "pipe" });
    return Number(process.hrtime.bigint() - started) / 1e6;
  };
  try {
    const few = median([run(60), run(60), run(60)]);
    const many = median([run(1260), run(1260), run(1260)]);
    return ((many - few) / 1200).toFixed(2) + " ms per frame (autoplay rounds, results included)";
  } catch (e) {
    return "not measured (" + String(e.message).split("\n")[0] + ")";
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}


(async () => {
  const siteSize = sizes();
  const browser = await h.launchBrowser();
  const v = await visits();
  console.log(`first visit: ${kb(v.first)} KiB moved (gzip where it helps) for a site of ${kb(siteSize.raw)} KiB ` +
              `(${kb(siteSize.gzip)} KiB gzip): ${(v.first / siteSize.raw).toFixed(2)}x the site, ` +
              `${(v.first / siteSize.gzip).toFixed(2)}x its gzip size (goal <= 1.1x)`);
  console.log(`update after one asset changed: ${kb(v.update)} KiB moved; the package holding it is ` +
              `${kb(v.packageSize)} KiB (goal <= package + 100 KiB)`);
  const shaped = await shapedFirstFrames(browser);
  console.log(`first title frame, 1.6 Mbit/s shared, 150 ms, CPU 4x: cold ${(shaped.cold / 1000).toFixed(1)} s ` +
              `(goal <= 15 s), warm median ${(median(shaped.warm) / 1000).toFixed(2)} s ` +
              `(${shaped.warm.map((t) => (t / 1000).toFixed(2)).join(", ")}; goal <= 2 s)`);
  const server = await h.startSite();
  for (const webgl of [true, false]) {
    const f = await resultsFrame(h, r, browser, server, { webgl, width: 1366, height: 1024, dpr: 2 });
    console.log(`results with balloons, 1366x1024 DPR 2, ${f.renderer} (canvas ${f.canvas.join("x")}): ` +
                `${f.cost.toFixed(2)} ms per director frame`);
  }
  await browser.close();
  await server.stop();
  console.log(`desktop program, headless software 1024x768, the same run: ${desktopFrame()}`);
})().catch((e) => { console.error(e); process.exit(1); });
