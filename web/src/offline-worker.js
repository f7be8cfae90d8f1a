// The player's service worker (built as exhibit-offline.js beside the
// player's script): a lesson opened once keeps working with the network gone.
//
// The player's files are kept in a cache named for the build; a new build is
// a new worker that keeps its own files and drops the old build's. A module's
// files are kept, when the page asks after a good start, in one cache per
// module version (the digest of all its files): the new version is complete
// before it replaces the old one, so a page never gets a mix.
//
// A page load is served one way throughout: a page whose navigation reached
// the network gets everything from the network (as without the worker); a
// page whose navigation failed gets everything from the kept files.
const BUILD = __EXHIBIT_BUILD__;
const PLAYER_FILES = __EXHIBIT_PLAYER_FILES__;
const PLAYER_CACHE = `exhibit-player-${BUILD}`;
const MODULE_PREFIX = 'exhibit-module ';   // + module URL + ' ' + version
const INDEX = 'exhibit-modules';           // module URL -> its current cache's name

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(PLAYER_CACHE);
    await cache.addAll(PLAYER_FILES.map((f) => new Request(new URL(f, self.location).href, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith('exhibit-player-') && name !== PLAYER_CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// Page loads (client ids) served from the network or from the kept files;
// a load the worker does not know (it was restarted) tries the network first.
const served = new Map();
const remember = (client, how) => {
  if (!client) return;
  served.set(client, how);
  if (served.size > 500) served.delete(served.keys().next().value);
};

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).then((r) => { remember(event.resultingClientId, 'network'); return r; }, async () => {
      remember(event.resultingClientId, 'kept');
      return (await kept(request.url, true)) || unavailable(request);
    }));
    return;
  }
  const how = served.get(event.clientId);
  if (how === 'kept') event.respondWith(kept(request.url, false).then((r) => r || unavailable(request)));
  else if (!how) event.respondWith(fetch(request).catch(async () => (await kept(request.url, false)) || unavailable(request)));
});

// The kept answer for a URL: the page or a module file from its module's
// current version, else a player file.
async function kept(href, ignoreSearch) {
  const url = new URL(href);
  if (ignoreSearch) url.search = '';
  const index = await caches.open(INDEX);
  let best = null;
  for (const key of await index.keys()) {
    const entry = await (await index.match(key)).json();
    if ((url.href.startsWith(entry.module) || entry.page === url.href) && (!best || entry.module.length > best.module.length)) best = entry;
  }
  if (best) {
    const hit = await (await caches.open(best.cache)).match(url.href);
    if (hit) return hit;
  }
  return (await caches.open(PLAYER_CACHE)).match(url.href);
}

function unavailable(request) {
  return new Response(`${request.url} is not kept for offline use`, { status: 504, headers: { 'content-type': 'text/plain; charset=utf-8' } });
}

// The page's request after a good start: { module, page, files } (URLs).
// Answers { version } once the module's files are kept, or { error }.
self.addEventListener('message', (event) => {
  const { data } = event;
  if (!data || data.type !== 'exhibit-keep') return;
  const port = event.ports[0];
  // A page opened from the kept files has nothing newer to keep.
  if (event.source && served.get(event.source.id) === 'kept') {
    event.waitUntil(current(data.module).then((entry) => port?.postMessage({ offline: true, version: entry && entry.cache.split(' ').pop() })));
    return;
  }
  event.waitUntil(keep(data).then((version) => port?.postMessage({ version }),
    (e) => port?.postMessage(e instanceof TypeError ? { offline: true } : { error: String(e && e.message || e) })));
});

async function current(moduleUrl) {
  const r = await (await caches.open(INDEX)).match(indexKey(moduleUrl));
  return r ? r.json() : null;
}
const indexKey = (moduleUrl) => `${self.registration.scope}?module=${encodeURIComponent(moduleUrl)}`;

async function keep({ module: moduleUrl, page, files }) {
  const urls = [...new Set(files)].sort();
  const responses = await Promise.all(urls.map(async (u) => {
    const r = await fetch(u, { cache: 'no-cache' });
    if (!r.ok) throw new Error(`${u}: HTTP ${r.status}`);
    return [u, new Uint8Array(await r.arrayBuffer()), r.headers.get('content-type') || 'application/octet-stream'];
  }));
  const hasher = [];
  for (const [u, bytes] of responses) hasher.push(new TextEncoder().encode(`${u}\n${bytes.length}\n`), bytes);
  const total = hasher.reduce((n, b) => n + b.length, 0);
  const all = new Uint8Array(total);
  let at = 0;
  for (const b of hasher) { all.set(b, at); at += b.length; }
  const version = [...new Uint8Array(await crypto.subtle.digest('SHA-256', all))].slice(0, 8).map((b) => b.toString(16).padStart(2, '0')).join('');
  const name = `${MODULE_PREFIX}${moduleUrl} ${version}`;
  const index = await caches.open(INDEX);
  const key = indexKey(moduleUrl);
  const current = await index.match(key);
  const pageResponse = await fetch(page, { cache: 'no-cache' });
  if (!current || (await current.json()).cache !== name || !(await caches.has(name))) {
    await caches.delete(name);
    const cache = await caches.open(name);
    for (const [u, bytes, type] of responses) await cache.put(u, new Response(bytes, { headers: { 'content-type': type } }));
    if (pageResponse.ok) await cache.put(page, pageResponse.clone());
    await index.put(key, new Response(JSON.stringify({ cache: name, page, module: moduleUrl }), { headers: { 'content-type': 'application/json' } }));
    // Only now, with the new version whole, does the old one go.
    for (const other of await caches.keys()) if (other.startsWith(`${MODULE_PREFIX}${moduleUrl} `) && other !== name) await caches.delete(other);
  } else if (pageResponse.ok) {
    await (await caches.open(name)).put(page, pageResponse);
  }
  return version;
}
