// SPDX-License-Identifier: GPL-3.0-or-later
// The page loads: the loading bar counts up while the game's files download, then the title
// screen shows, and it looks like the desktop program's picture of the same screen.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./support/harness.js");

const stage = h.useBrowserAndSite();

test("the loading bar counts up, then the title screen shows", async () => {
  const context = await h.newContext(stage.browser);
  const page = await context.newPage();
  // Record every percentage the bar shows, from the very start of the page.
  await page.addInitScript(() => {
    window.seenPercents = [];
    new MutationObserver(() => {
      const bar = document.getElementById("loading");
      if (bar && !bar.hidden) window.seenPercents.push(Number(bar.getAttribute("aria-valuenow")));
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ["aria-valuenow"] });
  });
  // A slow line (about 4 MB/s), so the download takes long enough to watch.
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: 20, downloadThroughput: 4e6, uploadThroughput: 1e6,
  });
  await page.goto(stage.server.url());
  await page.waitForFunction(() => document.body.dataset.state === "loading");
  assert.equal(await page.isVisible("#loading"), true);
  await h.waitForPlaying(page);

  const seen = await page.evaluate(() => window.seenPercents);
  const between = seen.filter((p) => p > 0 && p < 100);
  assert.ok(between.length >= 2, `the bar showed no progress on the way: ${seen}`);
  assert.deepEqual(between, [...between].sort((a, b) => a - b), "the bar went backwards");
  assert.equal(await page.isVisible("#loading"), false, "the bar stays over the game");
  const state = await h.probe(page, "screen");
  assert.equal(state.screen, "MainMenu");
  await context.close();
});

test("the title screen looks as it does in the desktop program", async () => {
  const context = await h.newContext(stage.browser);
  const page = await context.newPage();
  await h.openGame(page, stage.server.url());
  // The same moment of the title's animations: the desktop is stepped by frames, the browser
  // runs on its clock, so wait for as many frames (60 a second in both).
  const frames = 90;
  await h.waitForProbe(page, "screen", (s) => s.frames >= frames);
  const web = await page.screenshot();
  // Regions: the name and the play button (still), and the whole screen.
  const regions = {
    name: { x: 90, y: 230, width: 840, height: 240 },
    play: { x: 760, y: 550, width: 180, height: 170 },
    whole: { x: 0, y: 0, width: 1024, height: 768 },
  };
  const result = await h.comparePictures(stage.browser, web, h.desktopScreenshot(frames), regions);
  for (const [name, r] of Object.entries(result))
    assert.ok(r.difference < 3, `${name}: mean difference ${r.difference.toFixed(2)} of 255`);
  // And it is a picture, not a blank page that would match nothing.
  assert.ok(result.whole.spread > 30, `the page looks blank (spread ${result.whole.spread})`);
  await context.close();
});
