// SPDX-License-Identifier: GPL-3.0-or-later
// Words on a dense screen are drawn at its pixels, not scaled up from the font size: after a
// change to density 3 on the same page, the edges in the title's "Grown-ups" button are as
// steep in screen pixels as at density 1, while those of the picture behind it, drawn from its
// 1024x768 file, are scaled (three times as wide, a third as steep).
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./support/harness.js");
const png = require("./support/png.js");

const stage = h.useBrowserAndSite();

// Design boxes (origin top-left): inside the "Grown-ups" button, and a piece of the title's
// picture with detail and no words (the duck, the cat, flowers).
const WORDS = { x: 262, y: 28, width: 156, height: 38 };
const PICTURE = { x: 300, y: 570, width: 240, height: 130 };

// Sum of squared steps between neighbouring pixels (grey), in a design box at `scale` pixels
// per design pixel, divided by the scale: the same at any scale when edges keep their width
// in pixels (each is `scale` times as long), 1/scale as much when they are scaled up too.
function steepness(shot, box, scale) {
  const grey = (x, y) => {
    const i = (y * shot.width + x) * 3;
    return (shot.rgb[i] * 3 + shot.rgb[i + 1] * 6 + shot.rgb[i + 2]) / 10;
  };
  let sum = 0;
  const x0 = Math.round(box.x * scale), y0 = Math.round(box.y * scale);
  const x1 = Math.round((box.x + box.width) * scale), y1 = Math.round((box.y + box.height) * scale);
  for (let y = y0; y < y1 - 1; ++y)
    for (let x = x0; x < x1 - 1; ++x) {
      const here = grey(x, y);
      sum += (grey(x + 1, y) - here) ** 2 + (grey(x, y + 1) - here) ** 2;
    }
  return sum / scale;
}

async function shoot(page, cdp, scale) {
  await cdp.send("Emulation.setDeviceMetricsOverride",
                 { width: 1024, height: 768, deviceScaleFactor: scale, mobile: false });
  await page.waitForFunction((w) => document.getElementById("canvas").width === w, 1024 * scale,
                             { timeout: 5000 });
  const frames = (await h.probe(page, "screen")).frames;
  await h.waitForProbe(page, "screen", (s) => s.frames >= frames + 3);
  const { data } = await cdp.send("Page.captureScreenshot", { format: "png" });
  const shot = png.decode(Buffer.from(data, "base64"));
  assert.equal(shot.width, 1024 * scale);
  return shot;
}

test("at density 3 the title's words are drawn at the screen's pixels", async () => {
  const context = await h.newContext(stage.browser, { viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  await h.openGame(page, stage.server.url());
  const cdp = await context.newCDPSession(page);
  const one = await shoot(page, cdp, 1);
  const three = await shoot(page, cdp, 3);
  const words = steepness(three, WORDS, 3) / steepness(one, WORDS, 1);
  const picture = steepness(three, PICTURE, 3) / steepness(one, PICTURE, 1);
  assert.ok(words > 0.75, `words: ${words.toFixed(2)} times as steep (picture: ${picture.toFixed(2)})`);
  assert.ok(picture < 0.5, `the picture is only scaled: ${picture.toFixed(2)}`);
  // Back at density 1 the words are drawn as they were.
  const again = await shoot(page, cdp, 1);
  assert.ok(Math.abs(steepness(again, WORDS, 1) / steepness(one, WORDS, 1) - 1) < 0.02);
  await context.close();
});
