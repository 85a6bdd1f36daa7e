// Writes the site's service worker from its template: the list of the site's files and a
// cache name made of their hash, so every build that changes a file gets a cache of its own.
// Usage: node stamp-site.js SITE TEMPLATE
"use strict";
const crypto = require("node:crypto");
const fs = require("node:fs");
const path = require("node:path");

const [site, template] = process.argv.slice(2);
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
  .replace("@FILES@", JSON.stringify(list));
fs.writeFileSync(path.join(site, "sw.js"), text);
fs.writeFileSync(path.join(site, "version.txt"), version + "\n");
