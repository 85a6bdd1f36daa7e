// SPDX-License-Identifier: GPL-3.0-or-later
// A small static file server for the site, on 127.0.0.1 only, that can be stopped and started
// again on the same port (the offline test stops it to prove the service worker serves alone).
"use strict";
const crypto = require("node:crypto");
const http = require("node:http");
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
};

// Sent gzip-compressed to a browser that accepts it, as a real host does (the wasm shrinks to
// about 40%); pictures and sounds inside the data packages gain little, but the fonts do.
const COMPRESSED = new Set([".html", ".js", ".css", ".json", ".webmanifest", ".wasm", ".data", ".txt"]);
const gzipped = new Map();  // etag -> compressed body, made once per file version

// A shaped line for the figures: every answer shares one rate (bytes a second), taking turns
// chunk by chunk as connections on one slow link do, and each waits `latencyMs` before its
// first byte.
class Line {
  constructor(bytesPerSecond, latencyMs) {
    this.rate = bytesPerSecond;
    this.latency = latencyMs;
    this.sending = [];  // [res, chunks] of the answers on the line, served in turn
    this.timer = null;
  }

  send(res, head, body) {
    setTimeout(() => {
      res.writeHead(...head);
      const chunks = [];
      for (let i = 0; i < body.length; i += 16384) chunks.push(body.subarray(i, i + 16384));
      if (chunks.length === 0) return res.end();
      this.sending.push([res, chunks]);
      this.pump();
    }, this.latency);
  }

  pump() {
    if (this.timer || this.sending.length === 0) return;
    const [res, chunks] = this.sending.shift();
    const chunk = chunks.shift();
    res.write(chunk);
    if (chunks.length) this.sending.push([res, chunks]);
    else res.end();
    this.timer = setTimeout(() => { this.timer = null; this.pump(); }, (chunk.length / this.rate) * 1000);
  }
}

class SiteServer {
  constructor(root, options = {}) {
    this.root = path.resolve(root);
    this.line = options.bytesPerSecond ? new Line(options.bytesPerSecond, options.latencyMs || 0) : null;
    this.server = null;
    this.port = 0;
    this.requests = [];
    this.bytesSent = 0;  // bodies of 200 answers, as sent (compressed or not)
    this.compress = options.compress !== false;
  }

  gzipOf(etag, body) {
    if (!gzipped.has(etag)) gzipped.set(etag, zlib.gzipSync(body, { level: 6 }));
    return gzipped.get(etag);
  }

  handle(req, res) {
    const url = new URL(req.url, "http://127.0.0.1");
    this.requests.push(url.pathname);
    let file = path.normalize(path.join(this.root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(this.root)) {
      res.writeHead(403).end();
      return;
    }
    if (file.endsWith(path.sep)) file = path.join(file, "index.html");
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
        return;
      }
      // Revalidated on every use (as a plain static host would): an unchanged file costs a 304.
      const etag = '"' + crypto.createHash("sha1").update(body).digest("hex").slice(0, 20) + '"';
      const gzip = this.compress && COMPRESSED.has(path.extname(file)) &&
                   /\bgzip\b/.test(req.headers["accept-encoding"] || "");
      // The compressed copy's tag is a weak one of the same file version.
      const tag = gzip ? "W/" + etag : etag;
      const match = (req.headers["if-none-match"] || "").split(",").map((t) => t.trim().replace(/^W\//, ""));
      if (match.includes(etag)) {
        const head = [304, { ETag: tag, "Cache-Control": "no-cache", Vary: "Accept-Encoding" }];
        if (this.line) this.line.send(res, head, Buffer.alloc(0));
        else res.writeHead(...head).end();
        return;
      }
      const sent = gzip ? this.gzipOf(etag, body) : body;
      this.bytesSent += sent.length;
      const head = [200, {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
        "Content-Length": sent.length,
        ETag: tag,
        Vary: "Accept-Encoding",
        ...(gzip ? { "Content-Encoding": "gzip" } : {}),
      }];
      if (this.line) this.line.send(res, head, sent);
      else res.writeHead(...head).end(sent);
    });
  }

  // Resolves with the base URL. A second start takes the same port again.
  start() {
    return new Promise((resolve, reject) => {
      this.server = http.createServer((req, res) => this.handle(req, res));
      this.server.on("error", reject);
      this.server.listen(this.port, "127.0.0.1", () => {
        this.port = this.server.address().port;
        resolve(this.url());
      });
    });
  }

  url() {
    return `http://127.0.0.1:${this.port}/`;
  }

  stop() {
    return new Promise((resolve) => {
      if (!this.server) return resolve();
      this.server.closeAllConnections();
      this.server.close(() => resolve());
      this.server = null;
    });
  }
}

module.exports = { SiteServer };

// make serve-web: node scripts/web/server.js SITE [PORT]
if (require.main === module) {
  const site = new SiteServer(process.argv[2] || "build-web/site");
  site.port = Number(process.argv[3] || 8080);
  site.start().then((url) => console.log(`quennet: serving ${site.root} at ${url} (Ctrl-C stops)`));
}
