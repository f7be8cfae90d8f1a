// A small static server for the web player: the built page at "/" and a
// module folder, served as it is, at "/module/". Listens on 127.0.0.1 only.
// Compressed when the browser takes it (compressed.mjs).
//
//   node web/scripts/serve.mjs DIST MODULE_FOLDER [--port N]
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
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

// mounts: [[urlPrefix, folder], ...], the longest prefix first. `inject`
// (the tests' hook): a function giving HTML to put at the start of every
// served page's <head>, or nothing.
export function serve(mounts, { port = 8080, host = '127.0.0.1', inject = null } = {}) {
  const roots = mounts.map(([prefix, folder]) => [prefix, path.resolve(folder)]).sort((a, b) => b[0].length - a[0].length);
  const server = createServer(async (req, res) => {
    const fail = (code, text) => { res.writeHead(code, { 'content-type': 'text/plain; charset=utf-8' }); res.end(text); };
    if (req.method !== 'GET' && req.method !== 'HEAD') return fail(405, 'method not allowed');
    let pathname;
    try { pathname = decodeURIComponent(new URL(req.url, 'http://localhost').pathname); } catch { return fail(400, 'bad path'); }
    if (pathname.includes('\0')) return fail(400, 'bad path');
    const mount = roots.find(([prefix]) => pathname === prefix.slice(0, -1) || pathname.startsWith(prefix));
    if (!mount) return fail(404, 'not found');
    if (pathname === mount[0].slice(0, -1)) { res.writeHead(301, { location: mount[0] }); return res.end(); }
    const [prefix, root] = mount;
    let file = path.resolve(root, `.${path.sep}${pathname.slice(prefix.length)}`);
    // Nothing outside the mounted folder, by path or by symbolic link.
    try {
      let stat = await fs.stat(file);
      if (stat.isDirectory()) { file = path.join(file, 'index.html'); stat = await fs.stat(file); }
      const real = await fs.realpath(file);
      const realRoot = await fs.realpath(root);
      if (real !== realRoot && !real.startsWith(realRoot + path.sep)) return fail(403, 'forbidden');
      const type = TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
      const headers = { 'content-type': type, 'cache-control': 'no-cache', 'x-content-type-options': 'nosniff' };
      const extra = inject && type.startsWith('text/html') ? inject(pathname) : '';
      if (extra) {
        const page = (await fs.readFile(real, 'utf8')).replace(/<head[^>]*>/i, (head) => head + extra);
        const body = Buffer.from(page);
        res.writeHead(200, { ...headers, 'content-length': body.length });
        return res.end(req.method === 'HEAD' ? undefined : body);
      }
      const coded = await compressedVariant(real, stat, req.headers['accept-encoding']);
      res.writeHead(200, {
        ...headers,
        'content-length': coded ? coded.size : stat.size,
        ...(coded && { 'content-encoding': coded.encoding }),
        vary: 'accept-encoding',
      });
      if (req.method === 'HEAD') return res.end();
      if (coded && coded.body) return res.end(coded.body);
      createReadStream(coded ? coded.path : real).pipe(res);
    } catch {
      fail(404, 'not found');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const portAt = args.indexOf('--port');
  const port = portAt >= 0 ? Number(args.splice(portAt, 2)[1]) : Number(process.env.PORT || 8080);
  const [dist, moduleFolder] = args;
  if (!dist || !moduleFolder) {
    console.error('usage: node serve.mjs DIST MODULE_FOLDER [--port N]');
    process.exit(2);
  }
  try {
    await fs.access(path.join(moduleFolder, 'scene.json'));
  } catch {
    console.error(`serve: ${moduleFolder} has no scene.json`);
    process.exit(2);
  }
  const server = await serve([['/', dist], ['/module/', moduleFolder]], { port }).catch((e) => {
    console.error(`serve: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
  const { port: actual } = server.address();
  console.log(`Serving ${moduleFolder} at http://127.0.0.1:${actual}/ (Ctrl-C stops)`);
}
