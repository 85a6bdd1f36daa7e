// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input: a damaged "Data.db" in IndexedDB is set aside as on the desktop (kept under a
// new name, one log line) and the game plays on with fresh progress. Without IndexedDB at
// all (private windows) the game plays with its progress in memory.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./support/harness.js");
const r = require("./support/round.js");

const stage = h.useBrowserAndSite();

// The writable directory's files as IDBFS keeps them (database "/data", store "FILE_DATA").
function idbfs(page, action, name, bytes) {
  return page.evaluate(([action, name, bytes]) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction("FILE_DATA", action === "put" ? "readwrite" : "readonly");
      const store = tx.objectStore("FILE_DATA");
      let result = null;
      if (action === "list") {
        const keys = store.getAllKeys();
        keys.onsuccess = () => { result = keys.result; };
      } else if (action === "head") {
        const record = store.get("/data/" + name);
        record.onsuccess = () => {
          result = record.result ? Array.from(record.result.contents.slice(0, 16)) : null;
        };
      } else {
        store.put({ timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(bytes) },
                  "/data/" + name);
      }
      tx.oncomplete = () => { db.close(); resolve(result); };
      tx.onerror = () => reject(tx.error);
    };
  }), [action, name, bytes]);
}

test("a damaged Data.db in IndexedDB is set aside and the game plays", async () => {
  const context = await h.newContext(stage.browser);
  let page = await context.newPage();
  await h.openGame(page, stage.server.url());
  await page.evaluate(() => window.Module.whenStored());
  assert.ok((await idbfs(page, "list")).includes("/data/Data.db"));

  // Not a database: a header that is almost SQLite's, then noise. Written from another page
  // once the game's page is closed, so no write-back of the game's can land after it.
  await page.close();
  page = await context.newPage();
  await page.goto(stage.server.url() + "version.txt");
  const header = Array.from(Buffer.from("SQLite format 2\0"));
  const noise = Array.from({ length: 8192 }, (_, i) => (i * 7919 + 13) % 251);
  // The closed page's last write-back may still be on its way (seen up to a second after the
  // close, even after Module.stopAndStore): put again until it stays. The pauses are a check
  // that something does NOT happen (no later write replaces the damage), so they stay.
  const pause = (ms) => new Promise((done) => setTimeout(done, ms));
  const damaged = async () =>
    JSON.stringify(await idbfs(page, "head", "Data.db")) === JSON.stringify(header);
  for (let i = 0; i < 10; ++i) {
    await idbfs(page, "put", "Data.db", header.concat(noise));
    await pause(500);
    if ((await damaged()) && (await pause(500), await damaged())) break;
  }
  assert.ok(await damaged(), "the damaged file did not stay in IndexedDB");

  const log = await h.openGame(page, stage.server.url());
  assert.ok(log.some((l) => /^Data\.db is damaged \(code \d+\); set aside as .*Data\.db\.damaged-\d+/.test(l)),
            "no line about the damaged file: " + log.join(" | "));
  await r.screenIs(page, (s) => s.screen === "MainMenu");
  await r.tap(page, "mouse", [r.PLAY_BUTTON.x, r.PLAY_BUTTON.y]);
  await r.screenIs(page, (s) => s.screen === "LevelSelect");
  assert.deepEqual(await h.probe(page, "stars"), new Array(36).fill(0));
  // And a round still stores its stars in the new database.
  await page.reload();
  await h.waitForPlaying(page);
  const round = await r.playRound(page, { level: 2, way: "pictures" });
  assert.equal(r.starOf(round.stars, 2, 1), 3);
  await page.evaluate(() => window.Module.whenStored());
  const files = await idbfs(page, "list");
  assert.ok(files.some((f) => /^\/data\/Data\.db\.damaged-\d+$/.test(f)), "the damaged copy is gone: " + files);
  assert.ok(files.includes("/data/Data.db"));
  await context.close();
});

test("without IndexedDB the game plays and says so once", async () => {
  const context = await h.newContext(stage.browser);
  const page = await context.newPage();
  await page.addInitScript(() => { delete window.indexedDB; });
  const log = await h.openGame(page, stage.server.url());
  assert.equal(await page.evaluate(() => window.Module.isPersistent()), false);
  await r.screenIs(page, (s) => s.screen === "MainMenu");
  await r.tap(page, "mouse", [r.SOUND_BUTTON.x, r.SOUND_BUTTON.y]);
  await r.screenIs(page, (s) => s.soundPicture === "Sound on.png");
  assert.equal(await h.probe(page, "setting:SoundOn"), true, "the setting is kept in memory");
  await r.tap(page, "mouse", [r.PLAY_BUTTON.x, r.PLAY_BUTTON.y]);
  await r.screenIs(page, (s) => s.screen === "LevelSelect");
  await page.evaluate(() => window.Module.whenStored());
  assert.equal(log.filter((l) => /IndexedDB/.test(l)).length, 1, log.join(" | "));
  assert.equal(await page.isVisible("#notice"), true, "the grown-up is not told");
  assert.match(await page.textContent("#notice"), /cannot be saved/);
  await context.close();
});

test("an IndexedDB that never answers: the game starts without saving, and says so", async () => {
  const context = await h.newContext(stage.browser);
  const page = await context.newPage();
  await page.addInitScript(() => {
    const open = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function (name, version) {
      return name === "/data" ? {} : open.call(this, name, version);  // a request that never answers
    };
  });
  const log = await h.openGame(page, stage.server.url());
  assert.equal(await page.evaluate(() => window.Module.isPersistent()), false);
  assert.ok(log.some((l) => /IndexedDB did not answer/.test(l)), log.join(" | "));
  assert.equal(await page.isVisible("#notice"), true, "the grown-up is not told");
  await r.tap(page, "mouse", [r.PLAY_BUTTON.x, r.PLAY_BUTTON.y]);
  await r.screenIs(page, (s) => s.screen === "LevelSelect");
  await context.close();
});
