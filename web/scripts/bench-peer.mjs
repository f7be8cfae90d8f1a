// make web-bench: the web player beside the best-known web 3D viewer
// (<model-viewer>, a dev dependency), in one headless chromium, on the same
// generated .glb served by the same compressing server (serve.mjs): bytes on
// the wire as served, the first frame with the model on screen (found on the
// pixels of the screencast, not on a draw call), the orbit's frame interval
// and main-thread time while a finger drags, at 1x and 4x CPU throttling and
// on a slow network. Runs alternate between the two; figures are medians.
//   node web/scripts/bench-peer.mjs DIST [--runs N]
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Document, NodeIO } from '@gltf-transform/core';
import { chromium } from 'playwright-core';
import { precompress } from './compressed.mjs';
import { serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const dist = path.resolve(args.find((a) => !a.startsWith('--')) || path.join(here, '../../build-web/dist'));
const runsAt = args.indexOf('--runs');
const RUNS = runsAt >= 0 ? Number(args[runsAt + 1]) : 5;
const VIEWPORT = { width: 960, height: 640 };
// Exhibit's stage at this viewport (the scene's 16:9 within the window's height less its bar).
const STAGE = { width: Math.round(((VIEWPORT.height - 56) * 16) / 9), height: VIEWPORT.height - 56 };
// A slow 4G connection, as chromium's devtools name it.
const SLOW = { offline: false, latency: 150, downloadThroughput: (1.6e6 / 8) * 0.9, uploadThroughput: (750e3 / 8) * 0.9 };
const PROFILES = [
  { name: '1x CPU', cpu: 1 },
  { name: '4x CPU', cpu: 4 },
  { name: 'slow 4G', cpu: 1, network: SLOW },
];

// A red sphere of 64 x 32 segments with normals, written by glTF Transform.
async function sphereGlb() {
  const seg = 64, rings = 32;
  const pos = [], nrm = [], idx = [];
  for (let r = 0; r <= rings; r++) {
    const v = (r / rings) * Math.PI;
    for (let s = 0; s <= seg; s++) {
      const u = (s / seg) * 2 * Math.PI;
      const n = [Math.sin(v) * Math.cos(u), Math.cos(v), Math.sin(v) * Math.sin(u)];
      nrm.push(...n);
      pos.push(...n.map((x) => x * 0.5));
    }
  }
  for (let r = 0; r < rings; r++) {
    for (let s = 0; s < seg; s++) {
      const a = r * (seg + 1) + s, b = a + seg + 1;
      idx.push(a, a + 1, b, b, a + 1, b + 1);
    }
  }
  const doc = new Document();
  const buffer = doc.createBuffer();
  const accessor = (type, array) => doc.createAccessor().setType(type).setArray(array).setBuffer(buffer);
  const material = doc.createMaterial('Cell').setBaseColorFactor([0.85, 0.08, 0.08, 1]).setMetallicFactor(0).setRoughnessFactor(0.6);
  const primitive = doc.createPrimitive()
    .setAttribute('POSITION', accessor('VEC3', new Float32Array(pos)))
    .setAttribute('NORMAL', accessor('VEC3', new Float32Array(nrm)))
    .setIndices(accessor('SCALAR', new Uint16Array(idx)))
    .setMaterial(material);
  const node = doc.createNode('Cell').setMesh(doc.createMesh('Cell').addPrimitive(primitive));
  doc.createScene('Scene').addChild(node);
  return new NodeIO().writeBinary(doc);
}

async function makeSite(root) {
  const module = path.join(root, 'module');
  const peer = path.join(root, 'peer');
  mkdirSync(path.join(module, 'models'), { recursive: true });
  mkdirSync(peer, { recursive: true });
  const glb = await sphereGlb();
  writeFileSync(path.join(module, 'models/cell.glb'), glb);
  writeFileSync(path.join(module, 'scene.json'), JSON.stringify({
    format: 'exhibit-scene/1',
    assets: { meshes: { Cell: { file: 'models/cell.glb' } } },
    objects: [
      { name: 'Main Camera', position: [0, 0, -2.2], components: [{ type: 'engine.Camera', main: true, fieldOfView: 45 }] },
      { name: 'Model', components: [{ type: 'Vendrake.ObjectOrbitClamped', speed: 5 }],
        children: [{ name: 'Cell', components: [{ type: 'engine.MeshRenderer', mesh: '@Cell' }] }] },
    ],
  }));
  const require = createRequire(import.meta.url);
  const viewer = path.join(path.dirname(require.resolve('@google/model-viewer/package.json')), 'dist/model-viewer.min.js');
  copyFileSync(viewer, path.join(peer, 'model-viewer.min.js'));
  writeFileSync(path.join(peer, 'index.html'), `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>model-viewer</title><script type="module" src="model-viewer.min.js"></script>
<style>body { margin: 0; } model-viewer { width: ${STAGE.width}px; height: ${STAGE.height}px; display: block; margin: 8px auto; }</style>
</head><body><model-viewer src="../module/models/cell.glb" camera-controls interaction-prompt="none" alt="a cell"></model-viewer></body></html>
`);
  precompress(peer);
  return { glbBytes: glb.length, version: JSON.parse(readFileSync(path.join(path.dirname(viewer), '../package.json'), 'utf8')).version };
}

const median = (xs) => {
  const s = xs.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};
const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN;
};

// Red pixels of each screencast frame (JPEG), counted in an unthrottled page.
async function redCounts(decoder, shots) {
  return decoder.evaluate(async (list) => {
    const out = [];
    const c = document.createElement('canvas');
    const g = c.getContext('2d', { willReadFrequently: true });
    for (const b64 of list) {
      const img = new Image();
      img.src = `data:image/jpeg;base64,${b64}`;
      await img.decode();
      c.width = img.width; c.height = img.height;
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      let red = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] > 90 && d[i] > 2 * d[i + 1] && d[i] > 2 * d[i + 2]) red++;
      out.push(red / (d.length / 4));
    }
    return out;
  }, shots.map((s) => s.data));
}

async function run(browser, decoder, base, viewer, profile) {
  const context = await browser.newContext({ viewport: VIEWPORT, hasTouch: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (profile.network) await cdp.send('Network.emulateNetworkConditions', profile.network);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: profile.cpu });
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  const shots = [];
  cdp.on('Page.screencastFrame', (e) => {
    shots.push({ data: e.data, t: e.metadata.timestamp * 1000 });
    cdp.send('Page.screencastFrameAck', { sessionId: e.sessionId }).catch(() => {});
  });
  await cdp.send('Page.startScreencast', { format: 'jpeg', quality: 60, everyNthFrame: 1 });
  const url = viewer === 'exhibit' ? `${base}?module=site/module/` : `${base}site/peer/`;
  await page.goto(url);
  const timeout = 60000;
  if (viewer === 'exhibit') await page.waitForFunction(() => window.exhibit && window.exhibit.redraw && window.exhibit.redraw.firstContentMs !== null, null, { timeout });
  else await page.waitForFunction(() => { const m = document.querySelector('model-viewer'); return m && m.loaded && m.modelIsVisible; }, null, { timeout });
  // Until the model is on screen (the peer fades it in after its load event).
  for (const until = Date.now() + 15000; Date.now() < until;) {
    await page.waitForTimeout(150);
    const last = shots[shots.length - 1];
    if (last && (await redCounts(decoder, [last]))[0] > 0.02) break;
  }
  await cdp.send('Page.stopScreencast');
  const origin = await page.evaluate(() => performance.timeOrigin);
  const reds = await redCounts(decoder, shots);
  const first = shots.findIndex((s, i) => reds[i] > 0.02);
  const firstModelMs = first >= 0 ? shots[first].t - origin : NaN;
  const loadedBytes = bytes;
  if (process.env.BENCH_DEBUG) {
    const own = viewer === 'exhibit' ? await page.evaluate(() => window.exhibit.redraw.firstContentMs) : null;
    console.error(`${viewer} ${profile.name}: ${shots.length} frames, first red at ${first}, ${firstModelMs.toFixed(0)} ms; page's own ${own && own.toFixed(0)}; reds ${reds.map((r) => r.toFixed(3)).join(' ')}`);
  }

  // Idle: frames drawn in the third second after the model showed, no input.
  const drawnIn = async (ms) => {
    const d0 = await page.evaluate(() => window.exhibit.redraw.drawn);
    await page.waitForTimeout(ms);
    return (await page.evaluate(() => window.exhibit.redraw.drawn)) - d0;
  };
  let idle = null, idleAfterDrag = null;
  if (viewer === 'exhibit') {
    await page.waitForTimeout(2000);
    idle = await drawnIn(1000);
  }

  // The orbit: one finger dragging across the model, a move a frame.
  await cdp.send('Performance.enable');
  const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  await page.evaluate(() => {
    window.benchFrames = [];
    const tick = (t) => { window.benchFrames.push(t); if (window.benchFrames.length < 100000) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const cx = VIEWPORT.width / 2, cy = 8 + STAGE.height / 2;
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const nextFrame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  await touch('touchStart', [{ x: cx - 150, y: cy, id: 1 }]);
  await nextFrame();
  const startCount = await page.evaluate(() => window.benchFrames.length);
  const before = await taskSeconds();
  const MOVES = 60;
  for (let k = 1; k <= MOVES; k++) {
    const phase = (k % 30) / 30, back = Math.floor(k / 30) % 2 === 1;
    const x = cx - 150 + 300 * (back ? 1 - phase : phase);
    await touch('touchMove', [{ x, y: cy + 20 * Math.sin(k / 6), id: 1 }]);
    await nextFrame();
  }
  const afterTask = await taskSeconds();
  const times = await page.evaluate((from) => window.benchFrames.slice(from), startCount);
  await touch('touchEnd', []);
  const intervals = times.slice(1).map((t, i) => t - times[i]);
  if (viewer === 'exhibit') {
    // The orbit eases to a stop: by then it draws nothing.
    await page.waitForTimeout(3000);
    idleAfterDrag = await drawnIn(1000);
  }
  await context.close();
  return {
    bytes: loadedBytes, firstModelMs, p50: quantile(intervals, 0.5), p95: quantile(intervals, 0.95),
    mainMs: ((afterTask - before) * 1000) / Math.max(1, intervals.length), idle, idleAfterDrag,
  };
}

const root = mkdtempSync(path.join(os.tmpdir(), 'exhibit-web-bench-'));
const site = await makeSite(path.join(root, 'site'));
const server = await serve([['/', dist], ['/site/', path.join(root, 'site')]], { port: 0 });
const base = `http://127.0.0.1:${server.address().port}/`;
const { chromiumPath } = await import('../tests/harness.mjs');
const launch = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run'];
if (process.getuid && process.getuid() === 0) launch.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: chromiumPath(), args: launch });
const decoder = await (await browser.newContext()).newPage();
const results = {};
try {
  for (const profile of PROFILES) {
    results[profile.name] = { exhibit: [], peer: [] };
    for (let i = 0; i < RUNS; i++) {
      for (const viewer of i % 2 ? ['peer', 'exhibit'] : ['exhibit', 'peer']) {
        results[profile.name][viewer].push(await run(browser, decoder, base, viewer, profile));
      }
    }
  }
} finally {
  await browser.close();
  await new Promise((r) => server.close(r));
  rmSync(root, { recursive: true, force: true });
}

const fmt = (x, digits = 0) => (Number.isFinite(x) ? x.toFixed(digits) : 'n/a');
console.log(`web-bench: the same .glb (${(site.glbBytes / 1024).toFixed(1)} kB, glTF Transform) in Exhibit and in <model-viewer> ${site.version}, ` +
  `${VIEWPORT.width}x${VIEWPORT.height}, served compressed by serve.mjs; medians of ${RUNS} alternating runs`);
console.log(`${'profile'.padEnd(9)} ${'measure'.padEnd(38)} ${'Exhibit'.padStart(9)} ${'peer'.padStart(9)} ${'ratio'.padStart(7)}`);
const rows = [
  ['bytes on the wire, kB', (r) => r.bytes / 1024, 1],
  ['first model frame (pixels), ms', (r) => r.firstModelMs, 0],
  ['orbit frame interval p50, ms', (r) => r.p50, 1],
  ['orbit frame interval p95, ms', (r) => r.p95, 1],
  ['orbit main-thread time a frame, ms', (r) => r.mainMs, 2],
];
const summary = {};
for (const profile of PROFILES) {
  const { exhibit, peer } = results[profile.name];
  rows.forEach(([label, pick, digits], i) => {
    const a = median(exhibit.map(pick)), b = median(peer.map(pick));
    summary[`${profile.name}: ${label}`] = { exhibit: a, peer: b };
    console.log(`${(i ? '' : profile.name).padEnd(9)} ${label.padEnd(38)} ${fmt(a, digits).padStart(9)} ${fmt(b, digits).padStart(9)} ${(b ? fmt(a / b, 2) + 'x' : 'n/a').padStart(7)}`);
  });
}
const idle = median(results['1x CPU'].exhibit.map((r) => r.idle));
const idleAfterDrag = median(results['1x CPU'].exhibit.map((r) => r.idleAfterDrag));
console.log(`Exhibit idle: ${fmt(idle)} frames drawn in the third second after the model showed, ` +
  `${fmt(idleAfterDrag)} in the fourth second after the drag ended (target 0)`);
if (args.includes('--json')) console.log(JSON.stringify({ summary, idle, idleAfterDrag }));
