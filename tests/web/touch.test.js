// SPDX-License-Identifier: GPL-3.0-or-later
// Touch input: a whole round by touchscreen taps plays as well as the mouse, and one tap
// counts once (no second, synthesized mouse click behind it).
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./support/harness.js");
const r = require("./support/round.js");

const stage = h.useBrowserAndSite();

// A place in the scene at least `clear` pixels from every object's centre.
function emptySpot(targets, clear = 130) {
  const objects = Object.entries(targets).filter(([k]) => k.startsWith("object")).map(([, v]) => v);
  for (let y = 200; y <= 520; y += 40)
    for (let x = 160; x <= 860; x += 40)
      if (objects.every(([ox, oy]) => Math.hypot(ox - x, oy - y) >= clear)) return [x, y];
  return null;
}

test("a round by touch taps, where one tap is one tap", async () => {
  const context = await h.newContext(stage.browser, { hasTouch: true });
  const page = await context.newPage();
  await h.openGame(page, stage.server.url());

  // A toggle shows a doubled tap at once: twice would switch the music back off.
  await r.tap(page, "touch", [r.SOUND_BUTTON.x, r.SOUND_BUTTON.y]);
  await r.screenIs(page, (s) => s.soundPicture === "Sound on.png");
  // A click behind the tap would come in the frames right after it: once the title rests
  // there was none.
  await h.waitForRest(page);
  assert.equal(await h.probe(page, "setting:SoundOn"), true, "one tap did not switch once");

  let wrongAfterOneTap = null;
  const round = await r.playRound(page, {
    input: "touch",
    level: 7,
    way: "reading",
    beforeFinding: async () => {
      const play = await h.probe(page, "screen");
      const spot = emptySpot(play.targets);
      assert.ok(spot, "no empty place in the scene");
      await r.tap(page, "touch", spot);
      await r.screenIs(page, (s) => s.wrongObjects > 0);
      wrongAfterOneTap = (await h.waitForRest(page)).wrongObjects;
    },
  });
  assert.equal(wrongAfterOneTap, 1, "one tap on an empty place counts one wrong tap");
  assert.equal(round.results.wrongObjects, 1, "the six objects were found without stray taps");
  assert.ok(r.starOf(round.stars, 7, 3) >= 1);
  await context.close();
});
