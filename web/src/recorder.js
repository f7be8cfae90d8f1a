// The session recorder: keeps the input feed the page hands the engine, frame
// by frame, from the module's start, and writes it as a scenario file that
// `exhibit test` replays headless (docs/recording.md). The feed is kept in a
// fixed ring of 32-bit words (no allocation in a steady frame); what is rare
// (a DOM control's action, a state check every `checkEvery` frames) is kept
// beside it.

export const F_POINTER = 1, F_AXES = 2, F_TOUCHES = 4, F_EXTRA = 8;
const WORDS_PER_MINUTE = 60 * 60 * 3;  // a frame of a still scene is 2 words; leave room for input

export class Recorder {
  // `minutes`: how much input the ring keeps (the start state is kept always).
  constructor(engine, { minutes = 10, checkEvery = 120, module = '' } = {}) {
    this.engine = engine;
    this.m = engine.m;
    this.words = new Int32Array(Math.max(1024, Math.round(minutes * WORDS_PER_MINUTE)));
    this.floats = new Float32Array(this.words.buffer);
    this.minutes = minutes;
    this.checkEvery = checkEvery;
    this.module = module;
    this.head = 0;        // the next word to write
    this.used = 0;        // words held
    this.frame = 0;       // frames recorded
    this.firstFrame = 0;  // the oldest frame still held
    this.extras = new Map();  // frame -> { do: [...], check: [...] }
    this.pendingActions = [];
    this.dirty = false;
    this.lastCheck = 0;
    this.touchList = new Float32Array(4 * 16);
    this.touchCount = 0;
    this.pointerArgs = new Float32Array(5);
    this.axesArgs = new Float32Array(4);
    this.lastPointer = new Float32Array(5).fill(NaN);
    this.lastAxes = new Float32Array(4).fill(NaN);
    this.exports = [];
    this.begin();
    this.wrap();
  }

  // The engine's screen as the bridge rounded it.
  screenNow() { return JSON.parse(this.m.UTF8ToString(this.m._exhibit_record_start_screen())); }

  begin() {
    const start = this.m.UTF8ToString(this.m._exhibit_record_start());
    this.start = JSON.parse(start);
    this.startedAt = new Date().toISOString();
  }

  // Every call the page makes to hand input to the engine goes through here.
  wrap() {
    const e = this.engine;
    const { touchesClear, touch, pointer, axes, activate, setSlider } = e;
    const step = e.step.bind(e), reload = e.reload.bind(e);
    e.touchesClear = () => { this.touchCount = 0; touchesClear(); };
    e.touch = (id, phase, x, y) => {
      if (this.touchCount < 16) {
        const t = this.touchList, k = 4 * this.touchCount++;
        t[k] = id; t[k + 1] = phase; t[k + 2] = x; t[k + 3] = y;
      }
      touch(id, phase, x, y);
    };
    e.pointer = (x, y, buttons, given, placed) => {
      const a = this.pointerArgs;
      a[0] = x; a[1] = y; a[2] = buttons; a[3] = given ? 1 : 0; a[4] = placed ? 1 : 0;
      pointer(x, y, buttons, given, placed);
    };
    e.axes = (h, v, wheel, fire1) => {
      const a = this.axesArgs;
      a[0] = h; a[1] = v; a[2] = wheel; a[3] = fire1 ? 1 : 0;
      axes(h, v, wheel, fire1);
    };
    e.activate = (id, gen) => {
      const ref = this.m.UTF8ToString(this.m._exhibit_object_reference(id, gen));
      if (ref) this.pendingActions.push(['activate', ref]);
      return activate(id, gen);
    };
    e.setSlider = (id, gen, value) => {
      const ref = this.m.UTF8ToString(this.m._exhibit_object_reference(id, gen));
      if (ref) this.pendingActions.push(['slide', ref, Math.fround(value)]);
      return setSlider(id, gen, value);
    };
    e.reload = () => {
      const problems = reload();
      if (!problems) this.pendingActions.push(['reload', JSON.parse(this.m.UTF8ToString(this.m._exhibit_record_random()))]);
      return problems;
    };
    // The stage's size and the view reset (when the page has them).
    if (typeof e.resize === 'function') {
      const resize = e.resize.bind(e);
      e.resize = (w, h, ...rest) => {
        const r = resize(w, h, ...rest);
        this.pendingActions.push(['screen', ...this.screenNow()]);
        return r;
      };
    }
    if (typeof e.resetView === 'function') {
      const resetView = e.resetView.bind(e);
      e.resetView = (...args) => { this.pendingActions.push(['resetView']); return resetView(...args); };
    }
    e.step = (dt) => {
      const h = step(dt);
      this.record(Math.fround(dt));
      return h;
    };
  }

  put(word) {
    this.words[this.head] = word;
    this.head = (this.head + 1) % this.words.length;
  }

  putFloat(v) {
    this.floats[this.head] = v;
    this.head = (this.head + 1) % this.words.length;
  }

  // One frame just run: its dt, the pointer and axes when they changed, its touches.
  record(dt) {
    let flags = 0;
    const p = this.pointerArgs, lp = this.lastPointer, a = this.axesArgs, la = this.lastAxes;
    if (p[0] !== lp[0] || p[1] !== lp[1] || p[2] !== lp[2] || p[3] !== lp[3] || p[4] !== lp[4]) flags |= F_POINTER;
    if (a[0] !== la[0] || a[1] !== la[1] || a[2] !== la[2] || a[3] !== la[3]) flags |= F_AXES;
    if (this.touchCount) flags |= F_TOUCHES;
    const frame = this.frame++;
    // A check costs the lesson about a tenth of a second (its whole state is
    // written out), so it is kept only after input, at most every `checkEvery` frames.
    if (flags || this.pendingActions.length) this.dirty = true;
    const check = this.checkEvery > 0 && this.dirty && frame - this.lastCheck >= this.checkEvery;
    if (check) { this.dirty = false; this.lastCheck = frame; }
    if (this.pendingActions.length || check) {
      flags |= F_EXTRA;
      const extra = {};
      if (this.pendingActions.length) { extra.do = this.pendingActions; this.pendingActions = []; }
      if (check) extra.check = JSON.parse(this.m.UTF8ToString(this.m._exhibit_record_check()));
      this.extras.set(frame, extra);
    }
    const length = 2 + (flags & F_POINTER ? 5 : 0) + (flags & F_AXES ? 4 : 0) + (flags & F_TOUCHES ? 1 + 4 * this.touchCount : 0);
    this.makeRoom(length);
    this.put((flags << 16) | length);
    this.putFloat(dt);
    if (flags & F_POINTER) { for (let i = 0; i < 5; i++) this.putFloat(p[i]); lp.set(p); }
    if (flags & F_AXES) { for (let i = 0; i < 4; i++) this.putFloat(a[i]); la.set(a); }
    if (flags & F_TOUCHES) {
      this.put(this.touchCount);
      for (let i = 0; i < 4 * this.touchCount; i++) this.putFloat(this.touchList[i]);
    }
    this.used += length;
    if (this.onFrame) this.onFrame();
  }

  // The oldest frames go when the ring is full. The first one kept then
  // restates the pointer and axes (a dropped frame may have been the last to
  // change them): replay starts from the module's start either way, so such a
  // recording is reported as cut short (docs/recording.md).
  makeRoom(length) {
    while (this.used + length > this.words.length) {
      const tail = (this.head - this.used + this.words.length) % this.words.length;
      const n = this.words[tail] & 0xffff;
      this.used -= n;
      this.extras.delete(this.firstFrame);
      this.firstFrame++;
    }
  }

  // The file writer, a chunk of its own fetched only when a recording is saved.
  load() {
    if (!this.exporter) this.exporter = import('./recorder-export.js');
    return this.exporter;
  }

  // The scenario file's text and its state hash (a promise).
  async scenario() { return (await this.load()).scenario(this); }
}

// Starts recording for a player (after its module loaded): the ring's size
// from ?record-minutes=N (or data-exhibit-record-minutes), the export control
// shown with ?record (or data-exhibit-record on the host), Alt+Shift+R always.
export function startRecording(player, engine, bar) {
  const params = new URLSearchParams(location.search);
  const host = player.host;
  const minutes = Number(params.get('record-minutes') || host.getAttribute('data-exhibit-record-minutes') || 10);
  const module = new URL(player.moduleUrl).pathname.split('/').filter(Boolean).pop() || '';
  // The state checks along the way (a tenth of a second each on the lesson)
  // are kept only when a recording was asked for: a learner's page keeps
  // the input alone, and its saved file still ends with the final state.
  const asked = params.has('record') || host.hasAttribute('data-exhibit-record');
  const recorder = new Recorder(engine, { minutes: minutes > 0 && Number.isFinite(minutes) ? minutes : 10, module, checkEvery: asked ? 120 : 0 });
  recorder.screen = player.screen;
  recorder.launch = Object.fromEntries(params.entries());
  recorder.language = document.documentElement.lang || navigator.language || null;
  const save = () => {
    // A control's action just taken belongs to the next frame: saved after it.
    recorder.load().then((x) => {
      if (!recorder.pendingActions.length) x.download(recorder);
      else recorder.onFrame = () => { recorder.onFrame = null; x.download(recorder); };
    }).catch((e) => console.error(`exhibit: cannot save the recording: ${e.message}`));
  };
  window.addEventListener('keydown', (e) => {
    if (e.altKey && e.shiftKey && e.code === 'KeyR') { e.preventDefault(); save(); }
  }, true);
  if (asked) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'exhibit-record';
    button.textContent = 'Save recording';
    button.title = 'Saves what happened in this session as a file to send (Alt+Shift+R)';
    button.addEventListener('click', save);
    bar.appendChild(button);
  }
  return recorder;
}
