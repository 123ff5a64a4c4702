// The offline copy of the game. Every file of one build is kept in a cache named after that build's version, so a
// reload with no network plays the whole game, and a new build (a new version, so a new copy of this file) replaces
// the cached one: it is fetched in full, and the old copy is dropped once it is in.
"use strict";

// Written by the build: the version (a hash of the build's files) and the files to keep.
const BUILD = "@BUILD@";
const FILES = ["./"];

const CACHE = "zorbic-" + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(
        names.filter((name) => name.startsWith("zorbic-") && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The page itself is asked of the network first, so a visit online always gets the newest build, and it names its
// files with that build's version. A file of this worker's own build comes from the cache; a file of another build
// (a newer page than this worker) from the network. With no network, the cached page and its files play.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;

  if (request.mode === "navigate") {
    event.respondWith(
      fetch(request).catch(() => caches.open(CACHE).then((cache) => cache.match("./")))
        .then((response) => response || Response.error()),
    );
    return;
  }
  const version = url.searchParams.get("v");
  if (version !== null && version !== BUILD) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)),
  );
});
