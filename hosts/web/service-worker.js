// SPDX-License-Identifier: GPL-3.0-or-later
// The service worker: keeps every file of this build in a cache of its own, so the game starts
// with no network after the first visit. The page registers it once the game runs, so the
// files are in the HTTP cache by then: "no-cache" revalidates them (a 304) instead of
// downloading them again. A new build has a new cache name (its files' hash,
// written in by scripts/web/stamp-site.js); the old caches are dropped when it takes over.
// The levels' packages are kept as the page fetches them (in the background after the title);
// their names change with their contents, so a new build takes over the unchanged ones from
// the cache it replaces instead of downloading them again.
/* eslint-env serviceworker */
"use strict";
const CACHE = "quennet-@VERSION@";
const FILES = @FILES@;
const LEVELS = @LEVELS@;

const here = (file) => new URL(file, self.registration.scope).href;

// From each older cache: the packages this build lists, and those its own build listed (a page
// of that build may still be open and need them); anything older is left behind with it.
async function takeOverPackages(cache) {
  const keep = new Set(LEVELS.map(here));
  for (const name of await caches.keys()) {
    if (!name.startsWith("quennet-") || name === CACHE) continue;
    const old = await caches.open(name);
    const own = new Set(keep);
    const listing = await old.match(here("packages.json"));
    if (listing) {
      try {
        for (const p of Object.values((await listing.json()).packages)) own.add(here(p.file));
      } catch (e) {
        // a damaged listing: only this build's packages are taken
      }
    }
    for (const request of await old.keys()) {
      if (!own.has(request.url) || (await cache.match(request))) continue;
      const response = await old.match(request);
      if (response) await cache.put(request, response);
    }
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })))
        .then(() => takeOverPackages(cache)))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((n) => n.startsWith("quennet-") && n !== CACHE)
        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// This build's files from the cache; anything else from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  const key = request.mode === "navigate" ? "./" : request;
  // A language's package (lang/) is kept once it was loaded, so that language plays offline;
  // so is a level's (levels/).
  const path = new URL(request.url).pathname;
  const keep = path.includes("/lang/") || path.includes("/levels/");
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(key, { ignoreSearch: true })
        .then((hit) => hit || fetch(request).then((response) => {
          if (keep && response.ok) event.waitUntil(cache.put(request, response.clone()));
          return response;
        }))));
});
