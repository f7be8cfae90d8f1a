// A small W3C WebDriver client for WebKitGTK's WebKitWebDriver driving
// MiniBrowser. Every call has a time-out: MiniBrowser cannot run headless,
// and without a display (or with a stuck browser) a request never answers.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import net from 'node:net';

export function miniBrowserPath() {
  if (process.env.MINIBROWSER) return process.env.MINIBROWSER;
  const lib = '/usr/lib';
  for (const arch of existsSync(lib) ? readdirSync(lib) : []) {
    for (const flavour of ['webkit2gtk-4.1', 'webkitgtk-6.0', 'webkit2gtk-4.0']) {
      const p = `${lib}/${arch}/${flavour}/MiniBrowser`;
      if (existsSync(p)) return p;
    }
  }
  return null;
}

const freePort = () => new Promise((resolve, reject) => {
  const s = net.createServer();
  s.once('error', reject);
  s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
});

// Key names as the tests write them (playwright's) to WebDriver's key codes.
const KEYS = {
  Enter: '\uE007', Tab: '\uE004', Escape: '\uE00C', Backspace: '\uE003', Space: ' ', ' ': ' ',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Home: '\uE011', End: '\uE010',
};
export const webdriverKey = (key) => KEYS[key] ?? key;

export class WebDriver {
  static async start({ display, timeout = 20000 }) {
    const port = await freePort();
    // Its own process group, so that stopping it also ends a browser it left.
    const child = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
      env: { ...process.env, DISPLAY: display }, stdio: ['ignore', 'ignore', 'pipe'], detached: true,
    });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr = (stderr + d).slice(-4000); });
    const driver = new WebDriver(`http://127.0.0.1:${port}`, child, timeout);
    const until = Date.now() + timeout;
    for (;;) {
      if (child.exitCode !== null) throw new Error(`WebKitWebDriver exited (${child.exitCode}): ${stderr}`);
      try { await driver.request('GET', '/status', undefined, 1000); return driver; } catch (e) {
        if (Date.now() > until) { driver.stop(); throw new Error(`WebKitWebDriver did not answer on port ${port}: ${e.message} ${stderr}`); }
        await new Promise((r) => setTimeout(r, 100));
      }
    }
  }

  constructor(url, child, timeout) { this.url = url; this.child = child; this.timeout = timeout; }

  async request(method, path, body, timeout = this.timeout) {
    let response;
    try {
      response = await fetch(this.url + path, {
        method, headers: { 'content-type': 'application/json; charset=utf-8' },
        body: body === undefined ? undefined : JSON.stringify(body), signal: AbortSignal.timeout(timeout),
      });
    } catch (e) {
      throw new Error(`WebDriver ${method} ${path}: ${e.name === 'TimeoutError' ? `no answer in ${timeout} ms` : e.message}`);
    }
    const json = await response.json().catch(() => ({}));
    if (!response.ok || (json.value && json.value.error)) {
      const v = json.value || {};
      throw new Error(`WebDriver ${method} ${path}: ${v.error || response.status}: ${v.message || ''}`);
    }
    return json.value;
  }

  async session(browserBinary) {
    const value = await this.request('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: browserBinary, args: ['--automation'] } } },
    });
    return new Session(this, value.sessionId, value.capabilities);
  }

  stop() {
    if (this.child.exitCode !== null) return;
    try { process.kill(-this.child.pid, 'SIGTERM'); } catch { this.child.kill(); }
  }
}

class Session {
  constructor(driver, id, capabilities) { this.driver = driver; this.id = id; this.capabilities = capabilities; }
  call(method, path, body, timeout) { return this.driver.request(method, `/session/${this.id}${path}`, body, timeout); }
  navigate(url) { return this.call('POST', '/url', { url }); }
  refresh() { return this.call('POST', '/refresh', {}); }
  // Runs `source` (a function's text) with one argument; its promise is awaited.
  async evaluate(source, arg, timeout) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${source})(arguments[0]))
        .then((value) => done({ value: value === undefined ? null : value }), (e) => done({ error: String(e && e.message || e) }));`;
    const r = await this.call('POST', '/execute/async', { script, args: [arg === undefined ? null : arg] }, timeout);
    if (r && r.error !== undefined) throw new Error(r.error);
    return r ? r.value : null;
  }
  async screenshot() { return Buffer.from(await this.call('GET', '/screenshot'), 'base64'); }
  actions(actions) { return this.call('POST', '/actions', { actions }); }
  releaseActions() { return this.call('DELETE', '/actions'); }
  windowRect(rect) { return this.call('POST', '/window/rect', rect); }
  close() { return this.call('DELETE', '', undefined, 5000).catch(() => {}); }
}
