// The sample lesson left running under scripted input for three minutes of
// frames (stepped as fast as the page can, not in real time): after a
// warm-up, neither the JS heap nor the wasm memory grows.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { firstFrame, open, repo, start } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { if (env) await env.close(); });

const WARMUP = 1800;    // 30 s of frames
const MEASURED = 9000;  // 2.5 min of frames

// Runs `frames` frames of scripted input in the page: one-finger drags,
// two-finger pinches, taps and the lesson's buttons, drawn every 30th frame.
const run = (page, frames, seed) => page.evaluate(({ frames, seed }) => {
  const p = window.exhibit;
  cancelAnimationFrame(p.raf);
  const e = p.engine;
  let s = seed;
  const random = () => { s = (s * 1103515245 + 12345) % 2147483648; return s / 2147483648; };
  const [w, h] = p.screen;
  const buttons = [...document.querySelectorAll('button.exhibit-ui')];
  let gesture = null;
  for (let i = 0; i < frames; i++) {
    e.touchesClear();
    if (!gesture && i % 40 === 0) {
      const kind = Math.floor(random() * 4);
      gesture = { kind, at: 0, length: 10 + Math.floor(random() * 30), x: random() * w, y: random() * h, dx: (random() - 0.5) * 400, dy: (random() - 0.5) * 200 };
      if (kind === 3 && buttons.length) { buttons[Math.floor(random() * buttons.length)].click(); gesture = null; }
    }
    if (gesture) {
      const g = gesture;
      const k = g.at / g.length;
      const phase = g.at === 0 ? 0 : g.at === g.length ? 3 : 1;
      const x = g.x + g.dx * k, y = g.y + g.dy * k;
      if (g.kind === 0) e.touch(0, phase, x, y);
      else if (g.kind === 1) { e.touch(0, phase, x - 40 - 60 * k, y); e.touch(1, phase, x + 40 + 60 * k, y); }
      else e.touch(0, g.at < 2 ? 0 : 3, g.x, g.y);
      if (++g.at > g.length || (g.kind === 2 && g.at > 2)) gesture = null;
    }
    e.pointer(0, 0, 0, 0, 0);
    e.axes(0, 0, 0, 0);
    p.apply(e.step(1 / 60), i % 30 === 0);
  }
}, { frames, seed });

async function memory(page, cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  const wasm = await page.evaluate(() => window.exhibit.engine.m.HEAPU8.buffer.byteLength);
  return { js: usedSize, wasm };
}

test('the lesson under three minutes of scripted input keeps its JS heap and wasm memory flat',
  { skip: !existsSync(path.join(repo, 'samples/plant-cell/scene.json')) }, async () => {
    const { page, problems, context } = await open(env, '?module=samples/plant-cell/');
    await firstFrame(page);
    const cdp = await context.newCDPSession(page);
    await run(page, WARMUP, 7);
    const warm = await memory(page, cdp);
    const started = Date.now();
    await run(page, MEASURED, 11);
    const end = await memory(page, cdp);
    console.log(`memory: JS heap ${(warm.js / 1e6).toFixed(2)} -> ${(end.js / 1e6).toFixed(2)} MB, wasm ${warm.wasm / 1e6} -> ${end.wasm / 1e6} MB over ${MEASURED} frames in ${((Date.now() - started) / 1000).toFixed(1)} s`);
    assert.equal(end.wasm, warm.wasm, 'the wasm memory grew');
    assert.ok(end.js - warm.js < 1.5e6, `the JS heap grew by ${((end.js - warm.js) / 1e6).toFixed(2)} MB`);
    assert.deepEqual(problems, []);
  });
