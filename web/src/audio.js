// WebAudio for the sounds the engine starts and stops. Browsers let a page
// make sound only after a user gesture: the context is made then, and each
// clip's file is decoded once, on first need after it.
import { H, S, SOUND_LOOPS, SOUND_ONE_SHOT, SOUND_STOPPED } from './layout.js';

export class Audio {
  constructor(element, clips, fileBytes) {
    this.clips = clips;          // audio list of the module info: { name, file, length }
    this.fileBytes = fileBytes;  // path -> Uint8Array
    this.buffers = new Map();    // clip index -> Promise<AudioBuffer | null>
    this.playing = new Map();    // source key -> [{ node, oneShot }]
    this.waiting = new Map();    // source key -> a looping sound started before the page could make sound
    this.context = null;
    const wake = () => this.wake();
    for (const type of ['pointerdown', 'keydown', 'touchend']) element.addEventListener(type, wake, { capture: true });
  }

  wake() {
    if (!this.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
    }
    const ready = this.context.state === 'suspended' ? this.context.resume() : Promise.resolve();
    // A loop that began before the first gesture (play on awake) is heard from then on.
    ready.then(() => {
      const waiting = [...this.waiting];
      this.waiting.clear();
      for (const [key, s] of waiting) this.start(key, s.clip, s.volume, s.pitch, s.flags);
    }).catch(() => {});
  }

  buffer(clip) {
    let b = this.buffers.get(clip);
    if (!b) {
      const file = this.clips[clip] && this.clips[clip].file;
      const bytes = file && this.fileBytes.get(file);
      b = bytes
        ? this.context.decodeAudioData(bytes.slice().buffer).catch((e) => {
          console.warn(`exhibit: cannot decode the sound '${file}': ${e && e.message ? e.message : e}`);
          return null;
        })
        : Promise.resolve(null);
      this.buffers.set(clip, b);
    }
    return b;
  }

  update(engine, h) {
    const { u32, i32, f32 } = engine;
    let at = u32[h + H.sounds] >> 2;
    for (let i = 0, n = u32[h + H.soundCount]; i < n; i++, at += S.stride) {
      const key = u32[at + S.sourceId] * 4294967296 + u32[at + S.sourceGen];
      if (u32[at + S.event] === SOUND_STOPPED) this.stop(key);
      else this.start(key, i32[at + S.clip], f32[at + S.volume], f32[at + S.pitch], u32[at + S.flags]);
    }
  }

  start(key, clip, volume, pitch, flags) {
    const ctx = this.context;
    if (clip < 0 || volume <= 0) return;
    if (!ctx || ctx.state !== 'running') {
      if ((flags & (SOUND_LOOPS | SOUND_ONE_SHOT)) === SOUND_LOOPS) this.waiting.set(key, { clip, volume, pitch, flags });
      return;
    }
    const oneShot = (flags & SOUND_ONE_SHOT) !== 0;
    // Play restarts the source's clip; a one-shot plays alongside it.
    if (!oneShot) this.stop(key, false);
    const entry = { node: null, oneShot, stopped: false };
    const list = this.playing.get(key) || [];
    list.push(entry);
    this.playing.set(key, list);
    this.buffer(clip).then((buffer) => {
      if (!buffer || entry.stopped) return;
      const node = ctx.createBufferSource();
      node.buffer = buffer;
      node.loop = (flags & SOUND_LOOPS) !== 0;
      node.playbackRate.value = Math.max(0.01, Math.abs(pitch));
      const gain = ctx.createGain();
      gain.gain.value = volume;
      node.connect(gain).connect(ctx.destination);
      node.onended = () => {
        entry.stopped = true;
        const now = this.playing.get(key);
        const at = now ? now.indexOf(entry) : -1;
        if (at >= 0) now.splice(at, 1);
        if (now && now.length === 0) this.playing.delete(key);
      };
      entry.node = node;
      node.start();
    });
  }

  stop(key, oneShotsToo = true) {
    this.waiting.delete(key);
    const list = this.playing.get(key);
    if (!list) return;
    const kept = [];
    for (const entry of list) {
      if (entry.oneShot && !oneShotsToo) { kept.push(entry); continue; }
      entry.stopped = true;
      if (entry.node) try { entry.node.stop(); } catch { /* already ended */ }
    }
    if (kept.length) this.playing.set(key, kept); else this.playing.delete(key);
  }

  stopAll() {
    this.waiting.clear();
    for (const key of [...this.playing.keys()]) this.stop(key);
  }
}
