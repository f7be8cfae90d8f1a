// What survives a reload, per module: the engine's progress text (language,
// view, answers) in the page's local storage. A browser that refuses storage
// (private mode, a full quota) only loses the memory, never the session.
const EVERY_MS = 1000;

export class Saved {
  constructor(moduleUrl) {
    this.key = `exhibit:${moduleUrl}`;
    this.last = null;
    this.at = 0;
  }

  load() {
    try {
      const text = localStorage.getItem(this.key);
      const value = text ? JSON.parse(text) : null;
      return value && typeof value.progress === 'string' ? value : null;
    } catch { return null; }
  }

  // Writes the engine's progress when it changed, at most once a second
  // unless `now` is forced.
  keep(engine, now, force = false) {
    if (!force && now - this.at < EVERY_MS) return;
    this.at = now;
    const progress = engine.progress();
    if (progress === this.last) return;
    this.last = progress;
    try { localStorage.setItem(this.key, JSON.stringify({ progress })); } catch { /* storage refused */ }
  }

  // Forgets what was stored; what the session has now is stored again only
  // once it changes.
  clear(engine) {
    this.last = engine ? engine.progress() : null;
    try { localStorage.removeItem(this.key); } catch { /* storage refused */ }
  }
}
