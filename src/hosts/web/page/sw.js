// Keeps the page's files for use without a network: cached by build, the
// network asked first (so an updated page is never shown stale), the cache
// when there is no answer. A new build's worker replaces the old cache.
'use strict';

var BUILD = '@MODE13_BUILD@';
var CACHE = 'mode13-' + BUILD;
var FILES = ['./', 'index.html', 'page.js', 'storage.js', 'touch.js', 'page.css', 'mode13.js',
             'mode13.wasm', 'mode13.data', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return cache.addAll(FILES.map(function(file) { return new Request(file, {cache: 'reload'}); }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf('mode13-') === 0 && name !== CACHE;
    }).map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(function() {
    // The address's query names arguments, not files.
    return caches.open(CACHE).then(function(cache) {
      return cache.match(request, {ignoreSearch: true});
    }).then(function(cached) { return cached || Response.error(); });
  }));
});
