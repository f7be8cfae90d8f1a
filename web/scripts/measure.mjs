// The web player's performance figures, measured in headless chromium: the
// first drawn frame of the starter after navigation, and the wasm step of a
// frame beside the native one, for the starter (BM_StarterFrame) and every
// view of the sample lesson (BM_PlantCellFrame_*), when the native build has
// the benchmarks.
//   node web/scripts/measure.mjs DIST [NATIVE_BUILD]
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { downloadSizes, BUDGET } from './sizes.mjs';

const [dist, nativeBuild = 'build'] = process.argv.slice(2);
process.env.EXHIBIT_WEB_DIST = path.resolve(dist);
const { firstFrame, open, repo, start } = await import('../tests/harness.mjs');

// The lesson's views as the native benchmarks open them: [name, button, drag].
export const VIEWS = [
  ['Start', '', false], ['Labels', 'btn-labels', false], ['LabelsTurning', 'btn-labels', true],
  ['Photosynthesis', 'btn-process', false], ['Exploded', 'btn-explode', false], ['Locate', 'btn-locate', false],
  ['NamesQuiz', 'btn-names', false], ['Assembly', 'btn-assemble', false], ['AR', 'rb-ar', true],
];
const FRAMES = 20000;
const LESSON_FRAMES = 3000;
const hasLesson = existsSync(path.join(repo, 'samples/plant-cell/scene.json'));
const env = await start();
let firstMs;
const wasmUs = {};
try {
  const runs = [];
  for (let i = 0; i < 3; i++) {
    const { page, context } = await open(env);
    runs.push(await firstFrame(page));
    if (i === 2) {
      const steps = [];
      for (let k = 0; k < 5; k++) steps.push(await page.evaluate((n) => window.exhibit.benchStep(n), FRAMES));
      wasmUs.StarterFrame = Math.min(...steps) * 1000;
    }
    await context.close();
  }
  firstMs = Math.min(...runs);
  console.log(`web: first drawn frame of the starter ${firstMs.toFixed(0)} ms after navigation (best of 3; runs ${runs.map((r) => r.toFixed(0)).join(', ')}; target 1000 ms)`);
  if (hasLesson) {
    const { page, context } = await open(env, '?module=samples/plant-cell/');
    await page.waitForFunction(() => window.exhibit && window.exhibit.firstFrameMs !== null, null, { timeout: 30000 });
    for (const [name, button, drag] of VIEWS) {
      const times = [];
      // The best of seven short runs: the machine's other work only ever adds.
      for (let k = 0; k < 7; k++) {
        times.push(await page.evaluate(([b, d, n]) => window.exhibit.engine.benchView(b, d, n), [button, drag, LESSON_FRAMES]));
      }
      wasmUs[`PlantCellFrame_${name}`] = times.some((t) => t < 0) ? null : (Math.min(...times) * 1000) / LESSON_FRAMES;
    }
    await context.close();
  }
} finally {
  await env.close();
}

const nativeUs = {};
const bench = path.resolve(repo, nativeBuild, 'bench/exhibit_bench');
if (existsSync(bench)) {
  try {
    const out = JSON.parse(execFileSync(bench, ['--benchmark_filter=^BM_(StarterFrame|PlantCellFrame_.*)$', '--benchmark_format=json', '--benchmark_repetitions=3'],
      { cwd: repo, encoding: 'utf8', maxBuffer: 1 << 26 }));
    for (const b of out.benchmarks.filter((x) => x.run_type === 'iteration')) {
      const key = b.run_name.replace(/^BM_/, '');
      const us = b.real_time * { ns: 1e-3, us: 1, ms: 1e3 }[b.time_unit];
      nativeUs[key] = Math.min(nativeUs[key] ?? Infinity, us);
    }
  } catch (e) {
    console.log(`web: the native benchmark did not run: ${e.message.split('\n')[0]}`);
  }
}
console.log('web: wasm step of a frame against native (target at most 1.5x):');
for (const [key, us] of Object.entries(wasmUs)) {
  const native = nativeUs[key];
  const wasm = us === null ? 'did not run' : `${us.toFixed(2)} us`;
  const ratio = native && us !== null ? `  native ${native.toFixed(2)} us  ${(us / native).toFixed(2)}x` : '  (native: make bench builds it)';
  console.log(`  ${key.padEnd(30)} wasm ${wasm.padStart(10)}${ratio}`);
}
const total = downloadSizes(dist).reduce((s, f) => s + f.gzip, 0);
console.log(`web: download ${(total / 1024).toFixed(1)} kB gzipped (budget ${BUDGET / 1024} kB)`);
