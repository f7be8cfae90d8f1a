// Writes a session recorder's ring as a scenario file (docs/recording.md):
// loaded only when a recording is saved.
import { F_AXES, F_POINTER, F_RUN, F_TOUCHES } from './recorder.js';

// The shortest decimal that reads back as the same 32-bit float.
export function floatText(v) {
  if (Number.isInteger(v)) return String(v);
  for (let p = 6; p < 10; p++) {
    const t = Number(v.toPrecision(p));
    if (Math.fround(t) === v) return String(t);
  }
  return String(v);
}

// The frames held, as a track's "frames" (texts of JSON arrays): a run of
// still frames with the same dt is one [DT, COUNT], cut where a frame has an
// action or a check.
export function framesJson(rec, ring = rec.ring()) {
  const out = [];
  const w = ring.words, f = ring.floats, size = w.length;
  const extraText = (frame) => {
    const extra = rec.extras.get(frame);
    const changes = [];
    if (extra && extra.do) changes.push(`"do":${JSON.stringify(extra.do)}`);
    if (extra && extra.check) changes.push(`"check":${JSON.stringify(extra.check)}`);
    return changes;
  };
  let at = (ring.head - ring.used + size) % size;
  let frame = ring.firstFrame;
  for (let left = ring.used; left > 0;) {
    const header = w[at], flags = header >>> 16, length = header & 0xffff;
    const word = (k) => w[(at + k) % size];
    const float = (k) => floatText(f[(at + k) % size]);
    const dt = float(1);
    if (flags & F_RUN) {
      let still = 0;
      const flush = () => { if (still) out.push(still > 1 ? `[${dt},${still}]` : `[${dt}]`); still = 0; };
      for (let n = word(2); n > 0; n--, frame++) {
        const changes = rec.extras.has(frame) ? extraText(frame) : [];
        if (!changes.length) { still++; continue; }
        flush();
        out.push(`[${dt},{${changes.join(',')}}]`);
      }
      flush();
    } else {
      let k = 2;
      const changes = [];
      if (flags & F_POINTER) { changes.push(`"p":[${[0, 1, 2, 3, 4].map((i) => float(k + i)).join(',')}]`); k += 5; }
      if (flags & F_AXES) { changes.push(`"a":[${[0, 1, 2, 3].map((i) => float(k + i)).join(',')}]`); k += 4; }
      if (flags & F_TOUCHES) {
        const n = word(k++);
        const list = [];
        for (let i = 0; i < n; i++, k += 4) list.push(`[${float(k)},${float(k + 1)},${float(k + 2)},${float(k + 3)}]`);
        changes.unshift(`"t":[${list.join(',')}]`);
      }
      changes.push(...extraText(frame));
      out.push(changes.length ? `[${dt},{${changes.join(',')}}]` : `[${dt}]`);
      frame++;
    }
    at = (at + length) % size;
    left -= length;
  }
  return out;
}

// Bytes the frames held take in a scenario file, and how many frames that is.
export function size(rec) {
  const frames = framesJson(rec);
  return { frames: frames.length, bytes: frames.reduce((n, t) => n + t.length + 2, 0) };
}

// The scenario file's text, with the state at the frame just run (call it
// between frames: a control's action waiting for the next frame is left out).
export function scenario(rec) {
  const final = JSON.parse(rec.m.UTF8ToString(rec.m._exhibit_record_final()));
  const ring = rec.ring();
  const dropped = ring.firstFrame;
  rec.forget(dropped);
  const name = `recorded session ${rec.startedAt}`;
  const header = {
    name,
    _recording: {
      module: rec.module,
      started: rec.startedAt,
      frames: ring.frames - dropped,
      ...(dropped ? { dropped, note: `the first ${dropped} frames were dropped (the recording keeps the last ${rec.minutes} minutes): the replay starts at the module's start and goes another way` } : {}),
      language: rec.language || null,
      launch: rec.launch || null,
      stateHash: final.hash,
    },
    scene: 'scene.json',
    settings: { platform: 'WebGLPlayer' },
  };
  const track = `{"random":${JSON.stringify(rec.start.random)},"start":${JSON.stringify(rec.start.start)},"frames":[\n    ${framesJson(rec, ring).join(',\n    ')}\n  ]}`;
  const head = JSON.stringify(header, null, 2).replace(/\n}$/, '');
  const expect = JSON.stringify(final.expect);
  return { text: `${head},\n  "steps": [\n  {"screen": ${JSON.stringify(rec.start.screen)}},\n  {"track": ${track}},\n  {"expect": ${expect}},\n  {"expectState": ${JSON.stringify(final.hash)}}\n  ]\n}\n`, hash: final.hash };
}

// Saves the scenario as a file download; gives its state hash.
export function download(rec) {
  const { text, hash } = scenario(rec);
  const blob = new Blob([text], { type: 'application/json' });
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  const stamp = rec.startedAt.replace(/[:.]/g, '-');
  a.download = `${rec.module || 'module'}-${stamp}.scenario.json`;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  const ring = rec.ring();
  console.info(`exhibit: recording saved, ${ring.frames - ring.firstFrame} frames, state hash ${hash}`);
  rec.exports.push(hash);
  return hash;
}

