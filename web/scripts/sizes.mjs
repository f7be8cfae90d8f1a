// Reports what a learner downloads before the module's own files: the
// player's script (with three.js, the bridge's module and the styles) and the
// bridge's wasm, each gzipped.
//   node web/scripts/sizes.mjs DIST [--json]
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

export const BUDGET = 450 * 1024;

// The files fetched before the module: everything but the glTF loader's chunk
// (fetched only for a module with models) and the page itself.
export function downloadSizes(dist) {
  const files = readdirSync(dist).filter((f) => /\.(js|mjs|css|wasm)$/.test(f) && !/GLTFLoader/i.test(f));
  return files.map((f) => {
    const bytes = readFileSync(path.join(dist, f));
    return { file: f, bytes: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const dist = process.argv[2];
  const sizes = downloadSizes(dist);
  const total = sizes.reduce((s, f) => s + f.gzip, 0);
  for (const f of sizes) console.log(`  ${f.file.padEnd(24)} ${(f.bytes / 1024).toFixed(1).padStart(8)} kB  ${(f.gzip / 1024).toFixed(1).padStart(7)} kB gzipped`);
  console.log(`web: download before the module's files: ${(total / 1024).toFixed(1)} kB gzipped (budget ${BUDGET / 1024} kB)${total > BUDGET ? '  OVER BUDGET' : ''}`);
}
