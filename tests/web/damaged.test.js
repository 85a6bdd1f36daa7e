// Bad input: a damaged "Data.db" in IndexedDB is set aside as on the desktop (kept under a
// new name, one log line) and the game plays on with fresh progress. Without IndexedDB at
// all (private windows) the game plays with its progress in memory.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./support/harness.js");
const r = require("./support/round.js");

let browser;
let server;
before(async () => {
  browser = await h.launchBrowser();
  server = await h.startSite();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

// The writable directory's files as IDBFS keeps them (database "/data", store "FILE_DATA").
function idbfs(page, action, name, bytes) {
  return page.evaluate(([action, name, bytes]) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction("FILE_DATA", action === "list" ? "readonly" : "readwrite");
      const store = tx.objectStore("FILE_DATA");
      let result = null;
      if (action === "list") {
        const keys = store.getAllKeys();
        keys.onsuccess = () => { result = keys.result; };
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
  const context = await h.newContext(browser);
  let page = await context.newPage();
  await h.openGame(page, server.url());
  await page.evaluate(() => window.Module.whenStored());
  assert.ok((await idbfs(page, "list")).includes("/data/Data.db"));

  // Not a database: a header that is almost SQLite's, then noise. Written from another page
  // once the game's page is closed, so no write-back of the game's can land after it.
  await page.close();
  page = await context.newPage();
  await page.goto(server.url() + "version.txt");
  const header = Array.from(Buffer.from("SQLite format 2\0"));
  const noise = Array.from({ length: 8192 }, (_, i) => (i * 7919 + 13) % 251);
  await idbfs(page, "put", "Data.db", header.concat(noise));

  const log = await h.openGame(page, server.url());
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
  const context = await h.newContext(browser);
  const page = await context.newPage();
  await page.addInitScript(() => { delete window.indexedDB; });
  const log = await h.openGame(page, server.url());
  assert.equal(await page.evaluate(() => window.Module.isPersistent()), false);
  await r.screenIs(page, (s) => s.screen === "MainMenu");
  await r.tap(page, "mouse", [r.SOUND_BUTTON.x, r.SOUND_BUTTON.y]);
  await r.screenIs(page, (s) => s.soundPicture === "Sound on.png");
  assert.equal(await h.probe(page, "setting:SoundOn"), true, "the setting is kept in memory");
  await r.tap(page, "mouse", [r.PLAY_BUTTON.x, r.PLAY_BUTTON.y]);
  await r.screenIs(page, (s) => s.screen === "LevelSelect");
  await page.evaluate(() => window.Module.whenStored());
  assert.equal(log.filter((l) => /IndexedDB/.test(l)).length, 1, log.join(" | "));
  await context.close();
});
