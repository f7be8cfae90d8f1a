// The session recorder's cost in the lesson: what keeping one frame takes
// in the page (a still frame and one with a finger moving), a state check
// (kept every 120 frames), the wasm frame step beside them, and the bytes a
// minute of each kind of frame takes in the saved file.
//   node web/scripts/bench-recorder.mjs [build-web/dist]
import path from 'node:path';
import { firstFrame, open, start } from '../tests/harness.mjs';

if (process.argv[2]) process.env.EXHIBIT_WEB_DIST = path.resolve(process.argv[2]);
const env = await start();
try {
  const { page } = await open(env, '?module=samples/plant-cell/', { viewport: { width: 412, height: 915 } });
  await firstFrame(page);
  const r = await page.evaluate(async () => {
    const p = window.exhibit, rec = p.recorder, e = p.engine;
    const x = await rec.load();
    const N = 20000;
    const time = (f) => { const t0 = performance.now(); f(); return performance.now() - t0; };
    // Frames kept without the engine: the recorder's own work only.
    const keep = (busy) => {
      rec.checkEvery = 0;
      const from = rec.frame;
      const ms = time(() => {
        for (let i = 0; i < N; i++) {
          e.touchesClear();
          if (busy) e.touch(0, 1, 400 + (i % 200), 300);
          e.pointer(busy ? 400 + (i % 200) : 0, busy ? 300 : 0, busy ? 1 : 0, busy ? 1 : 0, 0);
          e.axes(0, 0, 0, 0);
          rec.record(Math.fround(1 / 60 + (i % 3) * 1e-4));
        }
      });
      const frames = x.framesJson(rec).slice(from - rec.firstFrame);
      const bytes = frames.reduce((n, t) => n + t.length + 6, 0);
      return { usPerFrame: (1000 * ms) / N, bytesPerMinute: (bytes / frames.length) * 3600 };
    };
    const idle = keep(false), busy = keep(true);
    const checks = 50;
    const checkMs = time(() => { for (let i = 0; i < checks; i++) e.m._exhibit_record_check(); }) / checks;
    const stepMs = p.benchStep(600);
    const checkText = e.m.UTF8ToString(e.m._exhibit_record_check()).length;
    return { idle, busy, checkMs, stepMs, checkText };
  });
  const share = (us) => `${((100 * us) / 1000 / r.stepMs).toFixed(2)} % of the step`;
  console.log(`recorder: wasm frame step of the lesson ${(r.stepMs * 1000).toFixed(0)} us`);
  console.log(`recorder: keeping a still frame ${r.idle.usPerFrame.toFixed(2)} us (${share(r.idle.usPerFrame)}), a busy one ${r.busy.usPerFrame.toFixed(2)} us (${share(r.busy.usPerFrame)})`);
  console.log(`recorder: a state check ${(r.checkMs * 1000).toFixed(0)} us, every 120 frames ${(r.checkMs * 1000 / 120).toFixed(1)} us a frame (${share(r.checkMs * 1000 / 120)})`);
  // A still scene gets no checks; a busy one one every 120 frames (30 a minute).
  const checkBytes = r.checkText * 30;
  console.log(`recorder: saved, idle ${(r.idle.bytesPerMinute / 1024).toFixed(1)} kB a minute, busy (a finger moving every frame) ${(r.busy.bytesPerMinute / 1024 + checkBytes / 1024).toFixed(1)} kB a minute (checks ${(checkBytes / 1024).toFixed(1)} kB of it)`);
} finally {
  await env.close();
}
