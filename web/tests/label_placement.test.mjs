// The lesson's part labels as a learner first sees them, at phone, tablet and
// desktop sizes in English and Arabic: how many are shown, how large the
// model is drawn, and whether any leader line crosses another label or
// another leader. The figures are printed (node --test shows them as
// diagnostics) and screenshots kept in build-web/test-artifacts.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { firstFrame, frames, repo, start } from './harness.mjs';
import { LESSON, shot, SIZES } from './page.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { if (env) await env.close(); });

const strings = (file) => JSON.parse(readFileSync(path.join(repo, 'samples/plant-cell/lang', file), 'utf8'));
const names = (file) => new Set(Object.entries(strings(file)).filter(([k]) => k.startsWith('label.')).map(([, v]) => v));
const PARTS = { en: names('plantcell_01.json'), ar: names('plantcell_30.json') };
// The parts the lesson gives the highest priority: shown at every size.
const CORE = ['cellwall', 'membrane', 'cytoplasm', 'nucleus', 'chloroplast', 'vacuole', 'mitochondrion'];
const CORE_NAMES = { en: CORE.map((k) => strings('plantcell_01.json')[`label.${k}`]), ar: CORE.map((k) => strings('plantcell_30.json')[`label.${k}`]) };

// The fewest part labels (of 14) each size must show at the start. Measured
// before the layout searched the screen: 5 on a phone, 9 on a tablet.
const LEAST_SHOWN = { phone: 10, tablet: 14, desktop: 14 };

// The drawn part labels (boxes) and leader lines (segments), top-down CSS px.
const drawn = (page, parts) => page.evaluate((list) => {
  const wanted = new Set(list);
  const labels = [...document.querySelectorAll('.exhibit-label')]
    .filter((el) => getComputedStyle(el).visibility === 'visible' && wanted.has(el.textContent.trim()))
    .map((el) => {
      const r = el.getBoundingClientRect();
      const range = document.createRange();
      range.selectNodeContents(el);
      const t = range.getBoundingClientRect();
      const spill = Math.max(r.left - t.left, t.right - r.right, r.top - t.top, t.bottom - r.bottom);
      return { text: el.textContent.trim(), x: r.left, y: r.top, width: r.width, height: r.height, spill };
    });
  const d = document.querySelector('.exhibit-leader')?.getAttribute('d') || '';
  const segments = [...d.matchAll(/M(-?[\d.]+) (-?[\d.]+)L(-?[\d.]+) (-?[\d.]+)/g)].map((m) => m.slice(1, 5).map(Number));
  return { labels, segments };
}, [...parts]);

// Whether a segment enters a box (half a pixel inside its edges).
function crossesBox([x0, y0, x1, y1], b) {
  const lo = [b.x + 0.5, b.y + 0.5], hi = [b.x + b.width - 0.5, b.y + b.height - 0.5];
  let t0 = 0, t1 = 1;
  const d = [x1 - x0, y1 - y0], a = [x0, y0];
  for (let i = 0; i < 2; i++) {
    for (const [p, q] of [[-d[i], a[i] - lo[i]], [d[i], hi[i] - a[i]]]) {
      if (p === 0) { if (q < 0) return false; continue; }
      const t = q / p;
      if (p < 0) t0 = Math.max(t0, t); else t1 = Math.min(t1, t);
      if (t0 > t1) return false;
    }
  }
  return t0 < t1;
}
const side = (ax, ay, bx, by, cx, cy) => Math.sign((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
const segmentsCross = ([a, b, c, d], [e, f, g, h]) =>
  side(a, b, c, d, e, f) * side(a, b, c, d, g, h) < 0 && side(e, f, g, h, a, b) * side(e, f, g, h, c, d) < 0;

// Leader lines through a label other than their own, and pairs of crossing leaders.
export function crossings({ labels, segments }) {
  const out = [];
  for (const s of segments) {
    const own = labels.find((l) => s[0] >= l.x - 1 && s[0] <= l.x + l.width + 1 && s[1] >= l.y - 1 && s[1] <= l.y + l.height + 1);
    for (const l of labels) if (l !== own && crossesBox(s, l)) out.push(`${own ? own.text : 'a leader'} over ${l.text}`);
  }
  for (let i = 0; i < segments.length; i++)
    for (let j = i + 1; j < segments.length; j++) if (segmentsCross(segments[i], segments[j])) out.push(`leaders ${i} and ${j} cross`);
  return out;
}

// The model's drawn extent: the bounds of the green pixels of the canvas
// (the cell wall rings the cell), with the page's texts and labels hidden
// for the shot.
async function modelBounds(page) {
  const canvas = await page.locator('canvas').boundingBox();
  await page.evaluate(() => { document.querySelector('.exhibit-overlay').style.visibility = 'hidden'; });
  const png = await page.screenshot({ clip: canvas });
  await page.evaluate(() => { document.querySelector('.exhibit-overlay').style.visibility = ''; });
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    for (let y = 0; y < c.height; y++) {
      for (let x = 0; x < c.width; x++) {
        const i = (y * c.width + x) * 4;
        if (!(d[i + 1] > 60 && d[i + 1] > d[i] * 1.3 && d[i + 1] > d[i + 2] * 1.3)) continue;
        x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
      }
    }
    return { width: x1 - x0 + 1, height: y1 - y0 + 1, ofWidth: (x1 - x0 + 1) / c.width };
  }, png.toString('base64'));
}

for (const size of SIZES) {
  for (const lang of ['en', 'ar']) {
    test(`lesson at ${size.name} in ${lang}: part labels shown, none crossed by a leader`, async (t) => {
      const context = await env.browser.newContext({ viewport: size.viewport, hasTouch: size.touch, isMobile: size.touch, locale: lang === 'ar' ? 'ar-EG' : 'en-GB' });
      const page = await context.newPage();
      const problems = [];
      page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
      page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
      await page.goto(env.base + LESSON);
      await firstFrame(page);
      await frames(page, 110);
      await shot(page, `labels-${size.name}-${lang}`);
      const now = await drawn(page, PARTS[lang]);
      const model = await modelBounds(page);
      const crossed = crossings(now);
      t.diagnostic(`${size.name} ${lang}: ${now.labels.length} of ${PARTS[lang].size} part labels shown, model ${model.width}x${model.height} px `
        + `(${(100 * model.ofWidth).toFixed(0)}% of the width), ${crossed.length} crossings`);
      assert.ok(now.labels.length >= LEAST_SHOWN[size.name], `${now.labels.length} part labels shown: ${now.labels.map((l) => l.text)}`);
      const shown = new Set(now.labels.map((l) => l.text));
      assert.deepEqual(CORE_NAMES[lang].filter((n) => !shown.has(n)), [], 'core parts hidden');
      assert.deepEqual(crossed, []);
      // The engine sizes a label's rect from its characters, without the font: the drawn text stays inside.
      assert.deepEqual(now.labels.filter((l) => l.spill > 0.5).map((l) => `${l.text}: ${l.spill.toFixed(1)} px out`), []);
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
}
