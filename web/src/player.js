// The Exhibit web player. A page embeds it with one element naming a module
// folder and this script:
//   <div data-exhibit-module="modules/starter/"></div>
//   <script type="module" src="exhibit-player.js"></script>
// The player fetches the module's scene and every file it names (with a
// progress bar), loads it into the engine (WebAssembly), and runs it: drawn
// with three.js, texts and controls in the DOM, input from Pointer Events,
// the wheel and the keyboard, sound through WebAudio.
import styles from './style.css?inline';
import { Audio } from './audio.js';
import { Engine, MODULE_ROOT } from './engine.js';
import { InputState } from './input.js';
import { connectPlatform } from './lms/platform.js';
import { moduleFileUrl, moduleOverride, modulePath } from './module_path.js';
import { G, H } from './layout.js';
import { Models } from './models.js';
import { keepOffline } from './offline.js';
import { Overlay } from './overlay.js';
import { Redraw } from './redraw.js';
import { failureKind, missingFeature, moduleLanguage, startupMessage } from './startup.js';
import { View } from './view.js';

const MAX_STEP = 0.1;  // seconds: a frame after a stall (a background tab) is not a leap

function injectStyles() {
  if (document.getElementById('exhibit-player-styles')) return;
  const style = document.createElement('style');
  style.id = 'exhibit-player-styles';
  style.textContent = styles;
  document.head.appendChild(style);
}

function el(tag, className, parent) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (parent) parent.appendChild(e);
  return e;
}

// Every "file" named under the scene's assets, relative to the module folder.
export function filesNamed(scene) {
  const files = new Set();
  const walk = (v) => {
    if (Array.isArray(v)) v.forEach(walk);
    else if (v && typeof v === 'object') {
      for (const [k, x] of Object.entries(v)) {
        if (k === 'file' && typeof x === 'string') files.add(x);
        else if (!k.startsWith('_')) walk(x);
      }
    }
  };
  if (scene && typeof scene === 'object') walk(scene.assets);
  // Paths that leave the folder are the loader's to refuse; they are not fetched.
  return [...files].filter((f) => !modulePath(f).why);
}

async function fetchBytes(url, onProgress) {
  const response = await fetch(url, { cache: 'no-cache' });
  if (!response.ok) return { status: response.status, bytes: null };
  const total = Number(response.headers.get('content-length')) || 0;
  if (!response.body || !total) {
    const bytes = new Uint8Array(await response.arrayBuffer());
    onProgress(bytes.length, bytes.length);
    return { status: response.status, bytes };
  }
  const reader = response.body.getReader();
  const chunks = [];
  let got = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    got += value.length;
    onProgress(got, total);
  }
  const bytes = new Uint8Array(got);
  let at = 0;
  for (const c of chunks) { bytes.set(c, at); at += c.length; }
  return { status: response.status, bytes };
}

export class Player {
  constructor(host, moduleUrl) {
    injectStyles();
    this.host = host;
    this.moduleUrl = new URL(moduleUrl.endsWith('/') ? moduleUrl : `${moduleUrl}/`, document.baseURI).href;
    host.classList.add('exhibit-player');
    this.stage = el('div', 'exhibit-stage', host);
    this.canvas = el('canvas', null, this.stage);
    this.canvas.tabIndex = 0;
    this.canvas.setAttribute('aria-label', 'The 3D model: drag to turn it, use the arrow keys to move');
    this.overlayRoot = el('div', 'exhibit-overlay', this.stage);
    this.progress = el('div', 'exhibit-progress', this.stage);
    this.progressText = el('span', null, this.progress);
    this.progressText.textContent = 'Loading…';
    this.progressBar = el('progress', null, this.progress);
    this.progressBar.max = 1;
    this.progressBar.value = 0;
    this.errorBox = el('div', 'exhibit-error', this.stage);
    this.errorBox.setAttribute('role', 'alert');
    this.errorBox.hidden = true;
    this.bar = el('div', 'exhibit-bar', host);
    this.resetButton = el('button', null, this.bar);
    this.resetButton.type = 'button';
    this.resetButton.textContent = 'Reset view';
    this.resetButton.disabled = true;
    this.resetButton.addEventListener('click', () => this.reset());
    this.screen = [1280, 720];
    this.frames = 0;
    this.firstFrameMs = null;
    this.layout();
    new ResizeObserver(() => this.layout()).observe(host);
  }

  // The stage keeps the scene's aspect ratio at the host's width (and the
  // window's height); the overlay is the scene's screen in pixels, scaled.
  layout() {
    const [w, h] = this.screen;
    const maxHeight = Math.max(160, window.innerHeight - 56);
    const width = Math.min(this.host.clientWidth || w, (maxHeight * w) / h);
    const height = (width * h) / w;
    this.stage.style.width = `${width}px`;
    this.stage.style.height = `${height}px`;
    this.overlayRoot.style.width = `${w}px`;
    this.overlayRoot.style.height = `${h}px`;
    this.overlayRoot.style.transform = `scale(${width / w})`;
    if (this.view) this.view.resize(width, height);
  }

  // Client coordinates to the scene's screen: pixels, origin bottom-left, y up.
  toScreen(clientX, clientY) {
    const r = this.canvas.getBoundingClientRect();
    const [w, h] = this.screen;
    return [((clientX - r.left) * w) / r.width, h - ((clientY - r.top) * h) / r.height];
  }

  showError(text) {
    this.errorBox.textContent = '';
    const title = el('strong', null, this.errorBox);
    title.textContent = 'This module could not be loaded';
    this.errorBox.appendChild(document.createTextNode(text));
    this.errorBox.hidden = false;
    this.progress.hidden = true;
    console.error(text);
  }

  // Every way the start can fail ends in a message to the learner and the
  // console, never in a progress bar left standing.
  async start() {
    try {
      await this.load();
    } catch (e) {
      this.cannotStart(failureKind(e), `${e && e.message ? e.message : e}`);
    }
  }

  // What is missing and what to try, in the module's language; the details
  // (for a teacher) under it and in the console.
  cannotStart(kind, details) {
    const m = startupMessage(kind, this.language || moduleLanguage(null));
    this.errorBox.textContent = '';
    this.errorBox.lang = m.language;
    this.errorBox.dir = m.dir;
    this.errorBox.dataset.problem = kind;
    el('strong', null, this.errorBox).textContent = m.title;
    el('p', 'exhibit-hint', this.errorBox).textContent = m.hint;
    if (details) el('code', null, this.errorBox).textContent = details;
    this.errorBox.hidden = false;
    this.progress.hidden = true;
    console.error(`exhibit: ${m.title}${details ? `: ${details}` : ''}`);
  }

  async load() {
    let missing = missingFeature();
    const enginePromise = missing === 'webassembly' ? null : Engine.create();
    enginePromise?.catch(() => {});
    // The renderer is made while the module and the engine load; a renderer
    // that cannot be made is told once the module's language is known.
    this.models = new Models(this.moduleUrl);
    this.redraw = new Redraw();
    let viewError = '';
    if (!missing) {
      try {
        this.view = new View(this.canvas, (index) => this.model(index));
        this.view.onChange = () => this.redraw.invalidate();
      } catch (e) {
        if (failureKind(e) !== 'webgl') throw e;
        missing = 'webgl';
        viewError = e.message;
      }
    }
    this.layout();
    const files = new Map();
    try {
      const sceneUrl = new URL('scene.json', this.moduleUrl).href;
      const scene = await fetchBytes(sceneUrl, () => {});
      if (!scene.bytes && missing) {
        this.cannotStart(missing, viewError);
        return;
      }
      if (!scene.bytes) {
        this.showError(`${sceneUrl}: cannot fetch the module's scene file (HTTP ${scene.status})`);
        return;
      }
      files.set('scene.json', scene.bytes);
      let parsed = null;
      try { parsed = JSON.parse(new TextDecoder().decode(scene.bytes)); } catch { /* the loader says where */ }
      this.language = moduleLanguage(parsed);
      if (missing) {
        this.cannotStart(missing, viewError);
        return;
      }
      const names = filesNamed(parsed);
      this.models.expect(names);
      const done = new Map();
      const totals = new Map();
      const report = () => {
        let got = 0, total = 0;
        for (const n of names) { got += done.get(n) || 0; total += totals.get(n) || 0; }
        // A compressed file's length is the length sent: what arrives decoded runs past it.
        const part = total ? Math.min(1, got / total) : 1;
        this.progressBar.value = part;
        this.progressText.textContent = `Loading the module… ${names.length ? Math.round(100 * part) : 100}%`;
      };
      report();
      await Promise.all(names.map(async (name) => {
        // A file that cannot be fetched is left out: the loader names it, with its place.
        const r = await fetchBytes(moduleFileUrl(this.moduleUrl, name).url, (got, total) => {
          done.set(name, got);
          totals.set(name, total);
          report();
        }).catch(() => ({ bytes: null }));
        if (r.bytes) {
          // Kept under the path the native reader resolves the name to.
          const stored = modulePath(name).path;
          files.set(stored, r.bytes);
          this.models.arrived(stored, r.bytes);
        }
      }));
    } catch (e) {
      this.showError(`${this.moduleUrl}: cannot fetch the module: ${e.message}`);
      return;
    }
    let engine;
    try {
      engine = await enginePromise;
    } catch (e) {
      this.cannotStart(failureKind(e), `The player's engine could not start: ${e.message}`);
      return;
    }
    this.engine = engine;
    this.files = files;
    engine.writeFiles(files);
    const problems = engine.load();
    if (problems) {
      this.showError(this.served(problems));
      return;
    }
    // A learning platform, if one launched the player, before the first frame (it may restore a state).
    this.platform = await connectPlatform(engine).catch((e) => { console.warn(`exhibit: learning platform: ${e.message}`); return null; });
    this.begin();
  }

  begin() {
    const engine = this.engine;
    const info = engine.moduleInfo();
    this.screen = info.screen;
    this.fontFamilies = this.fonts(info.fonts);
    this.meshes = info.meshes;
    this.modelsAsked = new Map();
    this.overlay = new Overlay(this.overlayRoot, (i) => this.fontFamilies[i] || this.fontFamilies.fallback, {
      activate: (id, gen) => { engine.activate(id, gen); this.refresh(); },
      slide: (id, gen, value) => { engine.setSlider(id, gen, value); this.refresh(); },
    });
    this.input = new InputState(this.canvas, (x, y) => this.toScreen(x, y));
    this.audio = new Audio(this.host, info.audio, this.files);
    this.layout();
    this.progress.hidden = true;
    this.resetButton.disabled = false;
    this.last = performance.now();
    const h = engine.snapshot();
    this.apply(h, true);
    const tick = (now) => {
      const dt = Math.min(MAX_STEP, Math.max(0, (now - this.last) / 1000));
      this.last = now;
      this.input.flush(engine);
      this.apply(engine.step(dt), true);
      if (this.platform) this.platform.frame();
      this.raf = requestAnimationFrame(tick);
    };
    this.raf = requestAnimationFrame(tick);
  }

  // CSS font faces for the fonts that name a file; the font's name is the
  // family, with the system's fonts after it, which shape any script.
  fonts(list) {
    const families = { fallback: 'system-ui, "Noto Sans", sans-serif' };
    list.forEach((font, i) => {
      const family = `exhibit-${i}-${font.name.replace(/[^A-Za-z0-9_-]/g, '_')}`;
      const bytes = font.file && this.files.get(font.file);
      if (bytes && window.FontFace) {
        const face = new FontFace(family, bytes.slice().buffer);
        face.load().then((f) => document.fonts.add(f))
          .catch((e) => console.warn(`exhibit: cannot use the font '${font.file}': ${e.message}`));
      }
      families[i] = `"${family}", ${families.fallback}`;
    });
    return families;
  }

  // The glTF scene of the module's mesh `index` (a promise), or null.
  model(index) {
    const mesh = this.meshes && this.meshes[index];
    if (!mesh) return null;
    if (!this.modelsAsked.has(index)) {
      const file = modulePath(mesh.file).path;
      this.modelsAsked.set(index, this.models.get(file, this.files.get(file))
        .catch((e) => { console.error(`exhibit: cannot draw the model '${mesh.file}': ${e.message}`); throw e; }));
    }
    return this.modelsAsked.get(index);
  }

  // Draws, places the overlay and plays the sounds of the snapshot at word h.
  apply(h, draw) {
    const engine = this.engine;
    if (h < 0) return;
    this.logs(engine, h);
    this.redraw.note(engine, h);
    if (draw && this.redraw.take()) {
      this.view.draw(engine, h);
      this.redraw.drew(this.view);
    }
    this.overlay.update(engine, h);
    this.audio.update(engine, h);
    if (draw && this.firstFrameMs === null) {
      this.firstFrameMs = performance.now();
      performance.mark('exhibit-first-frame');
    }
    this.frames++;
  }

  // After a control's action, between frames: the snapshot's records as they
  // are now (the drawing follows at the next frame).
  refresh() { this.apply(this.engine.snapshot(), false); }

  logs(engine, h) {
    const { u32 } = engine;
    let at = u32[h + H.logs] >> 2;
    for (let i = 0, n = u32[h + H.logCount]; i < n; i++, at += G.stride) {
      const text = engine.text(u32[at + G.text], u32[at + G.textLength]);
      const level = u32[at + G.level];
      if (level === 2) console.error(text);
      else if (level === 1) console.warn(text);
      else console.info(text);
    }
  }

  // The loader names files in the engine's file system: name them as served.
  served(text) { return text.split(`${MODULE_ROOT}/`).join(this.moduleUrl); }

  // The "reset view" control: the scene is loaded again from its file.
  reset() {
    if (!this.engine) return;
    this.audio.stopAll();
    this.input.reset();
    this.overlay.clear();
    const problems = this.engine.reload();
    if (problems) this.showError(this.served(problems));
    else this.refresh();
  }

  // The test hook: reads a scenario path, e.g. read("#model.rotation").
  read(path) {
    if (!this.engine) throw new Error('no module is loaded');
    const value = this.engine.read(path);
    if (value && typeof value === 'object' && !Array.isArray(value) && typeof value.error === 'string') throw new Error(value.error);
    return value;
  }

  // The test hook: a tap on the object of a scene id ("nucleus-target"), as
  // the event camera or a button click sends it; true when it reached something.
  activate(id) {
    if (!this.engine) throw new Error('no module is loaded');
    const reached = this.engine.activateId(id) === 1;
    if (reached) this.refresh();
    return reached;
  }

  // Milliseconds of one wasm frame of the scene, averaged over `frames`.
  benchStep(frames = 600, dt = 1 / 60) { return this.engine.bench(frames, dt) / frames; }
}

function mountAll() {
  const hosts = document.querySelectorAll('[data-exhibit-module]');
  const override = new URLSearchParams(location.search).get('module');
  const players = [];
  hosts.forEach((host, i) => {
    if (host.exhibitPlayer) return;
    const chosen = i === 0 && override
      ? moduleOverride(override, document.baseURI, host.getAttribute('data-exhibit-allow-origins') || '')
      : { url: host.getAttribute('data-exhibit-module') };
    const player = new Player(host, chosen.url || host.getAttribute('data-exhibit-module'));
    host.exhibitPlayer = player;
    players.push(player);
    player.ready = chosen.why ? Promise.resolve(player.showError(chosen.why)) : player.start();
    if (!chosen.why && host.hasAttribute('data-exhibit-offline')) player.offline = keepOffline(player);
  });
  if (players.length && !window.exhibit) window.exhibit = players[0];
}

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', mountAll);
else mountAll();
