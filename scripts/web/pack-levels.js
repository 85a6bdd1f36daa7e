// SPDX-License-Identifier: GPL-3.0-or-later
// Splits the browser build's assets so the title waits only for what the menus need:
//  - the base: every other file, staged (hard links) in STAGE for the file packager
//    (quennet.data, loaded before the game starts);
//  - "play": the files every level shares and no menu uses (hosts/web/play-files.txt), and
//    files that more than one level's table lines name;
//  - "level-N": the pictures, bar pictures and spoken names the level table gives level N.
// The level packages go to SITE/levels/NAME-HASH.data (the name changes with the contents, so
// an unchanged package keeps its address from build to build) and their listing to
// SITE/packages.json, which the page reads when it first needs one.
// Usage: node pack-levels.js ASSETS TABLE PLAY_LIST STAGE SITE
"use strict";
const crypto = require("node:crypto");
const fs = require("node:fs");
const path = require("node:path");

const [assets, table, playList, stage, site] = process.argv.slice(2);
if (!site) {
  console.error("usage: node pack-levels.js ASSETS TABLE PLAY_LIST STAGE SITE");
  process.exit(2);
}

// Lines of text without comments and blanks.
const lines = (file) => fs.readFileSync(file, "utf8").split("\n").map((l) => l.replace(/\r$/, ""))
  .filter((l) => l.trim() && !l.startsWith("#"));

// Files of the folder's top level that go to the browser at all (not notes or licences).
const shipped = fs.readdirSync(assets)
  .filter((f) => fs.statSync(path.join(assets, f)).isFile() && !/\.md$|copyright/.test(f))
  .sort();
const exists = new Set(shipped);

const owners = new Map();  // file -> set of levels naming it
for (const line of lines(table)) {
  const [level, , object, , , pictureBar, shadowBar] = line.split("\t");
  for (const file of [`${object}.png`, `${pictureBar}.png`, `${shadowBar}.png`, `Say_${object}.mp3`]) {
    if (!exists.has(file)) continue;
    if (!owners.has(file)) owners.set(file, new Set());
    owners.get(file).add(Number(level));
  }
}

const packages = new Map([["play", []]]);
for (const file of lines(playList).map((l) => l.trim())) {
  if (!exists.has(file)) throw new Error(`${playList}: no file "${file}" in ${assets}`);
  packages.get("play").push(file);
}
const inPlay = new Set(packages.get("play"));
const base = [];
for (const file of shipped) {
  const levels = owners.get(file);
  if (inPlay.has(file)) continue;
  if (!levels) base.push(file);
  else if (levels.size > 1) packages.get("play").push(file);
  else {
    const name = `level-${[...levels][0]}`;
    if (!packages.has(name)) packages.set(name, []);
    packages.get(name).push(file);
  }
}

// The base, staged: links where the file system allows, copies otherwise; stale ones go.
fs.mkdirSync(stage, { recursive: true });
const wanted = new Set(base);
for (const old of fs.readdirSync(stage)) if (!wanted.has(old)) fs.rmSync(path.join(stage, old), { force: true });
for (const file of base) {
  const from = path.join(assets, file);
  const to = path.join(stage, file);
  if (fs.existsSync(to)) {
    const a = fs.statSync(from);
    const b = fs.statSync(to);
    if (a.ino === b.ino && a.dev === b.dev) continue;
    fs.rmSync(to);
  }
  try {
    fs.linkSync(from, to);
  } catch (e) {
    fs.copyFileSync(from, to);
  }
}

// The level packages: files one after another, in name order.
const levelsDir = path.join(site, "levels");
fs.rmSync(levelsDir, { recursive: true, force: true });
fs.mkdirSync(levelsDir, { recursive: true });
const listing = { packages: {} };
const order = [...packages.keys()].sort((a, b) => {
  const n = (k) => (k === "play" ? 0 : Number(k.slice(6)));
  return n(a) - n(b);
});
for (const name of order) {
  const files = packages.get(name).sort();
  const bodies = files.map((f) => fs.readFileSync(path.join(assets, f)));
  const data = Buffer.concat(bodies);
  const entries = [];
  let at = 0;
  files.forEach((f, i) => {
    entries.push([f, at, at + bodies[i].length]);
    at += bodies[i].length;
  });
  const hash = crypto.createHash("sha256").update(JSON.stringify(entries)).update(data).digest("hex").slice(0, 16);
  const file = `levels/${name}-${hash}.data`;
  fs.writeFileSync(path.join(site, file), data);
  listing.packages[name] = { file, size: data.length, files: entries };
}
fs.writeFileSync(path.join(site, "packages.json"), JSON.stringify(listing) + "\n");
