// Offline use, for a page that asks for it with `data-exhibit-offline` on the
// player's element: after a good start the player's service worker keeps the
// player and every file of the module, so the lesson opens again without the
// network. Pages that do not ask (a school platform's package) get no worker.
const WORKER = 'exhibit-offline.js';
const scriptUrl = import.meta.url;

// Resolves with the kept module version, or null when the browser has no
// service workers or the module did not start; never rejects.
export async function keepOffline(player) {
  const host = player.host;
  const state = (v) => { host.dataset.exhibitOfflineState = v; };
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    state('unavailable');
    return null;
  }
  try {
    await player.ready;
    // The attribute's value, if any, is the worker's scope (the player's
    // folder by default; a wider one needs Service-Worker-Allowed).
    const scope = host.getAttribute('data-exhibit-offline');
    const options = scope ? { scope: new URL(scope, document.baseURI).href } : undefined;
    const url = new URL(WORKER, scriptUrl).href;
    // Without the network the registered worker stays as it is.
    const registration = await navigator.serviceWorker.register(url, options)
      .catch(async (e) => (await navigator.serviceWorker.getRegistration(options?.scope)) || Promise.reject(e));
    if (player.firstFrameMs === null || !player.errorBox.hidden) return null;
    const worker = await activated(registration);
    const files = [...player.files.keys()].map((name) => new URL(name, player.moduleUrl).href);
    const page = new URL(location.href);
    page.search = '';
    page.hash = '';
    const answer = await new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (e) => resolve(e.data);
      worker.postMessage({ type: 'exhibit-keep', module: player.moduleUrl, page: page.href, files }, [channel.port2]);
    });
    if (answer.error) throw new Error(answer.error);
    // Opened without the network: what was kept stays as it is.
    state(answer.offline ? 'offline' : answer.version);
    return answer.version || null;
  } catch (e) {
    state('failed');
    console.warn(`exhibit: this lesson is not kept for offline use: ${e.message}`);
    return null;
  }
}

// The registration's worker once it is active.
function activated(registration) {
  if (registration.active) return Promise.resolve(registration.active);
  const worker = registration.installing || registration.waiting;
  return new Promise((resolve, reject) => {
    worker.addEventListener('statechange', () => {
      if (worker.state === 'activated') resolve(worker);
      else if (worker.state === 'redundant') reject(new Error('the offline worker could not be installed'));
    });
  });
}
