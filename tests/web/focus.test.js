// SPDX-License-Identifier: GPL-3.0-or-later
// Playing the page without a mouse: keys move and tap the focus as on the desktop, and
// ?scan=1 starts one-switch play, where the first Space already taps.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./support/harness.js");

const stage = h.useBrowserAndSite();

const onScreen = (name) => (s) => s.screen === name;

test("keys: the first shows the ring, Enter taps play, Escape goes back", async () => {
  const context = await h.newContext(stage.browser);
  const page = await context.newPage();
  await h.openGame(page, stage.server.url());
  await h.waitForProbe(page, "screen", (s) => s.frames >= 10);
  await page.keyboard.press("Enter");  // shows the ring on play, taps nothing
  await h.waitForProbe(page, "screen", (s) => s.ring);
  // Nothing else comes of that key: the title rests with the ring on it.
  assert.equal((await h.waitForRest(page)).screen, "MainMenu");
  await page.keyboard.press("Enter");
  await h.waitForProbe(page, "screen", onScreen("LevelSelect"));
  await page.keyboard.press("Escape");  // level select's back button
  await h.waitForProbe(page, "screen", onScreen("MainMenu"));
  // Tab stays in the game (the page does not take it): round the title's buttons and back.
  await page.keyboard.press("Tab");  // the sound button, after play
  await page.keyboard.press("Enter");  // switches the music: still the title
  const switched = await h.waitForProbe(page, "screen", (s) => s.soundPicture === "Sound on.png")
    .catch(() => null);
  assert.ok(switched, "Tab did not reach the game");
  assert.equal((await h.waitForRest(page)).screen, "MainMenu");
  await page.keyboard.press("Shift+Tab");  // play again
  await page.keyboard.press("Enter");
  await h.waitForProbe(page, "screen", onScreen("LevelSelect"));
  await context.close();
});

test("?scan=1: the switch taps where the ring already is", async () => {
  const context = await h.newContext(stage.browser);
  const page = await context.newPage();
  await h.openGame(page, stage.server.url() + "?scan=1&scan-interval=60000");
  await h.waitForProbe(page, "screen", (s) => s.frames >= 10);
  await page.keyboard.press("Space");
  await h.waitForProbe(page, "screen", onScreen("LevelSelect"));
  await context.close();
});
