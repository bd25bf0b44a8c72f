// The page's service worker (web/site.py writes the version and the file list in): it keeps
// one version of the page's files in a cache named after their hashes and serves the page
// from it, so the game starts and plays without the network. A new build's worker installs
// beside the running one and takes over on the next visit, once no tab runs the old files, so
// a page never mixes files of two versions.
'use strict';
const VERSION = '@VERSION@';
const FILES = '@FILES@';
const CACHE = 'crownkeep-' + VERSION;

self.addEventListener('install', (event) => {
  // Each file asked of the server again, so it is this version's; what the page has just
  // downloaded comes from the browser's copy when the server says it is still the same.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(keys
    .filter((k) => k.startsWith('crownkeep-') && k !== CACHE)
    .map((k) => caches.delete(k)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address carries the game's words after ?args=: the page is the same file.
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: request.mode === 'navigate' })
      .then((hit) => hit || fetch(request))));
});
