// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the site's service worker from its template: the list of the site's files, the
// levels' packages and a cache name made of their hash (packages.json names every package by
// its contents), so every build that changes a file gets a cache of its own.
// Usage: node stamp-site.js SITE TEMPLATE
"use strict";
const crypto = require("node:crypto");
const fs = require("node:fs");
const path = require("node:path");

const [site, template] = process.argv.slice(2);
// The file packager writes a random package id into each loader (quennet.js, lang/*.js) on
// every build: one made of the loader itself instead (its list of files and their places), so
// the same sources give the same files and the same cache name, and an asset changed in place
// changes only its package, not the loader.
for (const dir of [site, path.join(site, "lang")]) {
  if (!fs.existsSync(dir)) continue;
  for (const name of fs.readdirSync(dir).filter((f) => f.endsWith(".data"))) {
    const loader = path.join(dir, name.replace(/\.data$/, ".js"));
    if (!fs.existsSync(loader)) continue;
    const text = fs.readFileSync(loader, "utf8");
    const pattern = /"package_uuid":\s*"[0-9a-f-]+"/g;
    const id = crypto.createHash("sha256").update(text.replace(pattern, "")).digest("hex");
    const uuid = [id.slice(0, 8), id.slice(8, 12), id.slice(12, 16), id.slice(16, 20), id.slice(20, 32)].join("-");
    const stamped = text.replace(pattern, `"package_uuid":"${uuid}"`);
    if (stamped !== text) fs.writeFileSync(loader, stamped);
  }
}
// The page's loading bar needs the wasm's own size where a host sends it compressed.
const page = path.join(site, "index.html");
const wasm = path.join(site, "quennet.wasm");
if (fs.existsSync(page) && fs.existsSync(wasm)) {
  const text = fs.readFileSync(page, "utf8");
  const stamped = text.replace(/(<meta name="quennet-wasm-size" content=")[^"]*(")/,
                               `$1${fs.statSync(wasm).size}$2`);
  if (stamped !== text) fs.writeFileSync(page, stamped);
}
// The levels' packages (scripts/web/pack-levels.js): the worker keeps those of this build.
const listed = path.join(site, "packages.json");
const levels = fs.existsSync(listed)
  ? Object.values(JSON.parse(fs.readFileSync(listed, "utf8")).packages).map((p) => p.file).sort()
  : [];
const files = fs.readdirSync(site)
  .filter((f) => f !== "sw.js" && f !== "version.txt" && fs.statSync(path.join(site, f)).isFile())
  .sort();
const hash = crypto.createHash("sha256");
for (const f of files) {
  hash.update(f);
  hash.update(fs.readFileSync(path.join(site, f)));
}
const version = hash.digest("hex").slice(0, 16);
const list = ["./", ...files.filter((f) => f !== "index.html"), "index.html"];
const text = fs.readFileSync(template, "utf8")
  .replace("@VERSION@", version)
  .replace("@FILES@", JSON.stringify(list))
  .replace("@LEVELS@", JSON.stringify(levels));
fs.writeFileSync(path.join(site, "sw.js"), text);
fs.writeFileSync(path.join(site, "version.txt"), version + "\n");
