// SPDX-License-Identifier: GPL-3.0-or-later
// The phones, tablets and screens children and parents hold: at every size and density the
// picture fills the largest 4:3 box of the window, drawn at the device's pixels (measured on
// the screenshot, not asked of the canvas), and a tap or click where the play button is drawn
// opens level select. One context per density and input; the sizes are gone through in it,
// so each size is also a live resize.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./support/harness.js");
const r = require("./support/round.js");
const png = require("./support/png.js");

const stage = h.useBrowserAndSite();

const SIZES = [[390, 844], [844, 390], [1024, 768], [1366, 1024], [1920, 1080]];
const DENSITIES = [1, 2, 3];
const INPUTS = ["touch", "mouse"];
// The play button's centre in design units (origin top-left).
const PLAY = [846, 768 - 130];

// Where the picture must be, in device pixels: the largest 4:3 box, centred.
function expectedBox([width, height], dpr) {
  const pw = width * dpr, ph = height * dpr;
  const w = Math.min(pw, (ph * 4) / 3), hh = Math.min(ph, (pw * 3) / 4);
  return { x: (pw - w) / 2, y: (ph - hh) / 2, width: w, height: hh };
}

for (const dpr of DENSITIES) {
  for (const input of INPUTS) {
    test(`density ${dpr}, ${input}: every size fills its box and the play button answers`, async () => {
      const context = await h.newContext(stage.browser, {
        viewport: { width: SIZES[0][0], height: SIZES[0][1] }, deviceScaleFactor: dpr,
        hasTouch: input === "touch", isMobile: input === "touch",
      });
      const page = await context.newPage();
      await h.openGame(page, stage.server.url());
      for (const size of SIZES) {
        const what = `${size[0]}x${size[1]} at ${dpr}, ${input}`;
        await page.setViewportSize({ width: size[0], height: size[1] });
        await r.screenIs(page, (s) => s.screen === "MainMenu");
        const frames = (await h.probe(page, "screen")).frames;
        await h.waitForProbe(page, "screen", (s) => s.frames >= frames + 3);
        const shot = png.decode(await page.screenshot());
        assert.equal(shot.width, size[0] * dpr, what + ": the screenshot is not at device pixels");
        const drawn = png.drawnBounds(shot);
        const want = expectedBox(size, dpr);
        assert.ok(drawn, what + ": nothing drawn");
        for (const k of ["x", "y", "width", "height"])
          assert.ok(Math.abs(drawn[k] - want[k]) <= 3,
                    `${what}: drawn ${JSON.stringify(drawn)}, the box is ${JSON.stringify(want)}`);
        const at = [(drawn.x + (PLAY[0] * drawn.width) / 1024) / dpr,
                    (drawn.y + (PLAY[1] * drawn.height) / 768) / dpr];
        await r.tap(page, input, at);
        await r.screenIs(page, (s) => s.screen === "LevelSelect", 5000).catch(() => {
          throw new Error(`${what}: a ${input} at the drawn play button (${at}) did not open level select`);
        });
        // The page's own pieces stay off the picture where the game has buttons (level
        // select's "Parents" is in the top right corner).
        const chrome = await page.evaluate(() => {
          const box = (id) => {
            const e = document.getElementById(id);
            const style = getComputedStyle(e);
            if (e.hidden || style.display === "none" || Number(style.opacity) === 0) return null;
            const r = e.getBoundingClientRect();
            return { x: r.x, y: r.y, width: r.width, height: r.height };
          };
          return { canvas: box("canvas"), fullscreen: box("fullscreen"), turn: box("turn") };
        });
        const overlaps = (a, b) => a && b && a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5 &&
                                   a.y < b.y + b.height - 0.5 && b.y < a.y + a.height - 0.5;
        assert.ok(!overlaps(chrome.fullscreen, chrome.canvas), `${what}: the full-screen button is over the game`);
        assert.ok(!overlaps(chrome.turn, chrome.canvas), `${what}: the turn-me picture is over the game`);
        assert.equal(!!chrome.turn, size[1] > size[0] * 1.1, `${what}: the turn-me picture`);
        await page.keyboard.press("Escape");  // level select's back button
        await r.screenIs(page, (s) => s.screen === "MainMenu");
      }
      await context.close();
    });
  }
}

test("a density change on the same page (another screen, a zoom): drawn again at the new pixels", async () => {
  const context = await h.newContext(stage.browser, { viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  await h.openGame(page, stage.server.url());
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setDeviceMetricsOverride",
                 { width: 1024, height: 768, deviceScaleFactor: 2, mobile: false });
  await page.waitForFunction(() => document.getElementById("canvas").width === 2048, null, { timeout: 5000 });
  const frames = (await h.probe(page, "screen")).frames;
  await h.waitForProbe(page, "screen", (s) => s.frames >= frames + 3);
  const { data } = await cdp.send("Page.captureScreenshot", { format: "png" });
  const shot = png.decode(Buffer.from(data, "base64"));
  assert.equal(shot.width, 2048);
  assert.deepEqual(png.drawnBounds(shot), { x: 0, y: 0, width: 2048, height: 1536 });
  await r.tap(page, "mouse", [PLAY[0], PLAY[1]]);
  await r.screenIs(page, (s) => s.screen === "LevelSelect", 5000);
  await context.close();
});
