// Shared by the layout and interaction tests: the sizes a learner's device
// comes in, screenshots kept under build-web/test-artifacts (not committed),
// axe-core's checks, and measured boxes of every text and control.
import { mkdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { repo } from './harness.mjs';

export const SIZES = [
  { name: 'phone', viewport: { width: 390, height: 844 }, touch: true },
  { name: 'tablet', viewport: { width: 820, height: 1180 }, touch: true },
  { name: 'desktop', viewport: { width: 1440, height: 900 }, touch: false },
];
export const LESSON = '?module=samples/plant-cell/';
export const STARTER = '';

export const artifacts = process.env.EXHIBIT_TEST_ARTIFACTS || path.join(repo, 'build-web/test-artifacts');
mkdirSync(artifacts, { recursive: true });

export async function shot(page, name) {
  await page.screenshot({ path: path.join(artifacts, `${name}.png`) });
}

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// axe-core's violations of impact serious or critical, as "rule: target" lines.
export async function axe(page, { skip = [] } = {}) {
  if (!(await page.evaluate(() => !!window.axe))) await page.addScriptTag({ path: axePath });
  const result = await page.evaluate(async (rules) => {
    // target-size (WCAG 2.2) is not among axe's default rules.
    const options = { rules: { 'target-size': { enabled: true } } };
    for (const id of rules) options.rules[id] = { enabled: false };
    const r = await window.axe.run(document, options);
    return r.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')} (${n.failureSummary.split('\n')[1] || ''})`));
  }, skip);
  return result;
}

// Every visible text and control of the player: its box (CSS px), the box of
// its text, its font size and whether it is a control.
export function boxes(page) {
  return page.evaluate(() => {
    const out = [];
    const visible = (el) => {
      const s = getComputedStyle(el);
      return s.visibility === 'visible' && s.display !== 'none' && Number(s.opacity) > 0;
    };
    const textBox = (el) => {
      const range = document.createRange();
      range.selectNodeContents(el);
      const r = range.getBoundingClientRect();
      return r.width && r.height ? { x: r.left, y: r.top, width: r.width, height: r.height } : null;
    };
    for (const el of document.querySelectorAll('.exhibit-ui, .exhibit-label, .exhibit-bar button')) {
      if (!visible(el) || el.closest('[hidden]')) continue;
      const control = el.matches('button, input');
      const text = el.textContent.trim();
      if (!control && !text) continue;
      const r = el.getBoundingClientRect();
      // The overlay may be scaled: the size drawn, not the one set.
      const set = parseFloat(getComputedStyle(el).width);
      const scale = set ? r.width / set : 1;
      out.push({
        text: text || el.getAttribute('aria-label') || el.tagName,
        control,
        label: el.classList.contains('exhibit-label'),
        box: { x: r.left, y: r.top, width: r.width, height: r.height },
        textBox: text ? textBox(el) : null,
        fontSize: parseFloat(getComputedStyle(el).fontSize) * scale,
      });
    }
    return out;
  });
}

export const overlaps = (a, b) => a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5 && a.y < b.y + b.height - 0.5 && b.y < a.y + a.height - 0.5;
export const contains = (outer, a) => a.x >= outer.x - 0.5 && a.y >= outer.y - 0.5 && a.x + a.width <= outer.x + outer.width + 0.5 && a.y + a.height <= outer.y + outer.height + 0.5;
export const inside = (a, w, h) => a.x >= -0.5 && a.y >= -0.5 && a.x + a.width <= w + 0.5 && a.y + a.height <= h + 0.5;

// What the bridge of this build can do (the page falls back without).
export function capabilities(page) {
  return page.evaluate(() => {
    const p = window.exhibit, e = p.engine;
    return {
      resize: !!(e.resize && p.fillScreen), resetView: !!e.resetView, progress: !!e.progress, restore: !!e.restore,
      labelLayout: !!(p.types && p.types.has('engine.WidgetLabelLayout')), language: true,
    };
  });
}
