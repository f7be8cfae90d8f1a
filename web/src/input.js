// Pointer Events, the wheel and the keyboard, turned into the engine's input
// feed once per frame. Touches become fingers with ids and phases (a finger
// that goes down and up between two frames still begins in one frame and
// ends in the next); a mouse or pen becomes the pointer and its buttons.
import { TOUCH_BEGAN as BEGAN, TOUCH_CANCELED as CANCELED, TOUCH_ENDED as ENDED, TOUCH_MOVED as MOVED, TOUCH_STATIONARY as STATIONARY } from './layout.js';

const KEYS = {
  ArrowLeft: ['h', -1], KeyA: ['h', -1], ArrowRight: ['h', 1], KeyD: ['h', 1],
  ArrowDown: ['v', -1], KeyS: ['v', -1], ArrowUp: ['v', 1], KeyW: ['v', 1],
};

export class InputState {
  constructor(canvas, toScreen) {
    this.canvas = canvas;
    this.toScreen = toScreen;   // (clientX, clientY) -> [x, y] in the scene's screen pixels
    this.fingers = new Map();   // pointerId -> finger
    this.mouse = null;          // [x, y] of the mouse, once it has been seen
    this.mousePlaced = true;    // the first position is a placement, not a movement
    this.held = 0;              // mouse buttons held
    this.pressed = 0;           // mouse buttons that went down since the last frame
    this.wheel = 0;
    this.keys = new Set();
    this.scripted = [];         // a keyboard's drag: [x, y, buttons, placed] a frame, fed before anything else
    this.listen();
  }

  listen() {
    const c = this.canvas;
    c.addEventListener('pointerdown', (e) => this.down(e));
    c.addEventListener('pointermove', (e) => this.move(e));
    c.addEventListener('pointerup', (e) => this.up(e, ENDED));
    c.addEventListener('pointercancel', (e) => this.up(e, CANCELED));
    c.addEventListener('lostpointercapture', (e) => { if (this.fingers.has(e.pointerId)) this.up(e, CANCELED); });
    c.addEventListener('contextmenu', (e) => e.preventDefault());
    c.addEventListener('wheel', (e) => {
      e.preventDefault();
      // Wheel units: one notch is one unit, up (away from the user) positive.
      const unit = e.deltaMode === 1 ? 1 / 3 : e.deltaMode === 2 ? 1 : 1 / 100;
      this.wheel -= e.deltaY * unit;
    }, { passive: false });
    window.addEventListener('keydown', (e) => this.key(e, true));
    window.addEventListener('keyup', (e) => this.key(e, false));
    window.addEventListener('blur', () => { this.keys.clear(); });
  }

  down(e) {
    // A pointer's focus is not a keyboard's: no focus ring for it.
    this.canvas.focus({ preventScroll: true, focusVisible: false });
    if (e.pointerType === 'touch') {
      const used = new Set([...this.fingers.values()].map((f) => f.finger));
      let finger = 0;
      while (used.has(finger)) finger++;
      const [x, y] = this.toScreen(e.clientX, e.clientY);
      this.fingers.set(e.pointerId, { finger, x, y, sentX: x, sentY: y, begun: false, end: -1 });
    } else {
      // The way to a press is no drag: a quick click's move, down and up
      // often land in one frame, and its move would count as a drag with the
      // button held (turning the model, so the release misses the label).
      this.mousePlaced = true;
      this.mouseAt(e);
      const bit = e.button === 2 ? 2 : e.button === 1 ? 4 : 1;
      this.held |= bit;
      this.pressed |= bit;
    }
    try { this.canvas.setPointerCapture(e.pointerId); } catch { /* not capturable */ }
  }

  move(e) {
    const f = this.fingers.get(e.pointerId);
    if (f) [f.x, f.y] = this.toScreen(e.clientX, e.clientY);
    else if (e.pointerType !== 'touch') {
      this.mouseAt(e);
      this.held = (e.buttons & 1 ? 1 : 0) | (e.buttons & 2 ? 2 : 0) | (e.buttons & 4 ? 4 : 0);
    }
  }

  up(e, phase) {
    const f = this.fingers.get(e.pointerId);
    if (f) {
      if (f.end < 0) {
        if (phase === ENDED) [f.x, f.y] = this.toScreen(e.clientX, e.clientY);
        f.end = phase;
      }
    } else if (e.pointerType !== 'touch') {
      this.mouseAt(e);
      const bit = e.button === 2 ? 2 : e.button === 1 ? 4 : 1;
      this.held &= ~bit;
    }
  }

  mouseAt(e) {
    if (!this.mouse) this.mousePlaced = true;
    this.mouse = this.toScreen(e.clientX, e.clientY);
  }

  key(e, down) {
    // + and - on the focused view are wheel notches: the module's zoom.
    if ((e.key === '+' || e.key === '=' || e.key === '-') && e.target === this.canvas && !e.ctrlKey && !e.metaKey) {
      if (down) this.wheel += e.key === '-' ? -1 : 1;
      e.preventDefault();
      return;
    }
    const k = KEYS[e.code];
    if (!k && e.key !== 'Control') return;
    // Keys typed into a control of the page (a slider's arrows) are its own.
    const t = e.target;
    if (t && t !== this.canvas && t !== document.body && t.closest && t.closest('input, textarea, select, [contenteditable]')) return;
    const name = k ? e.code : 'Control';
    if (down) this.keys.add(name); else this.keys.delete(name);
    if (k && t === this.canvas) e.preventDefault();
  }

  axis(which) {
    let v = 0;
    for (const code of this.keys) {
      const k = KEYS[code];
      if (k && k[0] === which) v += k[1];
    }
    return Math.max(-1, Math.min(1, v));
  }

  // The frames of a drag made for the keyboard (the picker's), one a frame
  // in place of the device's input; `done` once the last has been fed.
  script(frames, done) {
    this.scripted.push(...frames);
    this.scriptDone = done;
  }

  // Hands this frame's input to the engine.
  flush(engine) {
    engine.touchesClear();
    if (this.scripted.length) {
      const [x, y, buttons, placed] = this.scripted.shift();
      engine.pointer(x, y, buttons, 1, placed);
      engine.axes(0, 0, 0, 0);
      // The device's pointer comes back where it was, without a jump.
      this.mousePlaced = true;
      if (!this.scripted.length && this.scriptDone) setTimeout(this.scriptDone, 0);
      return;
    }
    for (const [pointerId, f] of this.fingers) {
      let phase;
      if (!f.begun) { phase = BEGAN; f.begun = true; }
      else if (f.end >= 0) { phase = f.end; this.fingers.delete(pointerId); }
      else phase = f.x !== f.sentX || f.y !== f.sentY ? MOVED : STATIONARY;
      f.sentX = f.x;
      f.sentY = f.y;
      engine.touch(f.finger, phase, f.x, f.y);
    }
    const given = this.mouse ? 1 : 0;
    engine.pointer(given ? this.mouse[0] : 0, given ? this.mouse[1] : 0, this.held | this.pressed, given, given && this.mousePlaced ? 1 : 0);
    if (given) this.mousePlaced = false;
    this.pressed = 0;
    engine.axes(this.axis('h'), this.axis('v'), this.wheel, this.keys.has('Control') ? 1 : 0);
    this.wheel = 0;
  }

  // Everything lets go (a reload).
  reset() {
    if (this.scripted.length && this.scriptDone) setTimeout(this.scriptDone, 0);
    this.scripted.length = 0;
    this.fingers.clear();
    this.held = this.pressed = 0;
    this.wheel = 0;
  }
}
