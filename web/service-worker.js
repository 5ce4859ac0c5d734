// The page's service worker (registered by page.js): keeps every file of the
// page in a cache named after this build, so that once loaded the game plays
// without the network. The build writes the list and the name
// (service_worker.cmake); a new build's worker takes over at once and drops
// the caches of the builds before it.
"use strict";

const CACHE_PREFIX = "ppiyakkwang-";
const CACHE = CACHE_PREFIX + "@PAGE_HASH@";
const FILES = [
  "./",
@PAGE_FILES@];

self.addEventListener("install", (event) => {
  // Past the browser's own cache, which may still hold the build before.
  const fresh = FILES.map((name) => new Request(name, { cache: "reload" }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE)
                                       .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// From the cache first: the files of one build belong together.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((found) => found || fetch(event.request)));
});
