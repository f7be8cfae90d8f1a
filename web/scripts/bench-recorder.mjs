// The session recorder's cost in the lesson, in the page's wasm: keeping one
// frame's input in the ring (a still frame, and one with a finger moving),
// beside the wasm frame step of the lesson; a state check and its parts;
// and the bytes a minute of each kind of frame takes in the saved file.
//   node web/scripts/bench-recorder.mjs [build-web/dist]
import path from 'node:path';
import { firstFrame, open, start } from '../tests/harness.mjs';

if (process.argv[2]) process.env.EXHIBIT_WEB_DIST = path.resolve(process.argv[2]);
const env = await start();
try {
  const { page } = await open(env, '?module=samples/plant-cell/', { viewport: { width: 412, height: 915 } });
  await firstFrame(page);
  const r = await page.evaluate(async () => {
    const p = window.exhibit, rec = p.recorder, e = p.engine, m = e.m;
    const x = await rec.load();
    const N = 200000;
    // The best of five runs: the machine's other work only ever adds.
    const best = (f) => Math.min(...[0, 1, 2, 3, 4].map(() => f()));
    const stillUs = best(() => m._exhibit_bench_recorder(N, 0)) * 1000 / N;
    const busyUs = best(() => m._exhibit_bench_recorder(N, 1)) * 1000 / N;
    const stepMs = best(() => p.benchStep(600));
    const time = (f, n) => { const t0 = performance.now(); for (let i = 0; i < n; i++) f(); return (performance.now() - t0) / n; };
    const checkMs = best(() => time(() => m._exhibit_record_check(), 5));
    const hashMs = best(() => time(() => m._exhibit_record_hash(), 5));
    const checkText = m.UTF8ToString(m._exhibit_record_check()).length;
    // Bytes: a minute of page frames through the real ring (the engine
    // stepped), still, then with a finger moving every frame.
    const minute = async (busy) => {
      const from = rec.ring().frames;
      for (let i = 0; i < 3600; i++) {
        e.touchesClear();
        if (busy) e.touch(0, 1, 100 + (i % 200), 300);
        e.pointer(busy ? 100 + (i % 200) : 0, busy ? 300 : 0, busy ? 1 : 0, busy ? 1 : 0, 0);
        e.axes(0, 0, 0, 0);
        e.step(Math.fround(1 / 60));
      }
      const before = x.framesJson(rec);
      let frames = 0, bytes = 0;
      for (let k = before.length - 1; k >= 0 && frames < rec.ring().frames - from; k--) {
        const run = /^\[[^,{]*,(\d+)\]$/.exec(before[k]);
        frames += run ? Number(run[1]) : 1;
        bytes += before[k].length + 6;
      }
      return bytes;
    };
    rec.checkEvery = 0;
    const idleBytes = await minute(false), busyBytes = await minute(true);
    // And 5 s of the page's own frames with nothing touched: the steps its
    // frame clock gave.
    const from = rec.ring().frames, t0 = performance.now();
    await new Promise((done) => setTimeout(done, 5000));
    const seconds = (performance.now() - t0) / 1000;
    const all = x.framesJson(rec);
    let frames = 0, pageBytes = 0;
    for (let k = all.length - 1; k >= 0 && frames < rec.ring().frames - from; k--) {
      const run = /^\[[^,{]*,(\d+)\]$/.exec(all[k]);
      frames += run ? Number(run[1]) : 1;
      pageBytes += all[k].length + 6;
    }
    return { stillUs, busyUs, stepMs, checkMs, hashMs, checkText, idleBytes, busyBytes, pageMinute: (pageBytes * 60) / seconds, pageRate: frames / seconds };
  });
  const share = (us) => `${((100 * us) / 1000 / r.stepMs).toFixed(2)} % of the step`;
  console.log(`recorder: wasm frame step of the lesson ${(r.stepMs * 1000).toFixed(1)} us`);
  console.log(`recorder: keeping a frame in the ring (wasm), still ${r.stillUs.toFixed(3)} us (${share(r.stillUs)}), busy ${r.busyUs.toFixed(3)} us (${share(r.busyUs)})`);
  console.log(`recorder: a state check ${r.checkMs.toFixed(1)} ms (the state hash alone ${r.hashMs.toFixed(1)} ms)`);
  // A busy minute with the checks of a ?record page: one every 120 frames.
  const checkBytes = r.checkText * 30;
  console.log(`recorder: the page left alone for 5 s, ${r.pageRate.toFixed(0)} frames a second: ${(r.pageMinute / 1024).toFixed(2)} kB a minute`);
  console.log(`recorder: saved, idle ${(r.idleBytes / 1024).toFixed(2)} kB a minute, busy (a finger moving every frame) ${(r.busyBytes / 1024).toFixed(1)} kB a minute, ${((r.busyBytes + checkBytes) / 1024).toFixed(1)} kB with ?record's checks`);
} finally {
  await env.close();
}
