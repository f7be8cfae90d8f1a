// Shared by the browser tests: Debian's chromium driven by playwright-core
// (no browser download), the built player in build-web/dist, and the static
// server of scripts/serve.mjs with the starter at /module/ and the test
// modules at /modules/.
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../scripts/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../..');
export const dist = process.env.EXHIBIT_WEB_DIST || path.join(repo, 'build-web/dist');

// The chromium binary itself rather than Debian's wrapper script.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const p of ['/usr/lib/chromium/chromium', '/usr/lib/chromium-browser/chromium-browser']) if (existsSync(p)) return p;
  try { return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim(); } catch { return null; }
}

// `generated`: a folder of modules made by the tests, served at /generated/.
export async function start({ generated } = {}) {
  const mounts = [
    ['/', dist],
    ['/module/', path.join(repo, 'samples/starter')],
    ['/modules/', path.join(here, 'modules')],
    ['/samples/', path.join(repo, 'samples')],
  ];
  if (generated) mounts.push(['/generated/', generated]);
  const server = await serve(mounts, { port: 0 });
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath(), args });
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    base,
    browser,
    async close() { await browser.close(); await new Promise((r) => server.close(r)); },
  };
}

// A page of the player (touch enabled, a phone-like viewport unless given),
// with every console error and page error collected.
export async function open(env, query = '', options = {}) {
  const context = await env.browser.newContext({ viewport: options.viewport || { width: 960, height: 640 }, hasTouch: true });
  const page = await context.newPage();
  const problems = [];
  const log = [];
  page.on('console', (m) => { log.push(`${m.type()}: ${m.text()}`); if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await page.goto(env.base + query);
  return { page, problems, log, context };
}

export async function firstFrame(page) {
  await page.waitForFunction(() => window.exhibit && window.exhibit.firstFrameMs !== null, null, { timeout: 15000 });
  return page.evaluate(() => window.exhibit.firstFrameMs);
}

export const frames = (page, n = 1) => page.evaluate((count) => new Promise((done) => {
  let left = count;
  const next = () => (--left <= 0 ? done() : requestAnimationFrame(next));
  requestAnimationFrame(next);
}), n);

// Touch input through the browser's own touch events (Pointer Events follow).
export async function touch(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    async drag(from, to, steps = 12) {
      await send('touchStart', [{ x: from[0], y: from[1], id: 1 }]);
      await frames(page, 2);
      for (let k = 1; k <= steps; k++) {
        const x = from[0] + ((to[0] - from[0]) * k) / steps, y = from[1] + ((to[1] - from[1]) * k) / steps;
        await send('touchMove', [{ x, y, id: 1 }]);
        await frames(page, 1);
      }
      await send('touchEnd', []);
      await frames(page, 2);
    },
    async tap(at) {
      await send('touchStart', [{ x: at[0], y: at[1], id: 1 }]);
      await frames(page, 2);
      await send('touchEnd', []);
      await frames(page, 2);
    },
  };
}

// Pixels of a screenshot, decoded in the page: counts of the pixels that
// differ from the most common colour, and of greenish ones.
export async function pixelStats(page, clip) {
  const png = await page.screenshot({ clip });
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 4) { const k = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2]; counts.set(k, (counts.get(k) || 0) + 1); }
    let top = 0, topCount = 0;
    for (const [k, n] of counts) if (n > topCount) { top = k; topCount = n; }
    let green = 0, red = 0;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i + 1] > 90 && d[i + 1] > d[i] * 1.5 && d[i + 1] > d[i + 2] * 1.5) green++;
      if (d[i] > 90 && d[i] > d[i + 1] * 1.5 && d[i] > d[i + 2] * 1.5) red++;
    }
    return { pixels: d.length / 4, background: top, other: d.length / 4 - topCount, green, red, colours: counts.size };
  }, png.toString('base64'));
}
