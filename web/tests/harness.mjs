// Shared by the browser tests: Debian's chromium driven by playwright-core
// (no browser download), the built player in build-web/dist, and the static
// server of scripts/serve.mjs with the starter at /module/ and the test
// modules at /modules/. `start` and `open` give playwright's own API
// (Chromium); `forEachEngine` and `launch`, further down, run a test in
// Chromium, Firefox and WebKit through one small page API.
import { existsSync, readFileSync } from 'node:fs';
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
  return pngStats(page, await page.screenshot({ clip }));
}

// ---------------------------------------------------------------------------
// Every engine: Chromium (playwright-core, headless), Firefox ESR
// (puppeteer-core over WebDriver BiDi) and WebKitGTK (WebKitWebDriver with
// MiniBrowser), the last two on an Xvfb display that the harness starts (their
// headless modes draw no WebGL here). A cross-engine test uses one small
// page API:
//
//   forEachEngine((env) => {                            // a suite per engine, skipped where it is missing
//     test('...', async (t) => {
//       const page = await env.page();                 // a fresh page (its own storage)
//       await page.goto('?module=modules/controls/', { init: 'source run before the page' });
//       await page.evaluate((n) => n + 1, 1);          // a function and one JSON argument
//       await page.waitFor(() => window.exhibit, null, 15000);
//       await page.screenshot(clip);                   // PNG bytes of the viewport or a rect
//       await page.click(x, y); await page.tap(x, y);  // page.tap needs env.can.touch
//       await page.drag(from, to, { touch });          // a one-finger (or mouse) drag
//       await page.press('Enter'); await page.reload();
//       await page.setViewport(w, h);                  // throws { unreachable } where the engine cannot
//       await page.setOffline(true);                   // the network gone
//       await page.problems();                         // console errors and page errors so far
//     });
//   }, { generated });                                 // launch's options
//
// A test that needs what an engine cannot do skips there with its reason,
// e.g. `if (!env.can.touch) return t.skip(env.cannot.touch)`.
// EXHIBIT_ENGINES=chromium,firefox limits the engines.
import { spawn } from 'node:child_process';
import { after as afterAll, before as beforeAll, describe } from 'node:test';
import { WebDriver, miniBrowserPath, webdriverKey } from './webdriver.mjs';

export const ENGINES = ['chromium', 'firefox', 'webkit'];

const which = (name) => {
  try { return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim() || null; } catch { return null; }
};
export const firefoxPath = () => process.env.FIREFOX || which('firefox-esr') || which('firefox');

// Why an engine cannot run here (a skip reason), or null.
export function engineMissing(engine) {
  const wanted = process.env.EXHIBIT_ENGINES;
  if (wanted && !wanted.split(',').map((s) => s.trim()).includes(engine)) return `EXHIBIT_ENGINES=${wanted} leaves ${engine} out`;
  const xvfb = which('Xvfb') ? null : 'Xvfb is not installed (make deps-web installs it)';
  switch (engine) {
    case 'chromium': return chromiumPath() ? null : 'chromium is not installed (make deps-web installs it)';
    case 'firefox': return firefoxPath() ? xvfb : 'firefox-esr is not installed (make deps-web installs it)';
    case 'webkit':
      if (!which('WebKitWebDriver') || !miniBrowserPath()) return 'webkit2gtk-driver (WebKitWebDriver, MiniBrowser) is not installed (make deps-web installs it)';
      return xvfb;
    default: return `no engine '${engine}'`;
  }
}

// One Xvfb per test process, on the first free display from EXHIBIT_DISPLAY
// (default 71) on, stopped when the last engine using it closes.
let xvfb = null;
async function display() {
  if (xvfb) { xvfb.users++; return xvfb.display; }
  const from = Number(process.env.EXHIBIT_DISPLAY || 71);
  for (let n = from; n < from + 40; n++) {
    if (existsSync(`/tmp/.X${n}-lock`) || existsSync(`/tmp/.X11-unix/X${n}`)) continue;
    const child = spawn('Xvfb', [`:${n}`, '-screen', '0', '1600x1200x24', '-nolisten', 'tcp', '-noreset'], { stdio: 'ignore' });
    // Another test process may start on the same number at the same time:
    // the display is ours once its lock names our server.
    const ours = () => { try { return Number(readFileSync(`/tmp/.X${n}-lock`, 'utf8').trim()) === child.pid && existsSync(`/tmp/.X11-unix/X${n}`); } catch { return false; } };
    const until = Date.now() + 5000;
    while (Date.now() < until && child.exitCode === null && !ours()) await new Promise((r) => setTimeout(r, 25));
    if (child.exitCode === null && ours()) {
      xvfb = { display: `:${n}`, child, users: 1 };
      return xvfb.display;
    }
    child.kill();
  }
  throw new Error(`no free X display from :${from} on`);
}
function releaseDisplay() {
  if (xvfb && --xvfb.users === 0) { xvfb.child.kill(); xvfb = null; }
}

// What a page records of its console: captured in the page itself where the
// driver has no console events (WebKitGTK's WebDriver).
const CAPTURE = `<script>(() => {
  const log = window.__exhibitLog = [];
  const text = (args) => args.map((a) => (a instanceof Error ? a.message : typeof a === 'string' ? a : String(a))).join(' ');
  for (const type of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[type].bind(console);
    console[type] = (...args) => { log.push([type === 'warn' ? 'warning' : type, text(args)]); original(...args); };
  }
  addEventListener('error', (e) => log.push(['pageerror', e.message]));
  addEventListener('unhandledrejection', (e) => log.push(['pageerror', String(e.reason && e.reason.message || e.reason)]));
})();</script>`;

// The page API over each driver. `env.base` is the served root.
class BasePage {
  constructor(env) { this.env = env; this.logLines = []; this.problemLines = []; }
  record(type, text) {
    this.logLines.push(`${type}: ${text}`);
    if (type === 'error') this.problemLines.push(text);
    if (type === 'pageerror') this.problemLines.push(`page error: ${text}`);
  }
  url(query) { return /^[a-z]+:/.test(query) ? query : this.env.base + query; }
  async waitFor(fn, arg = null, timeout = 15000) {
    const until = Date.now() + timeout;
    for (;;) {
      const v = await this.evaluate(fn, arg);
      if (v) return v;
      if (Date.now() > until) throw new Error(`waitFor: ${fn} still false after ${timeout} ms`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  async log() { await this.pull(); return this.logLines; }
  async problems() { await this.pull(); return this.problemLines; }
  async pull() {}
  async frames(n = 1) { return this.evaluate(frameWait, n); }
  // A network gone: the harness's server drops every connection while offline.
  async setOffline(offline) { this.env.setOffline(offline); }
  async drag(from, to, { touch = false, steps = 12 } = {}) {
    await this.pointer(touch, 'down', from);
    await this.frames(2);
    for (let k = 1; k <= steps; k++) {
      await this.pointer(touch, 'move', [from[0] + ((to[0] - from[0]) * k) / steps, from[1] + ((to[1] - from[1]) * k) / steps]);
      await this.frames(1);
    }
    await this.pointer(touch, 'up', to);
    await this.frames(2);
  }
  async tap(x, y) {
    await this.pointer(true, 'down', [x, y]);
    await this.frames(2);
    await this.pointer(true, 'up', [x, y]);
    await this.frames(2);
  }
}

function frameWait(count) {
  return new Promise((done) => {
    let left = count;
    const next = () => (--left <= 0 ? done(true) : requestAnimationFrame(next));
    requestAnimationFrame(next);
  });
}

class ChromiumPage extends BasePage {
  static async open(env, viewport) {
    const p = new ChromiumPage(env);
    p.context = await env.browser.newContext({ viewport, hasTouch: true });
    p.page = await p.context.newPage();
    p.page.on('console', (m) => p.record(m.type(), m.text()));
    p.page.on('pageerror', (e) => p.record('pageerror', e.message));
    return p;
  }
  async goto(query, { init } = {}) { if (init) await this.page.addInitScript(init); await this.page.goto(this.url(query)); }
  reload() { return this.page.reload(); }
  evaluate(fn, arg = null) { return this.page.evaluate(fn, arg); }
  screenshot(clip) { return this.page.screenshot(clip ? { clip } : {}); }
  click(x, y) { return this.page.mouse.click(x, y); }
  press(key) { return this.page.keyboard.press(key); }
  setViewport(width, height) { return this.page.setViewportSize({ width, height }); }
  async setOffline(offline) { await this.context.setOffline(offline); }
  async pointer(touch, phase, [x, y]) {
    if (!touch) {
      if (phase === 'down') { await this.page.mouse.move(x, y); await this.page.mouse.down(); } else if (phase === 'move') await this.page.mouse.move(x, y); else await this.page.mouse.up();
      return;
    }
    this.cdp ||= await this.context.newCDPSession(this.page);
    const type = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[phase];
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: phase === 'up' ? [] : [{ x, y, id: 1 }] });
  }
  close() { return this.context.close(); }
}

class FirefoxPage extends BasePage {
  static async open(env, viewport) {
    const p = new FirefoxPage(env);
    p.context = await env.browser.createBrowserContext();
    p.page = await p.context.newPage();
    await p.page.setViewport({ ...viewport, hasTouch: true });
    p.page.on('console', (m) => p.record(m.type(), m.text()));
    p.page.on('pageerror', (e) => p.record('pageerror', e.message));
    return p;
  }
  async goto(query, { init } = {}) { if (init) await this.page.evaluateOnNewDocument(init); await this.page.goto(this.url(query)); }
  reload() { return this.page.reload(); }
  evaluate(fn, arg = null) { return this.page.evaluate(fn, arg); }
  async screenshot(clip) { return Buffer.from(await this.page.screenshot(clip ? { clip } : {})); }
  click(x, y) { return this.page.mouse.click(x, y); }
  press(key) { return this.page.keyboard.press(key); }
  setViewport(width, height) { return this.page.setViewport({ width, height, hasTouch: true }); }
  async pointer(touch, phase, [x, y]) {
    if (touch) {
      const t = this.page.touchscreen;
      if (phase === 'down') this.finger = await t.touchStart(x, y);
      else if (phase === 'move') await (this.finger ? this.finger.move(x, y) : t.touchMove(x, y));
      else await (this.finger ? this.finger.end() : t.touchEnd());
      if (phase === 'up') this.finger = null;
      return;
    }
    const m = this.page.mouse;
    if (phase === 'down') { await m.move(x, y); await m.down(); } else if (phase === 'move') await m.move(x, y); else await m.up();
  }
  close() { return this.context.close(); }
}

class WebKitPage extends BasePage {
  static async open(env, viewport) {
    const p = new WebKitPage(env);
    p.session = await env.driver.session(miniBrowserPath());
    try {
      await p.setViewport(viewport.width, viewport.height);
    } catch (e) {
      await p.close();
      throw e;
    }
    return p;
  }
  async goto(query, { init } = {}) {
    await this.pull();
    this.env.injected = CAPTURE + (init ? `<script>${init}</script>` : '');
    await this.session.navigate(this.url(query));
  }
  async reload() { await this.pull(); await this.session.refresh(); }
  evaluate(fn, arg = null) { return this.session.evaluate(fn.toString(), arg); }
  async pull() {
    const lines = await this.session.evaluate('() => { const l = window.__exhibitLog || []; window.__exhibitLog = []; return l; }').catch(() => []);
    for (const [type, text] of lines || []) this.record(type, text);
  }
  async screenshot(clip) {
    const png = await this.session.screenshot();
    if (!clip) return png;
    // WebDriver shoots the viewport: the rect is cut out in the page.
    const cut = await this.session.evaluate(`async ([b64, c]) => {
      const img = new Image(); img.src = 'data:image/png;base64,' + b64; await img.decode();
      const s = img.width / innerWidth, k = document.createElement('canvas');
      k.width = Math.round(c.width * s); k.height = Math.round(c.height * s);
      k.getContext('2d').drawImage(img, c.x * s, c.y * s, c.width * s, c.height * s, 0, 0, k.width, k.height);
      return k.toDataURL('image/png').split(',')[1];
    }`, [png.toString('base64'), clip]);
    return Buffer.from(cut, 'base64');
  }
  async click(x, y) {
    await this.session.actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
      { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' }, { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }]);
  }
  async press(key) {
    const value = webdriverKey(key);
    await this.session.actions([{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }]);
  }
  // The window is sized so that the page gets the size asked for: the
  // window's frame (MiniBrowser's toolbar) is measured once the window has
  // taken a size, and added. The toolbar also keeps the window from getting
  // narrower than its own width.
  async setViewport(width, height) {
    const settled = async (test) => {
      let last = null;
      for (const until = Date.now() + 3000; Date.now() < until; await new Promise((r) => setTimeout(r, 30))) {
        last = await this.evaluate(() => [innerWidth, innerHeight, outerWidth, outerHeight]);
        if (test(last)) return last;
      }
      return last;
    };
    await this.session.windowRect({ width, height });
    const [iw, ih, ow, oh] = await settled(([, , ow, oh]) => ow === width && oh === height);
    await this.session.windowRect({ width: width + (ow - iw), height: height + (oh - ih) });
    const [w, h] = await settled(([w, h]) => w === width && h === height);
    if (w !== width || h !== height) {
      throw Object.assign(new Error(`MiniBrowser cannot show a ${width} x ${height} viewport (it gets ${w} x ${h}: its window has a minimum size)`), { unreachable: true });
    }
  }
  async pointer(touch, phase, [x, y]) {
    if (touch) throw new Error(this.env.cannot.touch);
    const move = { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 };
    const step = phase === 'down' ? [move, { type: 'pointerDown', button: 0 }] : phase === 'move' ? [move] : [{ type: 'pointerUp', button: 0 }];
    await this.session.actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: step }]);
  }
  async close() { await this.session.close(); }
}

// The served player and modules (as `start` serves them) and one engine.
export async function launch(engine, { generated } = {}) {
  const env = {
    engine, injected: '', offline: false,
    can: { touch: engine !== 'webkit' },
    cannot: { touch: engine === 'webkit' ? "WebKitGTK's WebDriver sends touch actions as mouse events, so real touch cannot be tested there" : null },
  };
  const mounts = [['/', dist], ['/module/', path.join(repo, 'samples/starter')], ['/modules/', path.join(here, 'modules')], ['/samples/', path.join(repo, 'samples')]];
  if (generated) mounts.push(['/generated/', generated]);
  const server = await serve(mounts, { port: 0, inject: () => env.injected });
  server.on('connection', (socket) => { if (env.offline) socket.destroy(); });
  env.setOffline = (offline) => { env.offline = offline; if (offline) server.closeAllConnections(); };
  env.base = `http://127.0.0.1:${server.address().port}/`;
  const closers = [() => new Promise((r) => { server.closeAllConnections(); server.close(r); })];
  try {
    if (engine === 'chromium') {
      const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--no-first-run', '--autoplay-policy=no-user-gesture-required'];
      if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
      env.browser = await chromium.launch({ executablePath: chromiumPath(), args });
      closers.unshift(() => env.browser.close());
      env.open = (viewport) => ChromiumPage.open(env, viewport);
    } else if (engine === 'firefox') {
      const { default: puppeteer } = await import('puppeteer-core');
      const d = await display();
      closers.push(releaseDisplay);
      env.browser = await puppeteer.launch({
        browser: 'firefox', executablePath: firefoxPath(), headless: false, protocol: 'webDriverBiDi',
        env: { ...process.env, DISPLAY: d }, timeout: 30000, protocolTimeout: 30000,
        extraPrefsFirefox: { 'media.autoplay.default': 0, 'dom.w3c_touch_events.enabled': 1, 'browser.shell.checkDefaultBrowser': false },
      });
      closers.unshift(() => env.browser.close());
      env.open = (viewport) => FirefoxPage.open(env, viewport);
    } else if (engine === 'webkit') {
      const d = await display();
      closers.push(releaseDisplay);
      env.driver = await WebDriver.start({ display: d });
      closers.unshift(() => env.driver.stop());
      env.open = (viewport) => WebKitPage.open(env, viewport);
    } else throw new Error(`no engine '${engine}'`);
  } catch (e) {
    for (const c of closers) await c();
    throw e;
  }
  const pages = new Set();
  env.page = async ({ viewport = { width: 960, height: 640 } } = {}) => {
    // WebKitGTK's session is one window: one page at a time.
    if (engine === 'webkit') for (const p of pages) { await p.close(); pages.delete(p); }
    const p = await env.open(viewport);
    pages.add(p);
    return p;
  };
  env.close = async () => {
    for (const p of pages) await p.close().catch(() => {});
    for (const c of closers) await c();
  };
  return env;
}

// A suite per engine (skipped, with the reason, where the engine is missing)
// whose tests share one launched engine: `body(env)` defines the tests; env
// is filled in before the first runs.
export function forEachEngine(body, options = {}) {
  for (const engine of ENGINES) {
    describe(engine, { skip: engineMissing(engine) || false }, () => {
      const env = { engine };
      let launched = null;
      beforeAll(async () => { launched = await launch(engine, options); Object.assign(env, launched); });
      afterAll(() => launched?.close());
      body(env);
    });
  }
}

// Pixel statistics (as pixelStats) of a PNG, decoded in a page.
export async function pngStats(page, png) {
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

// The bounding rect of the first element matching a selector (viewport pixels).
export const rectOf = (page, selector) => page.evaluate((s) => {
  const e = typeof s === 'string' ? document.querySelector(s) : null;
  if (!e) return null;
  const r = e.getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height };
}, selector);
