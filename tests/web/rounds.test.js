// SPDX-License-Identifier: GPL-3.0-or-later
// Whole rounds by touch on a phone held sideways and on a tablet, tapping where things are
// drawn (the picture's place measured on a screenshot), and a tablet turned twice in the
// middle of a round: the picture is drawn again within a frame and taps still find objects.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./support/harness.js");
const r = require("./support/round.js");
const png = require("./support/png.js");

const stage = h.useBrowserAndSite();

// The drawn picture's box on the page (CSS px), from a screenshot taken after a few frames.
async function drawnBox(page, dpr) {
  const frames = (await h.probe(page, "screen")).frames;
  await h.waitForProbe(page, "screen", (s) => s.frames >= frames + 2);
  const shot = png.decode(await page.screenshot());
  const b = png.drawnBounds(shot);
  assert.ok(b, "nothing is drawn");
  return { x: b.x / dpr, y: b.y / dpr, width: b.width / dpr, height: b.height / dpr };
}

function mapper(box) {
  return ([x, y]) => [box.x + (x * box.width) / 1024, box.y + (y * box.height) / 768];
}

async function touchContext(size, dpr) {
  const context = await h.newContext(stage.browser, {
    viewport: { width: size[0], height: size[1] }, deviceScaleFactor: dpr, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  await h.openGame(page, stage.server.url());
  return { context, page };
}

for (const [size, dpr, level, way] of [[[844, 390], 3, 3, "shadows"], [[1366, 1024], 2, 9, "pictures"]]) {
  test(`a whole round by touch at ${size[0]}x${size[1]}, density ${dpr}`, async () => {
    const { context, page } = await touchContext(size, dpr);
    const box = await drawnBox(page, dpr);
    const round = await r.playRound(page, { input: "touch", level, way, toPage: mapper(box) });
    assert.equal(round.results.wrongObjects, 0, "a tap missed what it was aimed at");
    const column = { pictures: 1, shadows: 2, reading: 3 }[way];
    assert.equal(r.starOf(round.stars, level, column), 3, "the stars are not on level select");
    await context.close();
  });
}

test("turning the tablet in the middle of a round: drawn at once, and taps still find", async () => {
  const { context, page } = await touchContext([1024, 768], 2);
  const found = [];
  const findOne = async (box) => {
    const play = await h.probe(page, "screen");
    const name = Object.keys(play.targets).find((k) => k.startsWith("wanted"));
    await r.tap(page, "touch", mapper(box)(play.targets[name]));
    await r.screenIs(page, (s) => !s.targets[name], 5000);
    found.push(name);
  };
  await r.playRound(page, {
    input: "touch", level: 2, way: "pictures", toPage: mapper(await drawnBox(page, 2)),
    beforeFinding: async () => {
      for (const size of [[768, 1024], [1024, 768]]) {
        await page.setViewportSize({ width: size[0], height: size[1] });
        // The first screenshot after the turn has the new size drawn: no black canvas
        // until something changes.
        const shot = png.decode(await page.screenshot());
        const b = png.drawnBounds(shot);
        const width = Math.min(size[0], (size[1] * 4) / 3) * 2;
        assert.ok(b && Math.abs(b.width - width) <= 3, `after the turn to ${size}: drawn ${JSON.stringify(b)}`);
        await findOne(await drawnBox(page, 2));
      }
      throw Object.assign(new Error("found"), { found: true });
    },
  }).catch((e) => { if (!e.found) throw e; });
  assert.equal(found.length, 2);
  assert.equal((await h.probe(page, "screen")).wrongObjects, 0);
  await context.close();
});
