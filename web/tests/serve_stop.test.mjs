// Ctrl-C ends `make serve` normally: the server stops on SIGINT (and SIGTERM)
// with exit code 0, so make reports no error.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const serveScript = fileURLToPath(new URL('../scripts/serve.mjs', import.meta.url));

for (const signal of ['SIGINT', 'SIGTERM']) {
  test(`the server ends with exit code 0 on ${signal}`, async () => {
    const dir = mkdtempSync(path.join(os.tmpdir(), 'exhibit-serve-'));
    try {
      mkdirSync(path.join(dir, 'dist'));
      mkdirSync(path.join(dir, 'module'));
      writeFileSync(path.join(dir, 'module', 'scene.json'), '{}');
      const child = spawn(process.execPath, [serveScript, path.join(dir, 'dist'), path.join(dir, 'module'), '--port', '0']);
      let out = '';
      await new Promise((resolve, reject) => {
        child.stdout.on('data', (d) => { out += d; if (out.includes('Serving')) resolve(); });
        child.on('exit', () => reject(new Error(`ended before serving: ${out}`)));
      });
      const code = await new Promise((resolve) => { child.removeAllListeners('exit'); child.on('exit', (c) => resolve(c)); child.kill(signal); });
      assert.equal(code, 0, out);
      assert.match(out, /stopped/);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
