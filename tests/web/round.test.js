// SPDX-License-Identifier: GPL-3.0-or-later
// A whole round by mouse clicks; the stars reach IndexedDB before the results popup closes;
// a reload keeps the stars and the music setting, read back through the game.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./support/harness.js");
const r = require("./support/round.js");

const stage = h.useBrowserAndSite();

async function goToLevelSelect(page) {
  await r.screenIs(page, (s) => s.screen === "MainMenu");
  await r.tap(page, "mouse", [r.PLAY_BUTTON.x, r.PLAY_BUTTON.y]);
  await r.screenIs(page, (s) => s.screen === "LevelSelect");
  return h.probe(page, "stars");
}

test("a round by clicks: its stars show on level select and are stored before the results close", async () => {
  const context = await h.newContext(stage.browser);
  const page = await context.newPage();
  await h.openGame(page, stage.server.url());
  let storedWhileOpen = null;
  let stars = null;
  const round = await r.playRound(page, {
    level: 3,
    way: "shadows",
    onResults: async () => {
      await page.evaluate(() => window.Module.whenStored());
      storedWhileOpen = (await h.probe(page, "screen")).popup === "results";
      // A second page of the same site, taking over, reads IndexedDB as it is now, with the
      // popup still up in the first.
      const second = await context.newPage();
      await second.goto(stage.server.url());
      await second.waitForSelector("#elsewhere", { state: "visible" });
      await second.click("#elsewhere-play");
      await h.waitForPlaying(second);
      stars = await goToLevelSelect(second);
      storedWhileOpen = storedWhileOpen && r.starOf(stars, 3, 2) === 3;
      return "stop";
    },
  });
  assert.equal(round.results.wrongObjects, 0);
  assert.equal(r.starOf(stars, 3, 2), 3, "three stars for a round without a wrong tap");
  assert.equal(stars.filter((v) => v !== 0).length, 1, "stars only where the round was played");
  assert.equal(storedWhileOpen, true, "the stars were not in IndexedDB while the results showed");
  await context.close();
});

test("a reload keeps the stars and the music setting; the first star asks to keep storage", async () => {
  const context = await h.newContext(stage.browser);
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.persistAsked = 0;
    navigator.storage.persist = () => { ++window.persistAsked; return Promise.resolve(true); };
  });
  await h.openGame(page, stage.server.url());
  assert.equal(await page.evaluate(() => window.persistAsked), 0, "asked before any star");
  const fresh = await h.probe(page, "screen");
  assert.equal(fresh.soundPicture, "Sound off.png", "a first visit starts with the music off");
  assert.equal(await h.probe(page, "setting:SoundOn"), false);
  await r.tap(page, "mouse", [r.SOUND_BUTTON.x, r.SOUND_BUTTON.y]);
  await r.screenIs(page, (s) => s.soundPicture === "Sound on.png" && s.music);
  const round = await r.playRound(page, { level: 1, way: "pictures" });
  await page.evaluate(() => window.Module.whenStored());
  assert.equal(await page.evaluate(() => window.persistAsked), 1, "the first star did not ask once");

  await page.reload();
  await h.waitForPlaying(page);
  const title = await r.screenIs(page, (s) => s.screen === "MainMenu");
  assert.equal(title.soundPicture, "Sound on.png");
  assert.equal(title.music, true, "the title music plays again after the reload");
  assert.equal(await h.probe(page, "setting:SoundOn"), true);
  assert.deepEqual(await goToLevelSelect(page), round.stars);
  await context.close();
});
