// The page's frame step: steady frames get one step, time does not drift.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { FrameClock } from '../src/frame_clock.js';

// Frame times of a display at `hz`, `jitter` tenths of a millisecond off, as
// a coarse page clock (0.1 ms) reads them.
const display = (hz, n, jitter = 0) => Array.from({ length: n }, (_, i) => Math.round(((i * 1000) / hz + (jitter / 10) * Math.sin(i * 7.3)) * 10) / 1e4);

test('steady frames of a display share one step, and the engine keeps the page clock\'s time', () => {
  for (const [hz, jitter] of [[60, 0], [60, 4], [120, 2], [144, 2], [59.94, 3], [30, 4], [75, 3]]) {
    const times = display(hz, 2000, jitter);
    const clock = new FrameClock(0.1);
    let engine = 0;
    const steps = new Set();
    for (let i = 1; i < times.length; i++) {
      const dt = clock.next(times[i] - times[i - 1]);
      assert.equal(dt, Math.fround(dt), 'a step is a 32-bit float');
      engine += dt;
      if (i > 10) steps.add(dt);
      assert.ok(Math.abs(engine - times[i]) <= 0.0011, `${hz} Hz frame ${i}: engine ${engine}, page ${times[i]}`);
    }
    assert.ok(steps.size <= (hz === 59.94 ? 40 : 2), `${hz} Hz (jitter ${jitter}): ${steps.size} steps: ${[...steps].slice(0, 5)}`);
  }
});

test('a dropped frame, a stall and uneven frames still keep time', () => {
  const clock = new FrameClock(0.1);
  assert.equal(clock.next(1 / 60), Math.fround(1 / 60));
  assert.equal(clock.next(0.0334), Math.fround(1 / 30));
  assert.ok(Math.abs(clock.next(5) - 0.1) <= 0.001);  // a background tab: about the longest step
  assert.ok(clock.next(0) <= 0.001);
  let engine = 0, page = 0;
  for (let i = 0; i < 500; i++) {
    const gap = 0.003 + ((i * 7919) % 97) / 1000;
    page += gap;
    engine += clock.next(gap);
    assert.ok(Math.abs(engine - page) <= 0.0011, `frame ${i}: engine ${engine}, page ${page}`);
  }
});
