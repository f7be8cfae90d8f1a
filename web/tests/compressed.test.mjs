// Compressed serving: the coding an Accept-Encoding header takes, and what
// the server sends for precompressed, stale, linked and plain files.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { negotiate, precompress } from '../scripts/compressed.mjs';
import { serve } from '../scripts/serve.mjs';

test('Accept-Encoding picks brotli, gzip or none by weight', () => {
  const cases = [
    [undefined, null], ['', null], ['identity', null], ['gzip', 'gzip'], ['br', 'br'],
    ['gzip, deflate, br, zstd', 'br'], ['br;q=0.5, gzip', 'gzip'], ['br;q=0, gzip;q=0', null],
    ['gzip;q=0.8, br;q=0.8', 'br'], ['*', 'br'], ['*;q=0.2, br;q=0', 'gzip'], ['x-gzip', 'gzip'],
    ['BR;Q=1', 'br'], ['gzip;q=abc', null], [' , ;q=1', null],
  ];
  for (const [header, want] of cases) assert.equal(negotiate(header), want, `Accept-Encoding: ${header}`);
});

function get(port, file, acceptEncoding, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path: file, method, headers: acceptEncoding ? { 'accept-encoding': acceptEncoding } : {} }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

const decode = (r) => ({ br: brotliDecompressSync, gzip: gunzipSync }[r.headers['content-encoding']] || ((b) => b))(r.body);

test('the server sends the precompressed copy the browser takes, or compresses a module file, or sends it as it is', async (t) => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'exhibit-compressed-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  const script = Buffer.from('export const x = "player";\n'.repeat(200));
  writeFileSync(path.join(dir, 'player.js'), script);
  precompress(dir);
  // A file changed after its copies were made: the copies are not sent.
  const stale = Buffer.from('{"changed": true}\n'.repeat(100));
  writeFileSync(path.join(dir, 'stale.json'), Buffer.from('{"old": 1}'));
  precompress(dir);
  writeFileSync(path.join(dir, 'stale.json'), stale);
  const later = new Date(Date.now() + 5000);
  utimesSync(path.join(dir, 'stale.json'), later, later);
  writeFileSync(path.join(dir, 'photo.png'), Buffer.alloc(4000, 7));
  // A "copy" that links to a file outside the folder is not sent.
  const outside = mkdtempSync(path.join(os.tmpdir(), 'exhibit-outside-'));
  t.after(() => rmSync(outside, { recursive: true, force: true }));
  writeFileSync(path.join(outside, 'secret'), 'not for the web');
  const linked = Buffer.from('{"linked": false}\n'.repeat(100));
  writeFileSync(path.join(dir, 'linked.json'), linked);
  symlinkSync(path.join(outside, 'secret'), path.join(dir, 'linked.json.br'));
  const server = await serve([['/', dir]], { port: 0 });
  t.after(() => new Promise((r) => server.close(r)));
  const { port } = server.address();

  for (const [file, accept, encoding, body] of [
    ['/player.js', 'gzip, deflate, br', 'br', script],
    ['/player.js', 'gzip', 'gzip', script],
    ['/player.js', undefined, undefined, script],
    ['/stale.json', 'br', 'br', stale],
    ['/stale.json', 'gzip', 'gzip', stale],
    ['/photo.png', 'br, gzip', undefined, Buffer.alloc(4000, 7)],
    ['/linked.json', 'br', 'br', linked],
  ]) {
    const r = await get(port, file, accept);
    assert.equal(r.status, 200, file);
    assert.equal(r.headers['content-encoding'], encoding, `${file} with ${accept}`);
    assert.equal(Number(r.headers['content-length']), r.body.length, `${file}: the length sent`);
    assert.equal(r.headers.vary, 'accept-encoding');
    assert.deepEqual(decode(r), body, `${file} with ${accept}: the file's bytes`);
    if (encoding) assert.ok(r.body.length < body.length / 3, `${file} is sent compressed`);
  }
  const head = await get(port, '/player.js', 'br', 'HEAD');
  assert.equal(head.headers['content-encoding'], 'br');
  assert.equal(head.body.length, 0);
});
