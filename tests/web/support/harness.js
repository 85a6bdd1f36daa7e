// SPDX-License-Identifier: GPL-3.0-or-later
// What every browser test shares: Debian's chromium through playwright-core (headless,
// 1024x768), the site served from 127.0.0.1, the desktop program for reference pictures, and
// small helpers to read the game's state back through its probe and to compare pictures.
"use strict";
const { chromium } = require("playwright-core");
const { execFileSync } = require("node:child_process");
const { before, after } = require("node:test");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { SiteServer } = require("../../../scripts/web/server.js");

const ROOT = path.resolve(__dirname, "../../..");
const SITE = process.env.QUENNET_WEB_SITE || path.join(ROOT, "build-web/site");
const DESKTOP = process.env.QUENNET_DESKTOP || path.join(ROOT, "build/quennet");
const VIEWPORT = { width: 1024, height: 768 };
const LOAD_TIMEOUT = 30000;

async function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.QUENNET_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // Chromium refuses its sandbox as root (CI); a user's run keeps it. Audio without a
    // device, under the browser's default rule that sound waits for a first gesture.
    args: [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "--mute-audio"],
  });
}

async function startSite() {
  const server = new SiteServer(SITE);
  await server.start();
  return server;
}

// A fresh profile (no IndexedDB, no service worker) unless a context is given.
async function newContext(browser, options = {}) {
  return browser.newContext({ viewport: VIEWPORT, ...options });
}

// Loads the page and waits for the game's first frame. The page's log goes to `log`.
async function openGame(page, url, log = []) {
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("pageerror: " + e.message));
  await page.goto(url);
  await waitForPlaying(page);
  return log;
}

async function waitForPlaying(page) {
  await page.waitForFunction(
    () => ["playing", "failed"].includes(document.body.dataset.state), null,
    { timeout: LOAD_TIMEOUT });
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state !== "playing") {
    const text = await page.evaluate(() => document.getElementById("message").textContent);
    throw new Error("the page failed: " + text);
  }
}

// The game's own view of itself (hosts/web/Probe.cpp): screen, popup, targets, stars, settings.
async function probe(page, what) {
  const text = await page.evaluate((w) => window.Module.probe(w), what);
  return JSON.parse(text);
}

// Resolves once the game has run a frame after the one it was at (its frame counter), so a
// state read next has seen the input sent before the call.
async function nextFrame(page, timeout = 20000) {
  const from = (await probe(page, "screen")).frames;
  await page.waitForFunction((f) => JSON.parse(window.Module.probe("screen")).frames > f, from,
                             { polling: "raf", timeout });
}

// Waits (in real time, the game runs on the browser's clock) until `test(probe)` holds,
// looking again after each of the game's frames: the probe's answer changes only in one.
async function waitForProbe(page, what, test, timeout = 20000) {
  const until = Date.now() + timeout;
  let last;
  for (;;) {
    last = await probe(page, what);
    if (test(last)) return last;
    const left = until - Date.now();
    if (left <= 0) break;
    try {
      await nextFrame(page, left);
    } catch (e) {
      if (!/Timeout/i.test(String(e))) throw e;
    }
  }
  throw new Error(`probe ${what} never matched; last: ${JSON.stringify(last)}`);
}

// Waits until the picture rests (a frame ran that drew nothing while no action runs) with
// `test(screen probe)` holding, and answers that probe. The frame looked at comes after the
// call, so an input sent before it has been taken.
async function waitForRest(page, test = () => true, timeout = 20000) {
  const until = Date.now() + timeout;
  let before = await probe(page, "screen");
  let last = before;
  while (Date.now() < until) {
    try {
      await nextFrame(page, Math.max(1, until - Date.now()));
    } catch (e) {
      if (!/Timeout/i.test(String(e))) throw e;
      break;
    }
    last = await probe(page, "screen");
    if (last.frames > before.frames && last.drawn === before.drawn && !last.moving && test(last))
      return last;
    before = last;
  }
  throw new Error(`the screen never rested; last: ${JSON.stringify(last)}`);
}

// Design coordinates (1024x768, origin bottom-left as the game's) to page coordinates.
function pagePoint(x, y) {
  return { x, y: VIEWPORT.height - y };
}

// Compares two PNG pictures region by region, decoded by the browser itself (no image
// library needed). For each region {x, y, width, height}: the mean absolute difference per
// channel (0..255) and the spread (standard deviation) of picture `a`, which tells a real
// picture from a blank one.
async function comparePictures(browser, a, b, regions) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const result = await page.evaluate(async ([a64, b64, regions]) => {
    async function pixels(b64) {
      const img = new Image();
      img.src = "data:image/png;base64," + b64;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      c.getContext("2d").drawImage(img, 0, 0);
      return c.getContext("2d").getImageData(0, 0, img.width, img.height);
    }
    const pa = await pixels(a64);
    const pb = await pixels(b64);
    if (pa.width !== pb.width || pa.height !== pb.height)
      return { size: [pa.width, pa.height, pb.width, pb.height] };
    const out = {};
    for (const [name, r] of Object.entries(regions)) {
      let diff = 0, sum = 0, sq = 0, n = 0;
      for (let y = r.y; y < r.y + r.height; ++y)
        for (let x = r.x; x < r.x + r.width; ++x)
          for (let c = 0, i = (y * pa.width + x) * 4; c < 3; ++c) {
            const v = pa.data[i + c];
            diff += Math.abs(v - pb.data[i + c]);
            sum += v;
            sq += v * v;
            ++n;
          }
      out[name] = { difference: diff / n, spread: Math.sqrt(sq / n - (sum / n) ** 2) };
    }
    return out;
  }, [a.toString("base64"), b.toString("base64"), regions]);
  await context.close();
  if (result.size) throw new Error("pictures of different sizes: " + result.size.join(" "));
  return result;
}

// The desktop program's headless picture of the title screen after `frames` frames.
function desktopScreenshot(frames) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quennet-web-desktop-"));
  const out = path.join(dir, "title.png");
  execFileSync(DESKTOP, ["--headless", "--frames", String(frames), "--screenshot", out,
                         "--data-dir", path.join(dir, "data")],
               { env: { ...process.env, SDL_AUDIODRIVER: "dummy", SDL_VIDEODRIVER: "dummy" } });
  const png = fs.readFileSync(out);
  fs.rmSync(dir, { recursive: true, force: true });
  return png;
}

// One browser and one served site for the tests of a file, closed after them.
function useBrowserAndSite() {
  const stage = { browser: null, server: null };
  before(async () => {
    stage.browser = await launchBrowser();
    stage.server = await startSite();
  });
  after(async () => {
    await stage.browser?.close();
    await stage.server?.stop();
  });
  return stage;
}

module.exports = {
  useBrowserAndSite, SITE, VIEWPORT, launchBrowser, startSite, newContext, openGame, waitForPlaying, probe,
  nextFrame, waitForProbe, waitForRest, pagePoint, comparePictures, desktopScreenshot,
};
