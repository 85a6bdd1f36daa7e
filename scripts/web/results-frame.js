// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's mean director frame (quennet_frame_cost) on the results with balloons rising,
// in WebGL or (WebGL taken away) in software: shared by the figures and the frame-ratio scripts.
"use strict";

// h: tests/web/support/harness.js, r: tests/web/support/round.js (the caller's copies).
// settleMs: how long after the results appear the measure starts; seconds: how long it runs.
async function resultsFrame(h, r, browser, server, { webgl, width, height, dpr, settleMs = 0, seconds = 3 }) {
  const context = await h.newContext(browser, { viewport: { width, height }, deviceScaleFactor: dpr });
  const page = await context.newPage();
  if (!webgl) {
    await page.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, options) {
        return /webgl/.test(type) ? null : get.call(this, type, options);
      };
    });
  }
  await h.openGame(page, server.url());
  const renderer = await page.evaluate(() => document.body.dataset.renderer);
  const box = await page.locator("#canvas").boundingBox();
  const toPage = ([x, y]) => [box.x + (x * box.width) / 1024, box.y + (y * box.height) / 768];
  let cost = 0;
  await r.playRound(page, {
    toPage,
    onResults: async () => {
      // A measure over time: the frames drawn while the balloons rise.
      if (settleMs) await page.waitForTimeout(settleMs);
      await page.evaluate(() => window.Module._quennet_frame_cost(1));
      await page.waitForTimeout(seconds * 1000);
      cost = await page.evaluate(() => window.Module._quennet_frame_cost(1));
      return "stop";
    },
  });
  const canvas = await page.evaluate(() => [canvas.width, canvas.height]);
  await context.close();
  return { renderer, cost, canvas };
}

module.exports = { resultsFrame };
