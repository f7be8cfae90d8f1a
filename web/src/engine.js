// The engine as WebAssembly: loading the bridge module, writing a module's
// files into its file system, feeding input, stepping and reading snapshots.
import createExhibit from 'exhibit-bridge';
import { H, VERSION } from './layout.js';

export const MODULE_ROOT = '/module';
const WASM = 'exhibit_web.wasm';

// One download of the wasm: one branch compiles, the other counts bytes.
async function instantiate(url, imports, onBytes) {
  const response = await fetch(url, { credentials: 'same-origin' });
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  // A compressed response's length is of the compressed bytes, not of those read.
  const total = response.headers.get('content-encoding') ? 0 : Number(response.headers.get('content-length')) || 0;
  onBytes(0, total);
  const [compile, count] = response.body.tee();
  const counting = (async () => {
    const reader = count.getReader();
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      got += value.length;
      onBytes(got, Math.max(total, got));
    }
    onBytes(got, got);
  })();
  const result = await WebAssembly.instantiateStreaming(
    new Response(compile, { headers: { 'content-type': 'application/wasm' } }), imports);
  await counting;
  return result;
}

export class Engine {
  // The bridge finds exhibit_web.wasm beside the script. `onBytes(got,
  // total)` follows its download; it still compiles while it downloads.
  static async create(onBytes) {
    const options = {
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    if (onBytes) {
      options.instantiateWasm = (imports, done) => {
        instantiate(new URL(WASM, import.meta.url).href, imports, onBytes)
          .then((r) => done(r.instance, r.module))
          .catch((e) => { console.error(`exhibit: cannot start the engine: ${e.message}`); reject(e); });
        return {};
      };
    }
    let reject;
    const failed = new Promise((_, no) => { reject = no; });
    const m = await Promise.race([createExhibit(options), failed]);
    return new Engine(m);
  }

  constructor(m) {
    this.m = m;
    this.load_ = m.cwrap('exhibit_load', 'number', ['string']);
    this.reload_ = m.cwrap('exhibit_reload', 'number', []);
    this.errors_ = m.cwrap('exhibit_errors', 'string', []);
    this.info_ = m.cwrap('exhibit_module_info', 'string', []);
    this.read_ = m.cwrap('exhibit_read', 'string', ['string']);
    this.tapTargets = m.cwrap('exhibit_tap_targets', 'string', []);
    this.dragTargets = m.cwrap('exhibit_drag_targets', 'string', []);
    this.dragPath = m.cwrap('exhibit_drag_path', 'string', ['number', 'number', 'number', 'number']);
    this.touchesClear = m._exhibit_touches_clear;
    this.touch = m._exhibit_touch;
    this.pointer = m._exhibit_pointer;
    this.axes = m._exhibit_axes;
    this.step_ = m._exhibit_step;
    this.snapshot_ = m._exhibit_snapshot;
    this.bench_ = m._exhibit_bench;
    this.benchView_ = m.cwrap('exhibit_bench_view', 'number', ['string', 'number', 'number', 'number']);
    this.activate = m._exhibit_activate;
    this.setSlider = m._exhibit_set_slider;
    this.resize = m._exhibit_resize;
    this.resetView = m._exhibit_reset_view;
    this.progress = m.cwrap('exhibit_progress', 'string', []);
    this.restore = m.cwrap('exhibit_restore', 'number', ['string']);
    this.activateId = m.cwrap('exhibit_activate_id', 'number', ['string']);
    this.learningCount = m._exhibit_learning_count;
    this.learningEvents_ = m.cwrap('exhibit_learning_events', 'string', ['number']);
    this.learningSummary_ = m.cwrap('exhibit_learning_summary', 'string', ['number']);
    this.learningRestore = m.cwrap('exhibit_learning_restore', 'string', ['string']);
    this.decoder = new TextDecoder();
    this.buffer = null;
    this.views();
  }

  // Views over wasm memory, made again only when the memory has grown.
  views() {
    const buffer = this.m.HEAPU8.buffer;
    if (buffer !== this.buffer) {
      this.buffer = buffer;
      this.u8 = new Uint8Array(buffer);
      this.u32 = new Uint32Array(buffer);
      this.i32 = new Int32Array(buffer);
      this.f32 = new Float32Array(buffer);
    }
    return this;
  }

  // Writes the module's files (path relative to the module folder -> bytes).
  writeFiles(files) {
    const FS = this.m.FS;
    for (const [path, bytes] of files) {
      const full = `${MODULE_ROOT}/${path}`;
      const parts = full.split('/').slice(1, -1);
      let dir = '';
      for (const part of parts) {
        dir += `/${part}`;
        try { FS.mkdir(dir); } catch { /* exists */ }
      }
      FS.writeFile(full, bytes);
    }
  }

  // Loads the scene; gives null when it loaded, else the loader's messages.
  load(sceneFile = 'scene.json') {
    const problems = this.load_(`${MODULE_ROOT}/${sceneFile}`);
    return problems === 0 ? null : this.errors_().trimEnd();
  }

  reload() {
    const problems = this.reload_();
    return problems === 0 ? null : this.errors_().trimEnd();
  }

  moduleInfo() { return JSON.parse(this.info_()); }

  // One frame; gives the snapshot's header word index (or -1 without a scene).
  step(dt) { return this.header(this.step_(dt)); }
  snapshot() { return this.header(this.snapshot_()); }
  header(address) {
    if (!address) return -1;
    this.views();
    const h = address >> 2;
    if (this.u32[h + H.version] !== VERSION) throw new Error('exhibit: snapshot layout version mismatch');
    return h;
  }

  text(address, length) { return this.decoder.decode(this.u8.subarray(address, address + length)); }
  read(path) { return JSON.parse(this.read_(path)); }
  bench(frames, dt) { return this.bench_(frames, dt); }

  // The learning events from index `from` on; the learner time, status and
  // restorable state (at most `limit` characters).
  learningEvents(from) { return JSON.parse(this.learningEvents_(from)); }
  learningSummary(limit = 4096) { return JSON.parse(this.learningSummary_(limit)); }
  // The scene loaded again and a view opened by the button with object id
  // `button` ('' for the start), as the native frame benchmarks do; gives
  // milliseconds for `frames` frames, or -1.
  benchView(button, drag, frames, dt = 1 / 60) { return this.benchView_(button, drag ? 1 : 0, frames, dt); }
}
