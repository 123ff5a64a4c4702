// The offline copy of the game. Every file of one build is kept in a cache named after that build's version, so a
// reload with no network plays the whole game, and a new build (a new version, so a new copy of this file) replaces
// the cached one: it is gathered in full, and only then does it take over and the old copy go.
//
// Each file is asked for by its name and the version of its own content (boot.js?v=...), so an address always
// means the same bytes: a copy of it in any cache, or in the browser's HTTP cache, is the right one. The worker is
// registered once the page has fetched what it needs, and gathers its copy from those caches; only a file the
// page never asked for (the maskable icon, the font of the "turn your phone" card) is downloaded by the worker.
"use strict";

// Written by the build: the version (a hash of the build's files) and every file's address.
const BUILD = "@BUILD@";
const FILES = ["./"];

const CACHE = "zorbic-" + BUILD;
const PAGE = "./";

// The page as this build wrote it: it names the build, so a page of another build (an older one in the HTTP cache)
// is never kept as this build's.
async function thisBuildsPage() {
  for (const mode of ["force-cache", "no-cache"]) {
    const response = await fetch(PAGE, { cache: mode });
    if (response.ok && (await response.clone().text()).includes(`content="${BUILD}"`)) return response;
  }
  throw new Error(`the page on the server is not build ${BUILD}`);
}

// One versioned file: from a cache that has it (an earlier build's copy of a file that did not change), else from
// the HTTP cache, where the page's own download left it, else from the network.
async function gather(cache, file) {
  const request = new Request(file);
  let response = file === PAGE ? await thisBuildsPage() : await caches.match(request, { ignoreVary: true });
  if (!response) response = await fetch(request, { cache: "force-cache" });
  if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
  await cache.put(request, response);
}

// The new copy is whole before this worker may take over; one that cannot be gathered (the network went away) is
// dropped, and the worker before this one keeps serving its own build.
self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(FILES.map((file) => gather(cache, file)));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
    await self.skipWaiting();
  })());
});

// Active, with its copy whole: the pages are taken over, then the older copies go.
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    await self.clients.claim();
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith("zorbic-") && name !== CACHE)
      .map((name) => caches.delete(name)));
  })());
});

// The page with no network: this build's, else whichever build a cache still holds.
async function offlinePage() {
  const own = await (await caches.open(CACHE)).match(PAGE);
  return own || (await caches.match(PAGE)) || Response.error();
}

// The page itself is asked of the network first, so a visit online always gets the newest build. Every other file
// comes from whichever cache holds its address (this build's or, while a new build takes over, the one before), and
// from the network when none does (a newer page than this worker).
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;

  if (request.mode === "navigate") {
    event.respondWith(fetch(request).catch(offlinePage));
    return;
  }
  event.respondWith((async () => {
    const cached = await caches.match(request, { ignoreVary: true });
    if (cached) return cached;
    try {
      return await fetch(request);
    } catch (error) {
      // No network: an address without its version (asked for by hand, or by an older manifest) still finds
      // this build's copy.
      const own = url.searchParams.has("v") ? null : await (await caches.open(CACHE)).match(request,
        { ignoreSearch: true, ignoreVary: true });
      if (own) return own;
      throw error;
    }
  })());
});
