// Whether a learning platform launched the player, and the connection to it:
// cmi5 when the launch URL carries its parameters, SCORM 1.2 when a window
// above this one offers the API object. With neither, the player runs as it
// does on any page. The run-times are separate chunks, fetched only then.

// The SCORM 1.2 search: this window and its parents, then the opener and its parents.
export function findAPI(win) {
  const search = (start) => {
    let w = start;
    for (let depth = 0; w && depth < 12; depth++) {
      try {
        if (w.API && typeof w.API.LMSInitialize === 'function') return w.API;
      } catch { return null; /* a window of another origin */ }
      if (w.parent === w) break;
      w = w.parent;
    }
    return null;
  };
  const found = search(win);
  if (found) return found;
  try { return win.opener ? search(win.opener) : null; } catch { return null; }
}

// The connection (with frame() and finish()), or null.
export async function connectPlatform(engine, win = window) {
  const params = new URLSearchParams(win.location.search);
  let platform = null;
  if (params.has('endpoint') || params.has('fetch')) {
    const { connect } = await import('./cmi5.js');
    platform = await connect(engine, params, win);
  } else {
    const api = findAPI(win);
    if (!api) return null;
    const { connect } = await import('./scorm12.js');
    platform = connect(engine, api);
  }
  if (platform) win.addEventListener('pagehide', () => platform.finish());
  return platform;
}
