// Compressed serving: the build writes brotli (.br) and gzip (.gz) copies of
// the player's files beside them, and the server sends the copy the
// browser's Accept-Encoding takes, else compresses a module's file once
// (cached while the file is unchanged), else sends the file as it is.
//
//   node web/scripts/compressed.mjs DIST     writes DIST's .br and .gz copies
import { readFileSync, readdirSync, statSync, writeFileSync, promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { brotliCompress, brotliCompressSync, gzip as gzipAsync, gzipSync, constants } from 'node:zlib';

// What is worth compressing: text, the wasm and glTF binaries. Images, fonts
// in woff form and compressed audio are compressed already.
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.css', '.json', '.wasm', '.glb', '.gltf', '.bin', '.svg', '.txt', '.ttf', '.otf', '.wav']);
const EXTENSION = { br: '.br', gzip: '.gz' };

export const compressible = (file) => COMPRESSIBLE.has(path.extname(file).toLowerCase());

const brotliOptions = (bytes, quality) => ({
  params: { [constants.BROTLI_PARAM_QUALITY]: quality, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
});
export const brotli = (bytes, quality = constants.BROTLI_MAX_QUALITY) => brotliCompressSync(bytes, brotliOptions(bytes, quality));
const brotliLater = promisify(brotliCompress);
const gzipLater = promisify(gzipAsync);

export const gzip = (bytes, level = 9) => gzipSync(bytes, { level });

// The coding to send for an Accept-Encoding header: 'br', 'gzip' or null
// (identity). Brotli when taken at the highest weight; q=0 refuses a coding,
// and '*' stands for every coding not named.
export function negotiate(header) {
  if (typeof header !== 'string' || !header) return null;
  const weights = new Map();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    let q = 1;
    for (const p of params) {
      const [key, value = ''] = p.split('=').map((x) => x.trim());
      // A weight that is no number: the coding is not taken (identity always is).
      if (key === 'q') q = /^[0-9.]+$/.test(value) ? Number(value) : NaN;
    }
    if (Number.isFinite(q)) weights.set(name.trim(), Math.min(1, Math.max(0, q)));
  }
  const weight = (coding) => weights.get(coding) ?? (coding === 'gzip' ? weights.get('x-gzip') : undefined) ?? weights.get('*') ?? 0;
  const br = weight('br'), gz = weight('gzip');
  if (br > 0 && br >= gz) return 'br';
  if (gz > 0) return 'gzip';
  return null;
}

// Writes NAME.br and NAME.gz beside every compressible file of `dir` (not
// into sub-folders), and gives [{ file, bytes, br, gzip }].
export function precompress(dir) {
  const out = [];
  for (const name of readdirSync(dir)) {
    const file = path.join(dir, name);
    if (!compressible(name) || !statSync(file).isFile()) continue;
    const bytes = readFileSync(file);
    const br = brotli(bytes), gz = gzip(bytes);
    writeFileSync(`${file}.br`, br);
    writeFileSync(`${file}.gz`, gz);
    out.push({ file: name, bytes: bytes.length, br: br.length, gzip: gz.length });
  }
  return out;
}

// Copies compressed while serving, by file, coding, size and time.
const cache = new Map();
const CACHE_BYTES = 64 * 1024 * 1024;
let cached = 0;

function remember(key, body) {
  if (body.length > CACHE_BYTES / 4) return;
  while (cached + body.length > CACHE_BYTES && cache.size) {
    const [oldest, value] = cache.entries().next().value;
    cache.delete(oldest);
    cached -= value.length;
  }
  cache.set(key, body);
  cached += body.length;
}

// What to send for `file` (its real path, and its stat): { encoding, size,
// path } for a precompressed copy no older than the file, { encoding, size,
// body } for one made here, or null to send the file as it is.
export async function compressedVariant(file, stat, acceptEncoding) {
  if (!compressible(file)) return null;
  const encoding = negotiate(acceptEncoding);
  if (!encoding) return null;
  const copy = `${file}${EXTENSION[encoding]}`;
  try {
    // A copy that is a symbolic link is not followed: it could lead out of the served folder.
    const s = await fs.lstat(copy);
    if (s.isFile() && s.mtimeMs >= stat.mtimeMs) return { encoding, size: s.size, path: copy };
  } catch { /* none: make one */ }
  if (stat.size > CACHE_BYTES / 4) return null;
  const key = `${encoding}\0${file}\0${stat.size}\0${stat.mtimeMs}`;
  let body = cache.get(key);
  if (!body) {
    const bytes = await fs.readFile(file);
    // A quick level, off the server's thread: a module's file is compressed at its first request.
    body = encoding === 'br' ? await brotliLater(bytes, brotliOptions(bytes, 5)) : await gzipLater(bytes, { level: 6 });
    remember(key, body);
  }
  return body.length < stat.size ? { encoding, size: body.length, body } : null;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2];
  if (!dir) {
    console.error('usage: node web/scripts/compressed.mjs DIST');
    process.exit(2);
  }
  const files = precompress(dir);
  const sum = (k) => files.reduce((s, f) => s + f[k], 0);
  console.log(`web: compressed copies of ${files.length} files: ${(sum('bytes') / 1024).toFixed(1)} kB, ` +
    `${(sum('br') / 1024).toFixed(1)} kB brotli, ${(sum('gzip') / 1024).toFixed(1)} kB gzip`);
}
