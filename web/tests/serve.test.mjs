// make serve's server under hostile requests: it answers each with a status
// and stays up, tells nothing about files outside its folders, answers only
// for its own address, and sends a Content-Security-Policy with the framing
// it is set to allow.
import assert from 'node:assert/strict';
import { chmodSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { serve } from '../scripts/serve.mjs';

const root = mkdtempSync(path.join(tmpdir(), 'exhibit-serve-'));
const site = path.join(root, 'site');
let server, port;

function get(pathname, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path: pathname, headers: { host: `127.0.0.1:${port}`, ...headers } }, (res) => {
      let body = '';
      res.on('data', (c) => { body += c; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body }));
      res.on('error', reject);
    });
    req.on('error', reject);
    req.setTimeout(5000, () => req.destroy(new Error(`no answer to ${pathname}`)));
    req.end();
  });
}

before(async () => {
  mkdirSync(path.join(site, 'module/index.html'), { recursive: true });  // a folder named index.html
  mkdirSync(path.join(site, 'lesson'), { recursive: true });
  writeFileSync(path.join(site, 'index.html'), '<!doctype html>');
  writeFileSync(path.join(site, 'lesson/scene.json'), '{}');
  writeFileSync(path.join(site, 'locked.json'), '{}');
  chmodSync(path.join(site, 'locked.json'), 0);
  writeFileSync(path.join(root, 'outside-secret.txt'), 'secret');
  symlinkSync(path.join(root, 'outside-secret.txt'), path.join(site, 'link.txt'));
  mkdirSync(path.join(site, 'empty'));
  symlinkSync(path.join(root, 'outside-secret.txt'), path.join(site, 'empty/index.html'));
  server = await serve([['/', site]], { port: 0, frameAncestors: "'self' https://lms.example" });
  port = server.address().port;
});
after(async () => {
  await new Promise((r) => server.close(r));
  rmSync(root, { recursive: true, force: true });
});

test('every request is answered with a status and the server stays up', async () => {
  const root0 = process.getuid && process.getuid() === 0;  // root reads a file of mode 0
  const cases = [
    ['/module/', 404],                       // its index.html is a folder
    ['/module/index.html', 404],
    ['/locked.json', root0 ? 200 : 403],
    ['/lesson/scene.json', 200],
    ['/', 200],
    ['/link.txt', 404],                      // a link out of the folder
    ['/empty/', 404],                        // an index.html that links out
    ['/%2e%2e/outside-secret.txt', 404],     // outside, and it exists
    ['/%2e%2e/no-such-file.txt', 404],       // outside, and it does not: the same answer
    ['/..%2f..%2fetc/passwd', 404],
    ['/%00', 400],
    ['/%E0%A4%A', 400],
  ];
  for (const [url, status] of cases) assert.equal((await get(url)).status, status, url);
  assert.equal((await get('/lesson/scene.json')).body, '{}');
});

test('only requests for its own address are answered', async () => {
  for (const host of ['evil.example', `evil.example:${port}`, `127.0.0.1:${port + 1}`, 'localhost'])
    assert.equal((await get('/', { host })).status, 421, host);
  assert.equal((await get('/', { host: `localhost:${port}` })).status, 200);
});

test('answers carry a Content-Security-Policy for the player, framed as set', async () => {
  const { headers } = await get('/');
  const csp = headers['content-security-policy'];
  assert.match(csp, /default-src 'self'/);
  assert.match(csp, /script-src 'self' 'wasm-unsafe-eval'/);
  assert.match(csp, /frame-ancestors 'self' https:\/\/lms\.example/);
  assert.equal(headers['x-frame-options'], undefined, 'X-Frame-Options cannot name another origin');
  assert.equal(headers['x-content-type-options'], 'nosniff');
  const strict = await serve([['/', site]], { port: 0, frameAncestors: "'none'" });
  const other = port;
  port = strict.address().port;
  try {
    const h = (await get('/')).headers;
    assert.match(h['content-security-policy'], /frame-ancestors 'none'/);
    assert.equal(h['x-frame-options'], 'DENY');
  } finally {
    port = other;
    await new Promise((r) => strict.close(r));
  }
});
