// A browser benchmark of the page while a learner drags: the lesson at
// phone size (390x844, touch), the CPU throttled (4x by default), a finger
// turning the model for a few seconds. Prints the frame intervals (median,
// p95, the share within 16.7 ms) and the main thread's style and layout
// time per frame, from chromium's own metrics.
//
//   node web/scripts/drag-bench.mjs [DIST] [--module samples/plant-cell/] [--throttle 4] [--frames 240]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumPath } from '../tests/harness.mjs';
import { serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : fallback; };
const dist = args[0] && !args[0].startsWith('--') ? path.resolve(args[0]) : path.join(repo, 'build-web/dist');
const module = option('--module', 'samples/plant-cell/');
const throttle = Number(option('--throttle', 4));
const count = Number(option('--frames', 240));

const server = await serve([['/', dist], ['/samples/', path.join(repo, 'samples')], ['/module/', path.join(repo, 'samples/starter')]], { port: 0 });
const browserArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking'];
if (process.getuid && process.getuid() === 0) browserArgs.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: chromiumPath(), args: browserArgs });
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/?module=${module}`);
  await page.waitForFunction(() => window.exhibit && window.exhibit.firstFrameMs !== null, null, { timeout: 20000 });
  await page.waitForTimeout(500);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await cdp.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const canvas = await page.locator('canvas').boundingBox();
  const cx = canvas.x + canvas.width / 2, cy = canvas.y + canvas.height / 2;
  const before = await metrics();
  await page.evaluate(() => {
    window.benchFrames = [];
    const tick = (t) => { window.benchFrames.push(t); window.benchRaf = requestAnimationFrame(tick); };
    window.benchRaf = requestAnimationFrame(tick);
  });
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await send('touchStart', [{ x: cx, y: cy, id: 1 }]);
  for (let i = 0; i < count; i++) {
    const x = cx + 120 * Math.sin(i / 20), y = cy + 60 * Math.sin(i / 33);
    await send('touchMove', [{ x, y, id: 1 }]);
    await page.evaluate(() => new Promise(requestAnimationFrame));
  }
  await send('touchEnd', []);
  const times = await page.evaluate(() => { cancelAnimationFrame(window.benchRaf); return window.benchFrames; });
  const after = await metrics();
  const intervals = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  const at = (q) => intervals[Math.min(intervals.length - 1, Math.floor(q * intervals.length))];
  const within = intervals.filter((d) => d <= 16.7 + 0.5).length / intervals.length;
  const frames = intervals.length;
  const per = (name) => ((after[name] - before[name]) * 1000) / frames;
  console.log(`drag on ${module} at 390x844, CPU ${throttle}x, ${frames} frames:`);
  console.log(`  frame interval median ${at(0.5).toFixed(1)} ms, p95 ${at(0.95).toFixed(1)} ms, ${(within * 100).toFixed(0)} % within 16.7 ms`);
  console.log(`  per frame: style ${per('RecalcStyleDuration').toFixed(2)} ms, layout ${per('LayoutDuration').toFixed(2)} ms, script ${per('ScriptDuration').toFixed(2)} ms, tasks ${per('TaskDuration').toFixed(2)} ms`);
} finally {
  await browser.close();
  server.close();
}
