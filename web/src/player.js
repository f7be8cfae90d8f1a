// The Exhibit web player. A page embeds it with one element naming a module
// folder and this script:
//   <div data-exhibit-module="modules/starter/"></div>
//   <script type="module" src="exhibit-player.js"></script>
// The player fetches the module's scene and every file it names (with a
// progress bar), loads it into the engine (WebAssembly), and runs it: drawn
// with three.js over the whole of its element, texts and controls in the DOM,
// input from Pointer Events, the wheel and the keyboard, sound through
// WebAudio.
import styles from './style.css?inline';
import { Audio } from './audio.js';
import { Engine, MODULE_ROOT } from './engine.js';
import { InputState } from './input.js';
import { connectPlatform } from './lms/platform.js';
import { moduleFileUrl, moduleOverride, modulePath } from './module_path.js';
import { G, H, LOG_ERROR, LOG_WARNING } from './layout.js';
import { Loading } from './loading.js';
import { Models } from './models.js';
import { Overlay } from './overlay.js';
import { Redraw } from './redraw.js';
import { FrameClock } from './frame_clock.js';
import { failureKind, missingFeature, moduleLanguage, startupMessage } from './startup.js';
import { View } from './view.js';

// The player's own words in English (others come with later.js).
const ENGLISH = {
  loading: 'Loading…',
  percent: '%',
  reset: 'Reset view',
  view: '3D model: drag or arrow keys to turn, + and - to zoom',
  part: 'Part',
  tap: 'Tap',
  piece: 'Piece',
  place: 'Place',
};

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

// Every component type the scene's objects use.
export function componentTypes(scene) {
  const types = new Set();
  const walk = (objects) => {
    if (!Array.isArray(objects)) return;
    for (const o of objects) {
      if (!o || typeof o !== 'object') continue;
      for (const c of Array.isArray(o.components) ? o.components : []) if (c && typeof c.type === 'string') types.add(c.type);
      walk(o.children);
    }
  };
  if (scene && typeof scene === 'object') walk(scene.objects);
  return types;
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
  onProgress(0, total);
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
    this.words = ENGLISH;
    // The page's own indicator (inline in its HTML, shown from the first
    // paint) is taken over; a page without one gets it now.
    const boot = host.querySelector('.exhibit-progress');
    this.stage = el('div', 'exhibit-stage', host);
    this.canvas = el('canvas', null, this.stage);
    this.canvas.tabIndex = 0;
    this.canvas.setAttribute('role', 'img');
    this.canvas.setAttribute('aria-label', this.words.view);
    this.overlayRoot = el('div', 'exhibit-overlay', this.stage);
    this.progress = boot || el('div', 'exhibit-progress');
    this.stage.appendChild(this.progress);
    this.progressText = this.progress.querySelector('span') || el('span', null, this.progress);
    this.progressBar = this.progress.querySelector('progress') || el('progress', null, this.progress);
    this.progressBar.max = 1;
    this.loading = new Loading(this.progressBar, this.progressText,
      (p) => (p === null ? this.words.loading : `${this.words.loading} ${p}${this.words.percent}`));
    this.loading.show(null);
    this.errorBox = el('div', 'exhibit-error', this.stage);
    this.errorBox.setAttribute('role', 'alert');
    this.errorBox.hidden = true;
    this.bar = el('div', 'exhibit-bar', host);
    this.resetButton = el('button', null, this.bar);
    this.resetButton.type = 'button';
    this.resetButton.textContent = this.words.reset;
    this.resetButton.disabled = true;
    this.resetButton.addEventListener('click', () => this.reset());
    // Captions and right/wrong, read out by screen readers.
    this.live = el('div', 'exhibit-live', host);
    this.live.setAttribute('aria-live', 'polite');
    this.live.setAttribute('role', 'status');
    if (!document.querySelector('h1')) this.heading = el('h1', 'exhibit-heading', host);
    if (this.heading) this.heading.textContent = document.title;
    this.code = null;
    this.screen = [1280, 720];
    this.size = [0, 0];
    this.frames = 0;
    this.firstFrameMs = null;
    this.layout();
    new ResizeObserver(() => this.layout()).observe(this.stage);
  }

  // The stage fills the player's element above its bar. With an engine that
  // takes the page's size, the screen is the stage in CSS pixels and the
  // module's UI scaler lays it out; otherwise the module's screen is fitted
  // into the stage at its own aspect ratio. Sizes are read here, on a
  // resize, never in the frame loop.
  layout() {
    const width = Math.round(this.stage.clientWidth), height = Math.round(this.stage.clientHeight);
    if (!width || !height) return;
    let scale = 1, x = 0, y = 0;
    if (this.engine && this.engine.resize && this.fillScreen) {
      if (width !== this.size[0] || height !== this.size[1]) {
        this.size = [width, height];
        this.engine.resize(width, height);
      }
      this.screen = [width, height];
    } else {
      const [w, h] = this.screen;
      scale = Math.min(width / w, height / h);
      x = (width - w * scale) / 2;
      y = (height - h * scale) / 2;
    }
    const [w, h] = this.screen;
    const cs = this.canvas.style;
    cs.left = `${x}px`;
    cs.top = `${y}px`;
    cs.width = `${w * scale}px`;
    cs.height = `${h * scale}px`;
    const os = this.overlayRoot.style;
    os.width = `${w}px`;
    os.height = `${h}px`;
    os.transform = `translate(${x}px, ${y}px) scale(${scale})`;
    if (this.view) {
      this.view.resize(w * scale, h * scale);
      if (this.redraw) this.redraw.invalidate();
      if (this.started) this.apply(this.engine.snapshot(), true);
    }
  }

  // Client coordinates to the scene's screen: pixels, origin bottom-left, y up.
  toScreen(clientX, clientY) {
    // Read in an input event, never in the frame loop.
    const r = this.canvas.getBoundingClientRect();
    const [w, h] = this.screen;
    return [((clientX - r.left) * w) / r.width, h - ((clientY - r.top) * h) / r.height];
  }

  showError(text) {
    this.errorBox.textContent = '';
    const title = el('strong', null, this.errorBox);
    title.textContent = startupMessage('start', this.language || moduleLanguage(null)).title;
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
    const loading = this.loading;
    let missing = missingFeature();
    // The scene names the rest: until it has come, their sizes are to come too.
    loading.expect('wasm');
    loading.expect('scene.json');
    loading.expect('files');
    loading.script(new URL('exhibit-player.js', import.meta.url).href);
    const enginePromise = missing === 'webassembly' ? null : Engine.create((got, total) => loading.bytes('wasm', got, total));
    enginePromise?.catch(() => {});
    // The session recorder, a chunk of its own fetched beside the module's files.
    const recorderPromise = import('./recorder.js').catch((e) => { console.warn(`exhibit: no session recording: ${e.message}`); return null; });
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
      const scene = await fetchBytes(sceneUrl, (got, total) => loading.bytes('scene.json', got, total));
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
      // A module's screen-space UI follows the screen's size when it has a UI
      // scaler, or has none; other modules' UI is placed in pixels of their
      // authored screen, so that screen is kept.
      this.types = componentTypes(parsed);
      this.fillScreen = this.types.has('engine.UiScaler') || !this.types.has('engine.UiRect');
      for (const name of names) loading.expect(`file:${name}`);
      loading.skip('files');
      await Promise.all(names.map(async (name) => {
        // A file that cannot be fetched is left out: the loader names it, with its place.
        const r = await fetchBytes(moduleFileUrl(this.moduleUrl, name).url,
          (got, total) => loading.bytes(`file:${name}`, got, total)).catch(() => ({ bytes: null }));
        if (r.bytes) {
          // Kept under the path the native reader resolves the name to.
          const stored = modulePath(name).path;
          files.set(stored, r.bytes);
          this.models.arrived(stored, r.bytes);
        } else loading.skip(`file:${name}`);
      }));
      this.later = await import('./later.js');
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
    this.recording = await recorderPromise;
    // A learning platform, if one launched the player, before the first frame (it may restore a state).
    this.platform = await connectPlatform(engine).catch((e) => { console.warn(`exhibit: learning platform: ${e.message}`); return null; });
    this.begin();
  }

  begin() {
    const engine = this.engine;
    const info = engine.moduleInfo();
    this.screen = info.screen;
    // Where the learner was, else the device's language where the module
    // lets the start language be chosen. A platform's stored progress
    // (another device's) comes before this browser's; a platform that keeps
    // the learner's place in its own state (SCORM's suspend data, restored
    // already) is not overridden by this browser's.
    this.saved = new this.later.Saved(this.moduleUrl);
    const kept = this.platform && this.platform.saved;
    const saved = kept || (this.platform && this.platform.keepsPlace ? null : this.saved.load());
    if (saved) {
      if (!engine.restore(saved.progress) && !kept) this.saved.clear();
    } else if (info.deviceLanguage !== false) {
      this.later.deviceLanguage(engine);
    }
    this.fontFamilies = this.fonts(info.fonts);
    this.meshes = info.meshes;
    this.modelsAsked = new Map();
    this.picker = new this.later.Picker(this.bar, engine, {
      activate: (id, gen) => { engine.activate(id, gen); this.refresh(); },
      drag: (frames, done) => this.input.script(frames, done),
      lost: () => this.canvas.focus({ preventScroll: true }),
      // The scene's screen point as a point of the stage, for the marks.
      stage: this.stage,
      toStage: (x, y) => {
        const c = this.canvas, [w, h] = this.screen;
        return [c.offsetLeft + (x * c.clientWidth) / w, c.offsetTop + ((h - y) * c.clientHeight) / h];
      },
    });
    this.picker.words(this.words);
    this.overlay = new Overlay(this.overlayRoot, (i) => this.fontFamilies[i] || this.fontFamilies.fallback, {
      activate: (id, gen) => { if (!this.picker.pick(id, gen)) engine.activate(id, gen); this.refresh(); },
      slide: (id, gen, value) => { engine.setSlider(id, gen, value); this.refresh(); },
      announce: (text) => this.announce(text),
      lost: () => this.canvas.focus({ preventScroll: true }),
      changed: () => this.picker.changed(),
    }, this.later.Leaders);
    this.input = new InputState(this.canvas, (x, y) => this.toScreen(x, y));
    if (!this.recorder && this.recording) this.recorder = this.recording.startRecording(this, engine, this.bar);
    this.audio = new Audio(this.host, info.audio, this.files);
    this.layout();
    this.resetButton.disabled = false;
    this.last = performance.now();
    this.clock = new FrameClock(MAX_STEP);
    const h = engine.snapshot();
    this.apply(h, true);
    this.started = true;
    const keep = () => this.saved.keep(engine, performance.now(), true);
    window.addEventListener('pagehide', keep);
    document.addEventListener('visibilitychange', () => { if (document.hidden) keep(); });
    const tick = (now) => {
      const dt = this.clock.next((now - this.last) / 1000);
      this.last = now;
      this.input.flush(engine);
      this.apply(engine.step(dt), true);
      this.saved.keep(engine, now);
      if (this.platform) this.platform.frame();
      this.raf = requestAnimationFrame(tick);
    };
    this.raf = requestAnimationFrame(tick);
  }



  announce(text) {
    // The same words again are still news (a second "Try again").
    this.live.textContent = this.live.textContent === text ? `${text}\u00a0` : text;
  }

  // The module's language (a code from the snapshot) becomes the player's
  // lang and dir, and the page's when the player is the page's first.
  followLanguage(engine, h) {
    const { u32, u8 } = engine;
    const at = u32[h + H.language], n = u32[h + H.languageLength];
    let key = n;
    for (let i = 0; i < n && i < 6; i++) key = key * 256 + u8[at + i];
    if (key === this.codeKey) return;
    this.codeKey = key;
    if (!n) return;  // a module without languages keeps the page's
    const code = engine.text(at, n);
    const l = this.later.tagOf(code);
    this.code = code;
    const tag = l.tag || 'und';
    const dir = l.rtl ? 'rtl' : 'ltr';
    const targets = [this.host];
    if (window.exhibit === this || !window.exhibit) targets.push(document.documentElement);
    for (const t of targets) { t.lang = tag; t.dir = dir; }
    this.words = this.later.words(tag) || ENGLISH;
    this.resetButton.textContent = this.words.reset;
    this.canvas.setAttribute('aria-label', this.words.view);
    this.picker?.words(this.words);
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

  // Draws, places the overlay and plays the sounds of the snapshot at word h.
  apply(h, draw) {
    const engine = this.engine;
    if (h < 0) return;
    this.logs(engine, h);
    this.followLanguage(engine, h);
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
      this.loading.done();
      this.progress.hidden = true;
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
      if (level === LOG_ERROR) console.error(text);
      else if (level === LOG_WARNING) console.warn(text);
      else console.info(text);
    }
  }

  // The loader names files in the engine's file system: name them as served.
  served(text) { return text.split(`${MODULE_ROOT}/`).join(this.moduleUrl); }

  // The "reset view" control: the camera and the model's orbit and zoom go
  // back to their start, the session's progress and language stay, and what
  // was stored for a reload is forgotten.
  reset() {
    if (!this.engine) return;
    this.input.reset();
    this.engine.resetView();
    this.saved.clear(this.engine);
    this.refresh();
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
    // Offline use is fetched after the start, and only by a page that asks for it.
    if (!chosen.why && host.hasAttribute('data-exhibit-offline')) {
      player.offline = player.ready.then(() => import('./offline.js')).then((m) => m.keepOffline(player), (e) => {
        host.dataset.exhibitOfflineState = 'failed';
        console.warn(`exhibit: this lesson is not kept for offline use: ${e.message}`);
        return null;
      });
    }
  });
  if (players.length && !window.exhibit) window.exhibit = players[0];
}

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', mountAll);
else mountAll();
