// The installed app's service worker, made by the build (src/shell/web/CMakeLists.txt)
// with the build's version: a hash of the page's files. It keeps those files in one
// cache per build and answers the page from it, so a start without a network plays the
// build last loaded. A new build's worker fills its own cache while the old one serves,
// takes over when the page asks (app-install.js), and deletes the older builds' caches.
'use strict';
const CACHE = 'roadfill-@ROADFILL_APP_VERSION@';
const FILES = [@ROADFILL_APP_FILES@];

self.addEventListener('install', (event) => {
  // Straight from the server: a file the browser kept from the old build must not land
  // in the new build's cache.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('roadfill-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'roadfill-take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The address flags (?bot, ?seed=N...) do not change the files.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(request)));
});
