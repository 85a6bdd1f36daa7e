// SPDX-License-Identifier: GPL-3.0-or-later
// The service worker: keeps every file of this build in a cache of its own, so the game starts
// with no network after the first visit. The page registers it once the game runs, so the
// files are in the HTTP cache by then: "no-cache" revalidates them (a 304) instead of
// downloading them again. A new build has a new cache name (its files' hash,
// written in by scripts/web/stamp-site.js); the old caches are dropped when it takes over.
/* eslint-env serviceworker */
"use strict";
const CACHE = "quennet-@VERSION@";
const FILES = @FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" }))))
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
  // A language's package (lang/) is kept once it was loaded, so that language plays offline.
  const keep = new URL(request.url).pathname.includes("/lang/");
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(key, { ignoreSearch: true })
        .then((hit) => hit || fetch(request).then((response) => {
          if (keep && response.ok) cache.put(request, response.clone());
          return response;
        }))));
});
