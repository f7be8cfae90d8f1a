// The lesson and the starter at phone, tablet and desktop sizes, in English
// and Arabic (a device set to Arabic): the view fills the page, the page's
// language follows the module's, axe-core finds nothing serious, and on a
// phone every text is large enough, every target big enough, and nothing
// overlaps or leaves the screen. Screenshots are kept in
// build-web/test-artifacts.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { firstFrame, frames, start } from './harness.mjs';
import { axe, boxes, capabilities, contains, inside, LESSON, overlaps, shot, SIZES, STARTER } from './page.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { if (env) await env.close(); });

// Measured at 390x844 with the engine's layout merged: two lesson texts at
// 13.4 px, six of its buttons 41 px tall, and the closed radial menu's
// buttons drawn under Menu. The lesson's layout is the engine side's.
const ENGINE_LAYOUT = 'the module has no UI scaler yet (engine.UiScaler), so the page keeps its authored screen';

// The lesson's radial menu folds up over its first 85 frames (its buttons
// slide under Menu, then go): boxes are judged once the start has settled.
async function openAt(size, locale, query, settle = 20) {
  // axe-core goes in as a script the server's policy would refuse.
  const context = await env.browser.newContext({ viewport: size.viewport, hasTouch: size.touch, isMobile: size.touch, locale, bypassCSP: true });
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await page.goto(env.base + query);
  await firstFrame(page);
  await frames(page, settle);
  return { page, problems, context };
}

for (const [module, query] of [['lesson', LESSON], ['starter', STARTER]]) {
  for (const size of SIZES) {
    for (const lang of ['en', 'ar']) {
      test(`${module} at ${size.name} ${size.viewport.width}x${size.viewport.height} in ${lang}`, async (t) => {
        const { page, problems, context } = await openAt(size, lang === 'ar' ? 'ar-EG' : 'en-GB', query, module === 'lesson' ? 110 : 20);
        const can = await capabilities(page);
        await shot(page, `layout-${module}-${size.name}-${lang}`);
        const { width, height } = size.viewport;

        await t.test('the view fills the page above the player\'s bar', { todo: !can.resize && ENGINE_LAYOUT }, async () => {
          const [canvas, bar] = await Promise.all([page.locator('canvas').boundingBox(), page.locator('.exhibit-bar').boundingBox()]);
          assert.deepEqual([canvas.x, canvas.y, canvas.width], [0, 0, width]);
          assert.equal(Math.round(canvas.height + bar.height), height);
          const screen = await page.evaluate(() => window.exhibit.screen);
          assert.deepEqual(screen, [width, Math.round(canvas.height)]);
        });

        if (module === 'lesson') {
          await t.test('lang and dir follow the module\'s language', { todo: (lang === 'ar' ? !can.restore : !can.language) && 'the engine side has not yet landed the language in the snapshot and exhibit_restore' }, async () => {
            const [htmlLang, dir] = await page.evaluate(() => [document.documentElement.lang, document.documentElement.dir]);
            assert.deepEqual([htmlLang, dir], lang === 'ar' ? ['ar', 'rtl'] : ['en', 'ltr']);
          });
        }

        await t.test('one heading of level 1', async () => {
          assert.equal(await page.locator('h1:not([hidden]), [role=heading][aria-level="1"]').count(), 1);
        });

        await t.test('axe-core: no serious or critical violation (target sizes apart)', async () => {
          assert.deepEqual(await axe(page, { skip: ['target-size'] }), []);
        });
        await t.test('axe-core: targets large enough', { todo: !can.resize && ENGINE_LAYOUT }, async () => {
          assert.deepEqual(await axe(page), []);
        });

        if (size.name === 'phone') {
          const items = await boxes(page);
          await t.test('every text at least 14 CSS px', { todo: (!can.resize && ENGINE_LAYOUT) }, () => {
            const small = items.filter((i) => i.textBox && i.fontSize < 14 - 0.05).map((i) => `${i.text}: ${i.fontSize.toFixed(1)} px`);
            assert.deepEqual(small, []);
          });
          await t.test('every control and label at least 44x44 CSS px', { todo: (!can.resize && ENGINE_LAYOUT) }, () => {
            // Boxes come in the browser's layout units (1/64 px): a 44 px label at a
            // fractional place can measure 43.99997.
            const small = items.filter((i) => i.control && (i.box.width < 44 - 0.01 || i.box.height < 44 - 0.01))
              .map((i) => `${i.text}: ${i.box.width.toFixed(0)}x${i.box.height.toFixed(0)}`);
            assert.deepEqual(small, []);
          });
          await t.test('texts and controls inside the viewport and pairwise disjoint', { todo: (!can.resize && ENGINE_LAYOUT) }, () => {
            const area = (i) => (i.control ? i.box : i.textBox);
            const out = items.filter((i) => !inside(area(i), width, height)).map((i) => i.text);
            assert.deepEqual(out, [], 'outside the viewport');
            const pairs = [];
            // A control's own text (its label, drawn inside it) is part of it.
            const own = (c, t) => c.control && !t.control && t.textBox && contains(c.box, t.textBox);
            for (let a = 0; a < items.length; a++) {
              for (let b = a + 1; b < items.length; b++) {
                if (own(items[a], items[b]) || own(items[b], items[a])) continue;
                if (overlaps(area(items[a]), area(items[b]))) pairs.push(`${items[a].text} / ${items[b].text}`);
              }
            }
            assert.deepEqual(pairs, [], 'overlapping');
          });
        }
        assert.deepEqual(problems, []);
        await context.close();
      });
    }
  }
}
