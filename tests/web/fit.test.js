// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas keeps the game's 1024x768 and is scaled to fit the window with its shape kept
// (bars on the free sides); clicks land through that scale, and a resize or a turn of the
// tablet re-fits the picture while the running screen goes on.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./support/harness.js");
const r = require("./support/round.js");

const stage = h.useBrowserAndSite();

// A point in the game's design coordinates (origin top-left here) to the page.
async function onCanvas(page, [x, y]) {
  const box = await page.locator("#canvas").boundingBox();
  return [box.x + (x * box.width) / 1024, box.y + (y * box.height) / 768];
}

test("a wide window and then a tall one: letterboxed, and taps still land", async () => {
  const context = await h.newContext(stage.browser, { viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  await h.openGame(page, stage.server.url());
  let box = await page.locator("#canvas").boundingBox();
  assert.deepEqual([box.x, box.y, box.width, box.height], [160, 0, 960, 720]);
  await r.tap(page, "mouse", await onCanvas(page, [r.PLAY_BUTTON.x, r.PLAY_BUTTON.y]));
  await r.screenIs(page, (s) => s.screen === "LevelSelect");

  await page.setViewportSize({ width: 600, height: 800 });
  box = await page.locator("#canvas").boundingBox();
  assert.deepEqual([box.x, box.y, box.width, box.height], [0, 175, 600, 450]);
  const after = await r.levelSelectReady(page);
  assert.equal(after.screen, "LevelSelect", "the resize changed the screen");
  await r.tap(page, "mouse", await onCanvas(page, after.targets.level1));
  await r.screenIs(page, (s) => s.popup === "chooser");
  await context.close();
});
