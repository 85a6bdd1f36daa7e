// SPDX-License-Identifier: GPL-3.0-or-later
// The levels' files come in packages of their own (site/levels/, listed in packages.json):
// the title waits for none of them, a level waits for its own (and the shared "play" one),
// a package that cannot be had leaves the child on level select, where a tap tries again, and
// an update fetches only the packages that changed.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const h = require("./support/harness.js");
const r = require("./support/round.js");
const u = require("./support/update.js");
const { SiteServer } = require("../../scripts/web/server.js");

const stage = h.useBrowserAndSite();

const packageOf = (url) => {
  const m = /\/levels\/(play|level-\d+)-[0-9a-f]+\.data$/.exec(new URL(url).pathname);
  return m ? m[1] : null;
};

// A browser asked to save data fetches no package in the background: only what a tap needs.
async function savingData(page) {
  await page.addInitScript(() => {
    Object.defineProperty(navigator, "connection", { value: { saveData: true }, configurable: true });
  });
}

async function toLevelSelect(page) {
  await r.screenIs(page, (s) => s.screen === "MainMenu");
  await page.mouse.click(r.PLAY_BUTTON.x, r.PLAY_BUTTON.y);
  await r.levelSelectReady(page);
}

test("the title comes before any level package, and the packages follow in the background", async () => {
  const context = await h.newContext(stage.browser);
  const page = await context.newPage();
  await h.openGame(page, stage.server.url());
  const firstFrame = await page.evaluate(() => window.quennetFirstFrameAt);
  // Every package arrives by itself, none of them started before the title was drawn.
  await page.waitForFunction(() => [...Array(12).keys()].every((k) => window.Module.levelFilesHere(k + 1)),
    null, { timeout: 30000, polling: 200 });
  const fetched = await page.evaluate(() => performance.getEntriesByType("resource")
    .filter((e) => /\/levels\//.test(e.name)).map((e) => ({ name: e.name, start: e.startTime })));
  assert.equal(new Set(fetched.map((e) => packageOf(e.name))).size, 13, JSON.stringify(fetched));
  for (const e of fetched) assert.ok(e.start >= firstFrame, `${e.name} started before the title`);
  await context.close();
});

test("a level fetches only its own package when the child opens it, and the round ends with stars", async () => {
  const context = await h.newContext(stage.browser, { serviceWorkers: "block" });
  const page = await context.newPage();
  await savingData(page);
  const asked = [];
  page.on("request", (request) => {
    const name = packageOf(request.url());
    if (name) asked.push(name);
  });
  await h.openGame(page, stage.server.url());
  const round = await r.playRound(page, { level: 2 });
  assert.deepEqual([...asked].sort(), ["level-2", "play"]);
  assert.ok(r.starOf(round.stars, 2, 1) >= 1, `no star for level 2: ${round.stars}`);
  await context.close();
});

test("a level package that fails leaves the child on level select, and a second tap opens it", async () => {
  // No service worker: the page's own requests are the ones routed here.
  const context = await h.newContext(stage.browser, { serviceWorkers: "block" });
  const page = await context.newPage();
  await savingData(page);
  // The first answer for level 3 is held (the child sees the button pulse), then fails.
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  let answers = 0;
  await page.route(/\/levels\/level-3-[0-9a-f]+\.data$/, async (route) => {
    if (++answers > 1) return route.continue();
    await held;
    return route.abort("connectionreset");
  });
  const log = await h.openGame(page, stage.server.url());
  await toLevelSelect(page);
  const levels = await h.probe(page, "screen");
  await page.mouse.click(...levels.targets.level3);
  const waiting = await r.screenIs(page, (s) => s.waitingLevel === 3);
  // Not a frozen screen: frames go on while it waits.
  await r.screenIs(page, (s) => s.frames > waiting.frames + 10);
  release();
  const after = await r.screenIs(page, (s) => s.waitingLevel === 0);
  assert.equal(after.screen, "LevelSelect");
  assert.equal(after.popup, null);
  assert.equal(log.filter((l) => /level 3's files could not be loaded/.test(l)).length, 1, log.join("\n"));
  assert.equal(log.filter((l) => /pageerror|abort/i.test(l)).length, 0, log.join("\n"));

  await page.mouse.click(...after.targets.level3);
  await r.screenIs(page, (s) => s.popup === "chooser");
  assert.equal(answers, 2);
  await context.close();
});

test("an update after one picture changed downloads only that level's package", async () => {
  const dir = u.copySite(h.SITE);
  const server = new SiteServer(dir);
  await server.start();
  const context = await h.newContext(stage.browser);
  try {
    let page = await context.newPage();
    await h.openGame(page, server.url());
    await u.waitForCachedPackages(page, dir);

    const changed = u.changeOnePicture(dir, "level-4");
    server.requests = [];
    // The first visit after the update still runs the build it has (its worker's) while the new
    // worker takes over; the next one runs the new build and fetches the changed package.
    await page.reload();
    await h.waitForPlaying(page);
    await u.waitForCachedPackages(page, dir, 60000, false);
    await page.close();
    page = await context.newPage();
    await h.openGame(page, server.url());
    await u.waitForCachedPackages(page, dir);
    const packages = server.requests.filter((p) => p.includes("/levels/"));
    assert.deepEqual(packages, ["/" + changed.file]);
  } finally {
    await context.close();
    await server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
