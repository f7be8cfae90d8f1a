// Reports what a learner downloads before the module's own files: the
// player's script (with three.js, the bridge's module and the styles) and the
// bridge's wasm, each gzipped.
//   node web/scripts/sizes.mjs DIST [--check] [--json]
// --check: exit with status 1 when the total is over the budget (the default
// build, scripts/build-web.sh at -Oz, checks; WEB_OPT=-O2 is over it by design).
// --json: print the figures as JSON instead of the report.
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

// Lowered from 465 kB when the wasm stopped carrying the unwinding code of
// uncaught C++ exceptions and the per-function classes of std::function
// (the download went from 460.5 to 410.5 kB); the aim stays well below it
// (docs/web.md, "What the download is made of").
export const BUDGET = 422 * 1024;

// The files fetched before the module: everything but the glTF loader's chunk
// (fetched only for a module with models), later.js (fetched after the
// module's files), the session recorder (fetched beside the module's files;
// its file writer when a recording is saved), the offline helper and its
// worker (fetched after the start, only by a page that asks for offline use),
// the learning-platform run-times (lms-*.js, fetched only when a platform
// launched the player) and the page itself.
export function downloadSizes(dist) {
  const files = readdirSync(dist).filter((f) => /\.(js|mjs|css|wasm)$/.test(f) && !/GLTFLoader/i.test(f) && !/^recorder/.test(f) && !/^lms-/.test(f) && !['exhibit-offline.js', 'offline.js', 'later.js'].includes(f));
  return files.map((f) => {
    const bytes = readFileSync(path.join(dist, f));
    return { file: f, bytes: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const args = process.argv.slice(2);
  const dist = args.find((a) => !a.startsWith('--'));
  if (!dist) {
    console.error('usage: node web/scripts/sizes.mjs DIST [--check] [--json]');
    process.exit(2);
  }
  const sizes = downloadSizes(dist);
  const total = sizes.reduce((s, f) => s + f.gzip, 0);
  const over = total > BUDGET;
  if (args.includes('--json')) {
    console.log(JSON.stringify({ files: sizes, total, budget: BUDGET, over }));
  } else {
    for (const f of sizes) console.log(`  ${f.file.padEnd(24)} ${(f.bytes / 1024).toFixed(1).padStart(8)} kB  ${(f.gzip / 1024).toFixed(1).padStart(7)} kB gzipped`);
    console.log(`web: download before the module's files: ${(total / 1024).toFixed(1)} kB gzipped (budget ${BUDGET / 1024} kB)${over ? '  OVER BUDGET' : ''}`);
  }
  if (over && args.includes('--check')) {
    console.error(`web: the download is ${((total - BUDGET) / 1024).toFixed(1)} kB over its budget of ${BUDGET / 1024} kB gzipped`);
    process.exit(1);
  }
}
