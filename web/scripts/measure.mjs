// The web player's performance figures, measured in headless chromium: the
// first drawn frame of the starter after navigation, and the wasm step of a
// frame beside the native one (the BM_StarterFrame benchmark, when the
// native build has it).
//   node web/scripts/measure.mjs DIST [NATIVE_BUILD]
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { downloadSizes, BUDGET } from './sizes.mjs';

const [dist, nativeBuild = 'build'] = process.argv.slice(2);
process.env.EXHIBIT_WEB_DIST = path.resolve(dist);
const { firstFrame, open, repo, start } = await import('../tests/harness.mjs');

const FRAMES = 20000;
const env = await start();
let firstMs, wasmUs;
try {
  const runs = [];
  for (let i = 0; i < 3; i++) {
    const { page, context } = await open(env);
    runs.push(await firstFrame(page));
    if (i === 2) {
      const steps = [];
      for (let k = 0; k < 5; k++) steps.push(await page.evaluate((n) => window.exhibit.benchStep(n), FRAMES));
      wasmUs = Math.min(...steps) * 1000;
    }
    await context.close();
  }
  firstMs = Math.min(...runs);
  console.log(`web: first drawn frame of the starter ${firstMs.toFixed(0)} ms after navigation (best of 3; runs ${runs.map((r) => r.toFixed(0)).join(', ')}; target 1000 ms)`);
} finally {
  await env.close();
}

let nativeUs = null;
const bench = path.resolve(repo, nativeBuild, 'bench/exhibit_bench');
if (existsSync(bench)) {
  try {
    const out = JSON.parse(execFileSync(bench, ['--benchmark_filter=BM_StarterFrame$', '--benchmark_format=json', '--benchmark_repetitions=3'], { cwd: repo, encoding: 'utf8' }));
    const times = out.benchmarks.filter((b) => b.run_type === 'iteration').map((b) => (b.real_time * { ns: 1e-3, us: 1, ms: 1e3 }[b.time_unit]));
    nativeUs = Math.min(...times);
  } catch (e) {
    console.log(`web: the native benchmark did not run: ${e.message.split('\n')[0]}`);
  }
}
const ratio = nativeUs ? ` = ${(wasmUs / nativeUs).toFixed(2)}x native ${nativeUs.toFixed(2)} us (target at most 2x)` : ' (native figure: build the benchmarks with make bench)';
console.log(`web: wasm step of a starter frame ${wasmUs.toFixed(2)} us${ratio}`);
const total = downloadSizes(dist).reduce((s, f) => s + f.gzip, 0);
console.log(`web: download ${(total / 1024).toFixed(1)} kB gzipped (budget ${BUDGET / 1024} kB)`);
