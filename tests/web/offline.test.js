// SPDX-License-Identifier: GPL-3.0-or-later
// Offline: after the first visit the service worker has the game; with the web server
// stopped (which a browser's offline switch would not prove for the worker's own fetches) the
// page still starts and plays. Each build's worker has a cache of its own and drops the old.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const h = require("./support/harness.js");
const r = require("./support/round.js");
const u = require("./support/update.js");

let browser;
before(async () => {
  browser = await h.launchBrowser();
});
after(async () => {
  await browser?.close();
});

async function cacheNames(page) {
  return page.evaluate(() => caches.keys());
}

async function waitForWorker(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null ||
                                   navigator.serviceWorker.ready, null, { timeout: 15000 });
}

test("with the server stopped, the game starts from the service worker and plays", async () => {
  const server = await h.startSite();
  const context = await h.newContext(browser);
  const page = await context.newPage();
  await h.openGame(page, server.url());
  await waitForWorker(page);
  const version = fs.readFileSync(path.join(h.SITE, "version.txt"), "utf8").trim();
  assert.deepEqual(await cacheNames(page), ["quennet-" + version]);
  // The levels' packages come in the background after the title, through the worker.
  await u.waitForCachedPackages(page, h.SITE);

  await server.stop();
  await assert.rejects(fetch(server.url()), "the server is still up");
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  await page.reload();
  await h.waitForPlaying(page);
  await r.screenIs(page, (s) => s.screen === "MainMenu");
  await r.tap(page, "mouse", [r.PLAY_BUTTON.x, r.PLAY_BUTTON.y]);
  const levels = await r.levelSelectReady(page, 2);
  await r.tap(page, "mouse", levels.targets.level2);
  await r.screenIs(page, (s) => s.popup === "chooser");
  assert.deepEqual(log.filter((l) => /Failed to load|ERR_/.test(l)), []);
  await context.close();
});

test("the worker drops the caches of earlier builds and keeps its own files", async () => {
  const server = await h.startSite();
  const context = await h.newContext(browser);
  const page = await context.newPage();
  // Before the first start of this build: an earlier build's cache and somebody else's.
  await page.goto(server.url() + "version.txt");
  await page.evaluate(async () => {
    await (await caches.open("quennet-0123456789abcdef")).put("page.css", new Response("old"));
    await caches.open("another-app");
  });
  await h.openGame(page, server.url());
  await waitForWorker(page);
  const version = fs.readFileSync(path.join(h.SITE, "version.txt"), "utf8").trim();
  // The worker drops old caches while it activates: once it is activated they are gone.
  await page.evaluate(() => navigator.serviceWorker.ready.then((registration) => {
    const worker = registration.active;
    return worker.state === "activated" || new Promise((done) => worker.addEventListener(
      "statechange", () => worker.state === "activated" && done(true)));
  }));
  const names = await cacheNames(page);
  assert.deepEqual(names.sort(), ["another-app", "quennet-" + version]);
  const cached = await page.evaluate(async (name) => {
    const cache = await caches.open(name);
    return (await cache.keys()).map((r) => new URL(r.url).pathname).sort();
  }, "quennet-" + version);
  for (const file of ["/", "/index.html", "/page.js", "/quennet.js", "/quennet.wasm", "/quennet.data",
                      "/manifest.webmanifest", "/icon-512.png", "/icon-maskable-512.png", "/packages.json"])
    assert.ok(cached.includes(file), `${file} is not kept for offline play`);
  await context.close();
  await server.stop();
});

test("each build names its cache after its files", () => {
  const root = path.resolve(__dirname, "../..");
  const stamp = (dir) => {
    execFileSync("node", [path.join(root, "scripts/web/stamp-site.js"), dir,
                          path.join(root, "hosts/web/service-worker.js")]);
    return fs.readFileSync(path.join(dir, "version.txt"), "utf8").trim();
  };
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quennet-web-site-"));
  try {
    fs.writeFileSync(path.join(dir, "index.html"), "<p>a</p>");
    fs.writeFileSync(path.join(dir, "quennet.js"), "1");
    const first = stamp(dir);
    assert.equal(stamp(dir), first, "the same files, the same name");
    fs.writeFileSync(path.join(dir, "quennet.js"), "2");
    const second = stamp(dir);
    assert.notEqual(second, first, "a changed file, a new name");
    const worker = fs.readFileSync(path.join(dir, "sw.js"), "utf8");
    assert.match(worker, new RegExp(`"quennet-${second}"`));
    assert.match(worker, /\["\.\/","quennet\.js","index\.html"\]/);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("the loader's random package id is replaced: the same sources give the same files", () => {
  const root = path.resolve(__dirname, "../..");
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quennet-web-site-"));
  const build = (uuid, data) => {
    fs.writeFileSync(path.join(dir, "quennet.js"), `x({"files":[1],"package_uuid":"${uuid}"});`);
    fs.writeFileSync(path.join(dir, "quennet.data"), data);
    execFileSync("node", [path.join(root, "scripts/web/stamp-site.js"), dir,
                          path.join(root, "hosts/web/service-worker.js")]);
    return { loader: fs.readFileSync(path.join(dir, "quennet.js"), "utf8"),
             version: fs.readFileSync(path.join(dir, "version.txt"), "utf8") };
  };
  try {
    const a = build("ad44891b-6a6a-4dd7-aac6-0624bc0f5534", "pictures");
    const b = build("0b6e3c1a-1f2e-4c3d-9a8b-7c6d5e4f3a2b", "pictures");
    assert.equal(b.loader, a.loader, "two links of the same sources differ");
    assert.equal(b.version, a.version, "two links of the same sources have two cache names");
    assert.doesNotMatch(a.loader, /ad44891b/);
    // An asset changed in place: a new cache name, but the loader stays as it was.
    const c = build("5f0e1d2c-3b4a-4958-8776-a5b4c3d2e1f0", "Pictures");
    assert.equal(c.loader, a.loader, "the loader changed with an asset");
    assert.notEqual(c.version, a.version);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
