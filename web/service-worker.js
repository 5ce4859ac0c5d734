// The page's service worker (registered by page.js once the first frame
// shows): keeps every file of the page in a cache named after this build and
// this registration's scope, so that once loaded the game plays without the
// network, and two copies of the page on one origin keep their own. The
// build writes the list, each file's SHA-256 and the name
// (service_worker.cmake). The install takes each file from the browser's
// cache, where the first load left it, and fetches again only a file that is
// not this build's; one that still is not fails the install, and the worker
// before keeps serving its own build whole. A new build's worker takes over
// at once and drops the caches of the builds before it in its scope.
"use strict";

const CACHE_PREFIX = "ppiyakkwang-";
const CACHE = CACHE_PREFIX + "@PAGE_HASH@";
const FILES = [
  "./",
@PAGE_FILES@];
const DIGESTS = {
@PAGE_DIGESTS@};
const SCOPE_CACHE = CACHE + " " + self.registration.scope;

async function isThisBuilds(name, response) {
  if (!response.ok) return false;
  const digest = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
  const hex = Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, "0")).join("");
  return hex === DIGESTS[name];
}

async function take(name) {
  const kept = await fetch(name, { cache: "force-cache" });
  if (await isThisBuilds(name, kept)) return kept;
  const fresh = await fetch(name, { cache: "reload" });
  if (await isThisBuilds(name, fresh)) return fresh;
  throw new Error(`${name} as served is not the file of this build`);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(FILES.map(take));
    const cache = await caches.open(SCOPE_CACHE);
    await Promise.all(FILES.map((name, i) => cache.put(name, responses[i])));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  const ofThisScope = (name) => name.startsWith(CACHE_PREFIX) && name.endsWith(" " + self.registration.scope);
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => ofThisScope(name) && name !== SCOPE_CACHE)
                                       .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// From the cache first: the files of one build belong together.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(SCOPE_CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((found) => found || fetch(event.request)));
});
