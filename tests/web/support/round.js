// SPDX-License-Identifier: GPL-3.0-or-later
// One round played as a child would, by real mouse clicks or touchscreen taps on the page:
// title -> level select -> a level -> a way of playing -> the six wanted objects -> results ->
// level select. The title's play button is at its design position; the rest move (sliding
// rows, shuffled objects), so their places on the page come from the game's probe.
"use strict";
const h = require("./harness.js");

const PLAY_BUTTON = h.pagePoint(846, 130);
const SOUND_BUTTON = h.pagePoint(100, 710);

async function tap(page, input, at) {
  if (input === "touch") await page.touchscreen.tap(at[0], at[1]);
  else await page.mouse.click(at[0], at[1]);
}

// The game's screen once `test` holds, looked at again one frame later: a screen that has just
// come takes taps from its next frame on.
async function screenIs(page, test, timeout) {
  await h.waitForProbe(page, "screen", test, timeout);
  await h.nextFrame(page);
  return h.waitForProbe(page, "screen", test, timeout);
}

// Level select once its rows have slid in (no action runs) and its level buttons take taps.
// The rows may still glide by fractions of a pixel for a while; a tap lands all the same.
async function levelSelectReady(page, level = 1) {
  return screenIs(page, (s) => s.screen === "LevelSelect" && !s.popup && !s.moving &&
                               s.targets["level" + level]);
}

// A screen shown: the frame that swaps it in draws it too, and it takes taps from the next.
async function screenShown(page, name) {
  return screenIs(page, (s) => s.screen === name);
}

// Resolves with what the game showed on the way: the results' probe and the level select's.
// `beforeFinding` runs once the play screen has settled, `onResults` while the results show.
async function playRound(page, options = {}) {
  const { input = "mouse", level = 1, way = "pictures", beforeFinding, onResults } = options;
  // Design points (origin top-left) to the page; as they are where the picture is 1024x768 at 0,0.
  const onPage = options.toPage || ((at) => at);
  const press = (at) => tap(page, input, onPage(at));
  await screenIs(page, (s) => s.screen === "MainMenu");
  await press([PLAY_BUTTON.x, PLAY_BUTTON.y]);

  const levels = await levelSelectReady(page, level);
  await press(levels.targets["level" + level]);

  const chooser = await screenIs(page, (s) => s.popup === "chooser" && s.targets[way]);
  await press(chooser.targets[way]);

  await screenShown(page, "Level" + level);
  if (beforeFinding) await beforeFinding();
  const wanted = (s) => Object.keys(s.targets).filter((k) => k.startsWith("wanted"));
  for (let found = 0; found < 6; ++found) {
    const play = await screenIs(page, (s) => wanted(s).length > 0 || s.popup);
    if (play.popup) break;
    const [name] = wanted(play);
    await press(play.targets[name]);
    await screenIs(page, (s) => !s.targets[name], 5000);
  }
  // The game's clock runs behind the wall's on a slow machine (each frame counts at most a
  // quarter of a second): the waits for the results and their 8 s are generous.
  const results = await screenIs(page, (s) => s.popup === "results", 60000);
  // `onResults` may end the round there (another tab took over): it returns "stop".
  if (onResults && (await onResults(results)) === "stop") return { results };
  const after = await screenIs(page, (s) => s.screen === "LevelSelect" && !s.popup, 60000);
  return { results, levelSelect: after, stars: await h.probe(page, "stars") };
}

// Stars of (level, way 1..3) in the probe's list of 36.
function starOf(stars, level, way) {
  return stars[(level - 1) * 3 + (way - 1)];
}

module.exports = {
  playRound, tap, screenIs, levelSelectReady, screenShown, starOf, PLAY_BUTTON, SOUND_BUTTON,
};
