// SPDX-License-Identifier: GPL-3.0-or-later
// Two tabs of one browser profile: one plays, the other says so and offers to take over, so
// a tab opened later can never undo a star or a setting. And should two ever write anyway
// (a browser without Web Locks), the later write-back keeps the other's stars, and the
// settings it did not change itself.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./support/harness.js");
const r = require("./support/round.js");

const stage = h.useBrowserAndSite();

async function levelSelectStars(page) {
  await r.screenIs(page, (s) => s.screen === "MainMenu");
  await r.tap(page, "mouse", [r.PLAY_BUTTON.x, r.PLAY_BUTTON.y]);
  await r.screenIs(page, (s) => s.screen === "LevelSelect");
  return h.probe(page, "stars");
}

// A round up to its results, once its stars are stored (the results' closing is not waited for).
async function earnStar(page, level, way) {
  await r.playRound(page, {
    level, way,
    onResults: async () => { await page.evaluate(() => window.Module.whenStored()); return "stop"; },
  });
}

async function hide(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
}

// Two tabs of a browser without Web Locks, both playing; B loaded once A had stored.
async function twoTabsWithoutLocks() {
  const context = await h.newContext(stage.browser);
  await context.addInitScript(() => { delete Navigator.prototype.locks; });
  const a = await context.newPage();
  await h.openGame(a, stage.server.url());
  await a.evaluate(() => window.Module.whenStored());
  const b = await context.newPage();
  await h.openGame(b, stage.server.url());
  return { context, a, b };
}

// B stores, is hidden (its write-back), stores again; then both tabs close.
async function hideAndCloseBoth(b, a) {
  await b.evaluate(() => window.Module.whenStored());
  await hide(b);
  await b.evaluate(() => window.Module.whenStored());
  await a.close();
  await b.close();
}

test("a second tab shows 'open in another tab' and cannot undo the first's star or setting", async () => {
  const context = await h.newContext(stage.browser);
  const a = await context.newPage();
  await h.openGame(a, stage.server.url());
  await r.tap(a, "mouse", [r.SOUND_BUTTON.x, r.SOUND_BUTTON.y]);
  await r.screenIs(a, (s) => s.soundPicture === "Sound on.png");
  await earnStar(a, 7, "pictures");

  const b = await context.newPage();
  await b.goto(stage.server.url());
  await b.waitForSelector("#elsewhere", { state: "visible" });
  assert.equal(await b.evaluate(() => typeof window.Module), "undefined", "the second tab loaded the game");
  // The music switch and a level, where they would be: the screen is in the way.
  await b.mouse.click(r.SOUND_BUTTON.x, r.SOUND_BUTTON.y);
  await b.mouse.click(r.PLAY_BUTTON.x, r.PLAY_BUTTON.y);
  await hide(b);
  await b.close();
  await a.close();

  const c = await context.newPage();
  await h.openGame(c, stage.server.url());
  assert.equal(await h.probe(c, "setting:SoundOn"), true, "A's setting is lost");
  assert.equal(r.starOf(await levelSelectStars(c), 7, 1), 3, "A's star is lost");
  await context.close();
});

test("a playing tab too busy to answer at once still keeps the second tab out, which starts once it has gone", async () => {
  const context = await h.newContext(stage.browser);
  const a = await context.newPage();
  // A's answer to "anyone playing?" comes late, as from a tab busy drawing on a slow machine.
  await a.addInitScript(() => {
    const post = BroadcastChannel.prototype.postMessage;
    BroadcastChannel.prototype.postMessage = function (message) {
      if (message !== "playing") return post.call(this, message);
      setTimeout(() => post.call(this, message), 1500);  // the slow tab (a fixture, not a wait)
    };
  });
  await h.openGame(a, stage.server.url());
  const b = await context.newPage();
  await b.goto(stage.server.url());
  await b.waitForSelector("#elsewhere", { state: "visible" });
  assert.equal(await b.evaluate(() => typeof window.Module), "undefined", "the second tab loaded the game");
  await a.close();
  await h.waitForPlaying(b);  // it had asked for the lock: A gone, it plays
  assert.equal(await b.isVisible("#elsewhere"), false);
  await context.close();
});

test("'play here' takes over: the first tab stops after storing, the second has its star", async () => {
  const context = await h.newContext(stage.browser);
  const a = await context.newPage();
  await h.openGame(a, stage.server.url());
  await earnStar(a, 2, "shadows");
  const b = await context.newPage();
  await b.goto(stage.server.url());
  await b.click("#elsewhere-play");
  await h.waitForPlaying(b);
  await a.waitForSelector("#elsewhere", { state: "visible" });
  assert.equal(r.starOf(await levelSelectStars(b), 2, 2), 3);
  // Something that must NOT happen: while the second tab runs thirty frames, the first runs none.
  const framesA = (await h.probe(a, "screen")).frames;
  const framesB = (await h.probe(b, "screen")).frames;
  await h.waitForProbe(b, "screen", (s) => s.frames >= framesB + 30);
  assert.equal((await h.probe(a, "screen")).frames, framesA, "the first tab still runs");
  await context.close();
});

test("without Web Locks two tabs may both play; the later write-back keeps the other's stars", async () => {
  const { context, a, b } = await twoTabsWithoutLocks();  // B loaded before A's star
  await a.bringToFront();  // a tab behind runs slower
  await earnStar(a, 8, "reading");
  await b.bringToFront();
  await r.tap(b, "mouse", [r.SOUND_BUTTON.x, r.SOUND_BUTTON.y]);  // B writes its older copy back
  await r.screenIs(b, (s) => s.soundPicture === "Sound on.png");
  await hideAndCloseBoth(b, a);
  const c = await context.newPage();
  await h.openGame(c, stage.server.url());
  assert.equal(r.starOf(await levelSelectStars(c), 8, 3), 3, "B's write-back lost A's star");
  await context.close();
});

test("without Web Locks a later write-back keeps the other tab's setting, and its own", async () => {
  const { context, a, b } = await twoTabsWithoutLocks();  // B loaded before A's change
  await a.bringToFront();
  await r.tap(a, "mouse", [r.SOUND_BUTTON.x, r.SOUND_BUTTON.y]);
  await r.screenIs(a, (s) => s.soundPicture === "Sound on.png");
  await a.evaluate(() => window.Module.whenStored());

  // B, with its older copy, opens a level and switches the names there (A never did).
  await b.bringToFront();
  await r.tap(b, "mouse", [r.PLAY_BUTTON.x, r.PLAY_BUTTON.y]);
  const levels = await r.levelSelectReady(b);
  await r.tap(b, "mouse", levels.targets.level1);
  const chooser = await r.screenIs(b, (s) => s.popup === "chooser" && s.targets.pictures);
  await r.tap(b, "mouse", chooser.targets.pictures);
  await r.screenShown(b, "Level1");
  const names = await h.probe(b, "setting:LabelCheck");
  const abc = h.pagePoint(963, 102);
  await r.tap(b, "mouse", [abc.x, abc.y]);
  await h.waitForProbe(b, "setting:LabelCheck", (on) => on === !names);
  await hideAndCloseBoth(b, a);

  const c = await context.newPage();
  await h.openGame(c, stage.server.url());
  assert.equal(await h.probe(c, "setting:SoundOn"), true, "B's write-back undid A's music setting");
  assert.equal(await h.probe(c, "setting:LabelCheck"), !names, "B's own setting is lost");
  await context.close();
});
