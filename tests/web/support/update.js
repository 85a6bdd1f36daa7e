// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the built site in which one asset changes as a new build would change it: the
// level package holding it gets new contents and so a new name (scripts/web/pack-levels.js
// names each by its contents), packages.json lists that name, and the site is stamped again
// (a new cache name). Used by the update test and by scripts/web/figures.js.
"use strict";
const crypto = require("node:crypto");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const ROOT = path.resolve(__dirname, "../../..");

// The site without its language packages (not needed for an English visit).
function copySite(site) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quennet-web-update-"));
  fs.cpSync(site, dir, { recursive: true, filter: (from) => !/[/\\]lang([/\\]|$)/.test(path.relative(site, from)) });
  return dir;
}

// One byte of the first file of package `name` ("level-4") changes; returns the package's
// new file (relative to the site) and its size.
function changeOnePicture(dir, name) {
  const listingFile = path.join(dir, "packages.json");
  const listing = JSON.parse(fs.readFileSync(listingFile, "utf8"));
  const pack = listing.packages[name];
  const data = fs.readFileSync(path.join(dir, pack.file));
  const [, start, end] = pack.files[0];
  data[Math.floor((start + end) / 2)] ^= 0x01;
  const hash = crypto.createHash("sha256").update(JSON.stringify(pack.files)).update(data).digest("hex").slice(0, 16);
  fs.rmSync(path.join(dir, pack.file));
  pack.file = `levels/${name}-${hash}.data`;
  fs.writeFileSync(path.join(dir, pack.file), data);
  fs.writeFileSync(listingFile, JSON.stringify(listing) + "\n");
  execFileSync("node", [path.join(ROOT, "scripts/web/stamp-site.js"), dir, path.join(ROOT, "hosts/web/service-worker.js")]);
  return { file: pack.file, size: data.length };
}

// Resolves once the page's worker cache of the site in `dir` is the only one of the game and
// holds every level package that build lists (none: only the cache itself).
async function waitForCachedPackages(page, dir, timeout = 60000, packages = true) {
  const version = fs.readFileSync(path.join(dir, "version.txt"), "utf8").trim();
  const files = packages
    ? Object.values(JSON.parse(fs.readFileSync(path.join(dir, "packages.json"), "utf8")).packages).map((p) => p.file)
    : [];
  // Looked at again after each animation frame of the page: the worker puts a package in its
  // cache right after the page's fetch of it, and tells nobody.
  const until = Date.now() + timeout;
  for (;;) {
    const done = await page.evaluate(async ([v, want]) => {
      const names = (await caches.keys()).filter((n) => n.startsWith("quennet-"));
      if (names.length !== 1 || names[0] !== "quennet-" + v) return false;
      const cache = await caches.open("quennet-" + v);
      for (const f of want) if (!(await cache.match(f))) return false;
      return true;
    }, [version, files]);
    if (done) break;
    if (Date.now() > until) throw new Error(`the worker's cache quennet-${version} never held every package`);
    await page.evaluate(() => new Promise((next) => requestAnimationFrame(() => next())));
  }
  return version;
}

module.exports = { copySite, changeOnePicture, waitForCachedPackages };
