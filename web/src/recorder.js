// The session recorder: the input feed the page hands the engine, frame by
// frame, from the module's start, kept by the engine's step in a fixed ring
// of 32-bit words in wasm memory (player/tools/input_ring.h: nothing
// allocated, no call from here per frame or per event), and written as a
// scenario file that `exhibit test` replays headless (docs/recording.md).
// What is rare is kept here, by frame: a DOM control's action, the screen's
// size, a state check every `checkEvery` frames or so.

export const F_POINTER = 1, F_AXES = 2, F_TOUCHES = 4, F_RUN = 16;
// A still minute is a few words (its frames share entries); a busy one
// about 7 words a frame (a finger or the mouse moving), 12 for both at once.
// At most 32 MB, whatever the minutes asked for.
const WORDS_PER_MINUTE = 60 * 60 * 8;
const MOST_WORDS = 2 ** 23;

export class Recorder {
  // `minutes`: how much input the ring keeps (the start state is kept always).
  // `full`: each check lists the fields that changed since the previous one
  // (12 ms on the lesson); else it is the state hash alone (4 ms).
  constructor(engine, { minutes = 10, checkEvery = 120, full = true, module = '' } = {}) {
    this.engine = engine;
    this.m = engine.m;
    this.minutes = minutes;
    this.checkEvery = checkEvery;
    this.full = full;
    this.module = module;
    this.frame = 0;       // frames recorded
    this.extras = new Map();  // frame -> { do: [...], check: [...] }
    this.pendingActions = [];
    this.dirty = false;
    this.lastCheck = 0;
    this.inputAtCheck = 0;
    this.inputSeen = -1;
    this.exports = [];
    this.begin(Math.max(1024, Math.min(MOST_WORDS, Math.round(minutes * WORDS_PER_MINUTE))));
    this.wrap();
  }

  // The engine's screen as the bridge rounded it.
  screenNow() { return JSON.parse(this.m.UTF8ToString(this.m._exhibit_record_start_screen())); }

  begin(words) {
    const start = this.m.UTF8ToString(this.m._exhibit_record_start(words));
    this.start = JSON.parse(start);
    this.startedAt = new Date().toISOString();
  }

  // The ring as it is now: its words (a view of wasm memory) and where it is.
  ring() {
    const v = this.m._exhibit_record_ring() >> 2, u = this.m.HEAPU32;
    const [address, capacity, head, used, frames, firstFrame] = u.subarray(v, v + 6);
    return {
      words: new Uint32Array(u.buffer, address, capacity),
      floats: new Float32Array(u.buffer, address, capacity),
      head, used, frames, firstFrame,
    };
  }

  // The calls that change what the ring cannot see: a DOM control's action,
  // the stage's size, the scene loaded again, the view reset; and the step,
  // after which the frame's check and actions are filed.
  wrap() {
    const e = this.engine;
    const { activate, setSlider } = e;
    const step = e.step.bind(e), reload = e.reload.bind(e);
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
      if (h >= 0) this.record();
      return h;
    };
  }

  // One frame just run (its input is in the ring): its actions and check.
  record() {
    const frame = this.frame++;
    const acted = this.pendingActions.length > 0;
    if (acted) this.dirty = true;
    // A check is kept only after input, at most every `checkEvery` frames;
    // whether the ring saw input is asked only when one is due. It waits for
    // a frame without input: its hitch is not felt while nothing moves under
    // a finger.
    let check = false;
    if (this.checkEvery > 0 && frame - this.lastCheck >= this.checkEvery) {
      const input = this.m._exhibit_record_input_frames();
      const still = !acted && input === this.inputSeen;
      this.inputSeen = input;
      check = (this.dirty || input !== this.inputAtCheck) && still;
      if (check) { this.dirty = false; this.lastCheck = frame; this.inputAtCheck = input; }
    }
    if (acted || check) {
      const extra = {};
      if (acted) { extra.do = this.pendingActions; this.pendingActions = []; }
      if (check) {
        extra.check = this.full ? JSON.parse(this.m.UTF8ToString(this.m._exhibit_record_check()))
          : [this.m.UTF8ToString(this.m._exhibit_record_hash())];
      }
      this.extras.set(frame, extra);
    }
    // Once a minute or so, what the ring has dropped goes here too.
    if (frame % 3600 === 3599 && this.extras.size) this.forget(this.ring().firstFrame);
    if (this.onFrame) this.onFrame();
  }

  // Frames dropped from the ring take their actions and checks with them.
  forget(firstFrame) {
    for (const frame of this.extras.keys()) if (frame < firstFrame) this.extras.delete(frame);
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
  // The state checks along the way list the fields that changed (12 ms
  // each on the lesson, more on a phone) only when a recording was asked
  // for: a learner's page keeps the state hash alone (4 ms), every 10 s or
  // so after input.
  const asked = params.has('record') || host.hasAttribute('data-exhibit-record');
  const recorder = new Recorder(engine, {
    minutes: minutes > 0 && Number.isFinite(minutes) ? minutes : 10, module, checkEvery: asked ? 120 : 600, full: asked,
  });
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
