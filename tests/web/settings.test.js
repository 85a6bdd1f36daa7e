// SPDX-License-Identifier: GPL-3.0-or-later
// The grown-ups' settings in the browser: the title's Grown-ups button opens the page's gate
// (also where the browser cannot share), its right answer opens the settings screen, a step
// there is kept with the rest of the page's data and used after a reload. With the gate open
// no key reaches the game; Escape closes it.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./support/harness.js");
const r = require("./support/round.js");

const stage = h.useBrowserAndSite();

const GROWN_UPS = h.pagePoint(340, 722);
const SCAN_PLUS = h.pagePoint(890, 530);  // the second row's "+" (under the language): switch scanning
const DONE = h.pagePoint(512, 80);
const WORDS = ["", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"];

async function answerGate(page) {
  const asked = await page.evaluate(() => document.getElementById("gate").dataset.asked);
  const [left, right] = asked.split(" times ").map((w) => WORDS.indexOf(w));
  for (const digit of String(left * right)) await page.click(`#gate [data-key="${digit}"]`);
}

test("Grown-ups: through the gate to the settings, kept after a reload", async () => {
  const context = await h.newContext(stage.browser);
  const page = await context.newPage();
  await page.addInitScript(() => { delete Navigator.prototype.share; });
  await h.openGame(page, stage.server.url());
  await r.screenIs(page, (s) => s.screen === "MainMenu" && !s.scanning);

  // Keys never open the gate: Tab and Enter round the title (not on play).
  await page.keyboard.press("Tab");
  await page.keyboard.press("Tab");
  await page.keyboard.press("Enter");
  assert.equal(await page.isVisible("#gate"), false, "a key opened the gate");

  const before = (await h.probe(page, "screen")).soundPicture;
  await page.mouse.click(GROWN_UPS.x, GROWN_UPS.y);
  await page.waitForSelector("#gate", { state: "visible" });
  // Keys go nowhere behind it (Enter there would switch the music); Escape closes it.
  await page.keyboard.press("Enter");
  // The game would have taken the key in its next frame: once the title rests it did not.
  assert.equal((await h.waitForRest(page)).soundPicture, before, "a key reached the game");
  await page.keyboard.press("Escape");
  await page.waitForSelector("#gate", { state: "hidden" });

  await page.mouse.click(GROWN_UPS.x, GROWN_UPS.y);
  await page.waitForSelector("#gate", { state: "visible" });
  await answerGate(page);
  await page.waitForSelector("#gate", { state: "hidden" });
  await r.screenIs(page, (s) => s.screen === "Settings");
  await page.mouse.click(SCAN_PLUS.x, SCAN_PLUS.y);
  await h.waitForRest(page);  // the new value drawn
  await page.mouse.click(DONE.x, DONE.y);
  await r.screenIs(page, (s) => s.screen === "MainMenu" && s.scanning);
  await page.evaluate(() => window.Module.whenStored());

  await page.reload();
  await h.waitForPlaying(page);
  await r.screenIs(page, (s) => s.screen === "MainMenu" && s.scanning);
  await context.close();
});
