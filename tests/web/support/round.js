// SPDX-License-Identifier: GPL-3.0-or-later
// One round played as a child would, by real mouse clicks or touchscreen taps on the page:
// title -> level select -> a level -> a way of playing -> the six wanted objects -> results ->
// level select. The title's play button is at its design position; the rest move (sliding
// rows, shuffled objects), so their places on the page come from the game's probe.
"use strict";
const h = require("./harness.js");

const PLAY_BUTTON = h.pagePoint(846, 130);
const SOUND_BUTTON = h.pagePoint(100, 710);
// Entrances (sliding rows, the popup's boxes) are over before taps count.
const SETTLE_MS = 2000;

async function tap(page, input, at) {
  if (input === "touch") await page.touchscreen.tap(at[0], at[1]);
  else await page.mouse.click(at[0], at[1]);
}

async function screenIs(page, test, timeout) {
  return h.waitForProbe(page, "screen", test, timeout);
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

  await screenIs(page, (s) => s.screen === "LevelSelect");
  await page.waitForTimeout(SETTLE_MS);
  const levels = await screenIs(page, (s) => s.targets["level" + level]);
  await press(levels.targets["level" + level]);

  await screenIs(page, (s) => s.popup === "chooser");
  await page.waitForTimeout(SETTLE_MS);
  const chooser = await screenIs(page, (s) => s.targets[way]);
  await press(chooser.targets[way]);

  await screenIs(page, (s) => s.screen === "Level" + level);
  await page.waitForTimeout(1000);
  if (beforeFinding) await beforeFinding();
  const wanted = (s) => Object.keys(s.targets).filter((k) => k.startsWith("wanted"));
  for (let found = 0; found < 6; ++found) {
    const play = await screenIs(page, (s) => wanted(s).length > 0 || s.popup);
    if (play.popup) break;
    const [name] = wanted(play);
    await press(play.targets[name]);
    await screenIs(page, (s) => !s.targets[name], 5000);
    await page.waitForTimeout(300);
  }
  const results = await screenIs(page, (s) => s.popup === "results", 15000);
  // `onResults` may end the round there (another tab took over): it returns "stop".
  if (onResults && (await onResults(results)) === "stop") return { results };
  const after = await screenIs(page, (s) => s.screen === "LevelSelect" && !s.popup, 20000);
  return { results, levelSelect: after, stars: await h.probe(page, "stars") };
}

// Stars of (level, way 1..3) in the probe's list of 36.
function starOf(stars, level, way) {
  return stars[(level - 1) * 3 + (way - 1)];
}

module.exports = { playRound, tap, screenIs, starOf, PLAY_BUTTON, SOUND_BUTTON, SETTLE_MS };
