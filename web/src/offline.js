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
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    host.dataset.exhibitOffline = 'unavailable';
    return null;
  }
  try {
    await player.ready;
    await navigator.serviceWorker.register(new URL(WORKER, scriptUrl).href).catch((e) => {
      // Without the network a registered worker stays as it is.
      if (!navigator.serviceWorker.controller) throw e;
    });
    if (player.firstFrameMs === null || !player.errorBox.hidden) return null;
    const worker = (await navigator.serviceWorker.ready).active;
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
    host.dataset.exhibitOffline = answer.offline ? 'offline' : answer.version;
    return answer.version || null;
  } catch (e) {
    host.dataset.exhibitOffline = 'failed';
    console.warn(`exhibit: this lesson is not kept for offline use: ${e.message}`);
    return null;
  }
}
