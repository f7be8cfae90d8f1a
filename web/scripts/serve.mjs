// A small static server for the web player: the built page at "/" and a
// module folder, served as it is, at "/module/". Listens on 127.0.0.1 only.
// Compressed when the browser takes it (compressed.mjs).
//
//   node web/scripts/serve.mjs DIST MODULE_FOLDER [--port N] [--frame-ancestors SOURCES]
import { randomBytes } from 'node:crypto';
import { createServer } from 'node:http';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { compressedVariant } from './compressed.mjs';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.json': 'application/json; charset=utf-8', '.wasm': 'application/wasm',
  '.glb': 'model/gltf-binary', '.wav': 'audio/wav', '.mp3': 'audio/mpeg', '.ogg': 'audio/ogg', '.m4a': 'audio/mp4',
  '.ttf': 'font/ttf', '.otf': 'font/otf', '.woff': 'font/woff', '.woff2': 'font/woff2', '.png': 'image/png',
  '.jpg': 'image/jpeg', '.svg': 'image/svg+xml', '.txt': 'text/plain; charset=utf-8',
};

// The Content-Security-Policy the player needs: its own scripts and wasm,
// its injected styles, models' images and sounds decoded from blobs; framed
// only by `frameAncestors` (a CSP source list: "'self'" by default, "'none'",
// or the origins of a learning platform that embeds the player).
export function contentSecurityPolicy(frameAncestors = "'self'", nonce = '') {
  return [
    "default-src 'self'", `script-src 'self' 'wasm-unsafe-eval'${nonce ? ` 'nonce-${nonce}'` : ''}`, "style-src 'self' 'unsafe-inline'",
    "img-src 'self' data: blob:", "media-src 'self' data: blob:", "font-src 'self' data: blob:",
    "connect-src 'self' data: blob:", "worker-src 'self' blob:", "object-src 'none'", "base-uri 'self'",
    "form-action 'none'", `frame-ancestors ${frameAncestors}`,
  ].join('; ');
}

const inside = (file, root) => file === root || file.startsWith(root + path.sep);

// The file a request names, or the status to answer: the path is checked
// against the mount before anything is looked up (so that no answer tells
// whether a file outside exists), then again once symbolic links are
// resolved; a folder serves its index.html; only regular files are served.
async function find(root, rest) {
  const file = path.resolve(root, `.${path.sep}${rest}`);
  if (!inside(file, root)) return { status: 404 };
  try {
    const realRoot = await fs.realpath(root);
    let real = await fs.realpath(file);
    if (!inside(real, realRoot)) return { status: 404 };
    let stat = await fs.stat(real);
    if (stat.isDirectory()) {
      real = await fs.realpath(path.join(real, 'index.html'));
      if (!inside(real, realRoot)) return { status: 404 };
      stat = await fs.stat(real);
    }
    if (!stat.isFile()) return { status: 404 };
    return { real };
  } catch (e) {
    return { status: e && e.code === 'EACCES' ? 403 : 404 };
  }
}

// mounts: [[urlPrefix, folder], ...], the longest prefix first. Answers only
// requests whose Host is the address it listens on (or localhost at its
// port), so that a page of another site cannot reach it by DNS rebinding.
// `inject` (the tests' hook): a function giving HTML to put at the start of
// every served page's <head>, or nothing; its scripts run under a nonce that
// the page's policy names, so the policy is the same as without the hook.
export function serve(mounts, { port = 8080, host = '127.0.0.1', frameAncestors = "'self'", inject = null } = {}) {
  const roots = mounts.map(([prefix, folder]) => [prefix, path.resolve(folder)]).sort((a, b) => b[0].length - a[0].length);
  const policy = contentSecurityPolicy(frameAncestors);
  const framing = frameAncestors === "'none'" ? { 'x-frame-options': 'DENY' }
    : frameAncestors === "'self'" ? { 'x-frame-options': 'SAMEORIGIN' } : {};
  const guard = { 'content-security-policy': policy, 'x-content-type-options': 'nosniff', ...framing };
  let hosts = new Set();
  const server = createServer(async (req, res) => {
    const fail = (code, text) => {
      if (res.headersSent) return res.destroy();
      res.writeHead(code, { 'content-type': 'text/plain; charset=utf-8', ...guard });
      res.end(text);
    };
    try {
      if (!hosts.has(String(req.headers.host || '').toLowerCase())) return fail(421, 'this server answers only for its own address');
      if (req.method !== 'GET' && req.method !== 'HEAD') return fail(405, 'method not allowed');
      let pathname;
      try { pathname = decodeURIComponent(new URL(req.url, 'http://localhost').pathname); } catch { return fail(400, 'bad path'); }
      if (pathname.includes('\0')) return fail(400, 'bad path');
      const mount = roots.find(([prefix]) => pathname === prefix.slice(0, -1) || pathname.startsWith(prefix));
      if (!mount) return fail(404, 'not found');
      if (pathname === mount[0].slice(0, -1)) { res.writeHead(301, { location: mount[0], ...guard }); return res.end(); }
      const [prefix, root] = mount;
      const found = await find(root, pathname.slice(prefix.length));
      if (!found.real) return fail(found.status, found.status === 403 ? 'forbidden' : 'not found');
      // Opened before answering: a file that cannot be read is an error status, not a cut-off 200.
      let handle;
      try { handle = await fs.open(found.real, 'r'); } catch (e) { return fail(e && e.code === 'EACCES' ? 403 : 404, 'cannot read'); }
      const stat = await handle.stat();
      const type = TYPES[path.extname(found.real).toLowerCase()] || 'application/octet-stream';
      const extra = inject && type.startsWith('text/html') ? inject(pathname) : '';
      if (extra) {
        const nonce = randomBytes(12).toString('base64');
        const tagged = extra.replace(/<script(?=[\s>])/gi, `<script nonce="${nonce}"`);
        const page = (await handle.readFile('utf8')).replace(/<head[^>]*>/i, (head) => head + tagged);
        await handle.close();
        const body = Buffer.from(page);
        res.writeHead(200, {
          'content-type': type, 'content-length': body.length, 'cache-control': 'no-cache',
          ...guard, 'content-security-policy': contentSecurityPolicy(frameAncestors, nonce),
        });
        return res.end(req.method === 'HEAD' ? undefined : body);
      }
      let coded = null;
      try { coded = await compressedVariant(found.real, stat, req.headers['accept-encoding']); } catch { coded = null; }
      if (coded && coded.path) {
        // A compressed copy beside the file: sent in its place, opened before answering too.
        try {
          const copy = await fs.open(coded.path, 'r');
          await handle.close();
          handle = copy;
        } catch { coded = null; }
      }
      res.writeHead(200, {
        'content-type': type,
        'content-length': coded ? coded.size : stat.size,
        'cache-control': 'no-cache',
        ...(coded && { 'content-encoding': coded.encoding }),
        vary: 'accept-encoding',
        ...guard,
      });
      if (req.method === 'HEAD' || (coded && coded.body)) {
        await handle.close();
        return res.end(req.method === 'HEAD' ? undefined : coded.body);
      }
      const stream = handle.createReadStream();
      stream.on('error', () => res.destroy());
      stream.pipe(res);
    } catch {
      fail(500, 'server error');
    }
  });
  server.on('clientError', (e, socket) => socket.destroy());
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const bound = server.address().port;
      hosts = new Set([`${host}:${bound}`, `localhost:${bound}`]);
      resolve(server);
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const portAt = args.indexOf('--port');
  const port = portAt >= 0 ? Number(args.splice(portAt, 2)[1]) : Number(process.env.PORT || 8080);
  // Who may frame the player (a CSP source list), for a learning platform that embeds it.
  const framingAt = args.indexOf('--frame-ancestors');
  const frameAncestors = framingAt >= 0 ? args.splice(framingAt, 2)[1] : (process.env.FRAME_ANCESTORS || "'self'");
  const [dist, moduleFolder] = args;
  if (!dist || !moduleFolder) {
    console.error("usage: node serve.mjs DIST MODULE_FOLDER [--port N] [--frame-ancestors \"'self' https://lms.example\"]");
    process.exit(2);
  }
  try {
    await fs.access(path.join(moduleFolder, 'scene.json'));
  } catch {
    console.error(`serve: ${moduleFolder} has no scene.json`);
    process.exit(2);
  }
  const server = await serve([['/', dist], ['/module/', moduleFolder]], { port, frameAncestors }).catch((e) => {
    console.error(`serve: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
  const { port: actual } = server.address();
  console.log(`Serving ${moduleFolder} at http://127.0.0.1:${actual}/ (Ctrl-C stops)`);
}
