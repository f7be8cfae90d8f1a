// What a learner does with the page: a tap on a drawn label selects that
// label, labels stay legible over the orbit and zoom, the page's reset turns
// the view back without a reload, the keyboard and the wheel turn and zoom,
// what was done survives a reload, focus and announcements follow each
// action, and the frame loop writes the DOM only where something changed.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { firstFrame, frames, repo, start, touch } from './harness.mjs';
import { capabilities, LESSON, shot, STARTER } from './page.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { if (env) await env.close(); });

const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
const DESKTOP = { viewport: { width: 1440, height: 900 }, hasTouch: false };
const english = JSON.parse(readFileSync(path.join(repo, 'samples/plant-cell/lang/plantcell_01.json'), 'utf8'));
const ENGINE_LABELS = 'the lesson does not yet ask for the engine\'s label layout (engine.WidgetLabelLayout: camera-facing rects that are the tap\'s hit areas)';

async function openPage(options, query, locale = 'en-GB') {
  const context = await env.browser.newContext({ ...options, locale });
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await page.goto(env.base + query);
  await firstFrame(page);
  await frames(page, 20);
  return { page, problems, context };
}

// The drawn labels: text, centre and text height, as the learner sees them.
const drawnLabels = (page) => page.evaluate(() => [...document.querySelectorAll('.exhibit-label')]
  .filter((el) => getComputedStyle(el).visibility === 'visible' && el.textContent.trim())
  .map((el) => {
    const r = el.getBoundingClientRect();
    const range = document.createRange();
    range.selectNodeContents(el);
    const t = range.getBoundingClientRect();
    return { text: el.textContent.trim(), x: r.left + r.width / 2, y: r.top + r.height / 2, height: t.height, lines: range.getClientRects().length };
  }));

// The drawn labels once they stand still (a selection may turn the model).
async function settledLabels(page) {
  let last = JSON.stringify(await drawnLabels(page));
  for (let i = 0; i < 24; i++) {
    await frames(page, 4);
    const now = JSON.stringify(await drawnLabels(page));
    if (now === last) return JSON.parse(now);
    last = now;
  }
  return JSON.parse(last);
}

const hasLabelRects = async (page) => (await capabilities(page)).labelLayout;

for (const [name, options] of [['phone', PHONE], ['desktop', DESKTOP]]) {
  test(`lesson at ${name}: a tap on the centre of each drawn label selects that label`, async (t) => {
    const { page, problems, context } = await openPage(options, LESSON);
    const anchors = await hasLabelRects(page);
    const keyOf = new Map(Object.entries(english).filter(([k]) => k.startsWith('label.')).map(([k, v]) => [v, k.slice(6)]));
    // Every label drawn at some point is tapped once, measured just before
    // (a selection turns the model and tidying shows other labels).
    const tried = new Set();
    const fingers = options.hasTouch ? await touch(page) : null;
    const missed = [];
    for (;;) {
      const label = (await settledLabels(page)).find((l) => !tried.has(l.text));
      if (!label) break;
      tried.add(label.text);
      const key = keyOf.get(label.text);
      assert.ok(key, `no key for the label "${label.text}"`);
      if (fingers) await fingers.tap([label.x, label.y]);
      else { await page.mouse.click(label.x, label.y); await frames(page, 2); }
      let shown = false;
      for (let i = 0; i < 10 && !shown; i++) {
        await frames(page, 3);
        shown = await page.evaluate((id) => window.exhibit.read(`#desc-${id}.activeInHierarchy`), key);
      }
      if (!shown) missed.push(label.text);
    }
    assert.ok(tried.size >= 3, `only ${tried.size} labels were drawn: ${[...tried]}`);
    await t.test('every label selected by a tap on its centre', { todo: !anchors && ENGINE_LABELS }, () => {
      assert.deepEqual(missed, []);
    });
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test('lesson at desktop: a click far from the last one turns nothing (the way to it is no drag)', async () => {
  const { page, problems, context } = await openPage(DESKTOP, LESSON);
  const yaw = () => page.evaluate(() => window.exhibit.read('#pivot:Vendrake.ObjectOrbitClamped.cameraRotSide'));
  const canvas = await page.locator('canvas').boundingBox();
  // Empty stage below the model, left and right of it.
  const y = canvas.y + canvas.height * 0.75;
  await page.mouse.move(canvas.x + canvas.width * 0.15, y);
  await frames(page, 2);
  const before = await yaw();
  // Move, press and release land in one frame, as a quick click does.
  await page.mouse.click(canvas.x + canvas.width * 0.85, y);
  await frames(page, 30);
  assert.equal(await yaw(), before);
  assert.deepEqual(problems, []);
  await context.close();
});

test('lesson at phone: labels keep their size within 0.7x-1.5x of the front view over the orbit and zoom', async (t) => {
  const { page, problems, context } = await openPage(PHONE, LESSON);
  const anchors = await hasLabelRects(page);
  const front = new Map((await drawnLabels(page)).map((l) => [l.text, l.height / Math.max(1, l.lines)]));
  const canvas = await page.locator('canvas').boundingBox();
  const cx = canvas.x + canvas.width / 2, cy = canvas.y + canvas.height / 2;
  const fingers = await touch(page);
  const bad = [];
  const measure = async (pose) => {
    await frames(page, 20);
    await shot(page, `labels-phone-${pose}`);
    for (const l of await drawnLabels(page)) {
      const h0 = front.get(l.text);
      const h = l.height / Math.max(1, l.lines);
      if (h0 && (h < 0.7 * h0 || h > 1.5 * h0)) bad.push(`${pose} ${l.text}: ${h.toFixed(1)} px vs ${h0.toFixed(1)}`);
    }
  };
  for (const [pose, dx, dy] of [['right', 150, 0], ['left', -300, 0], ['up', 150, -250], ['down', 0, 500]]) {
    await fingers.drag([cx, cy], [cx + dx / 2, cy + dy / 2], 8);
    await measure(pose);
  }
  await page.mouse.move(cx, cy);
  for (const [pose, notches] of [['zoomed in', 30], ['zoomed out', -60]]) {
    for (let i = 0; i < Math.abs(notches); i++) await page.mouse.wheel(0, notches > 0 ? -100 : 100);
    await measure(pose);
  }
  await t.test('every label within 0.7x-1.5x', { todo: !anchors && ENGINE_LABELS }, () => assert.deepEqual(bad, []));
  assert.deepEqual(problems, []);
  await context.close();
});

test('starter: the page\'s reset turns the view back without a reload and forgets what was stored', async (t) => {
  const { page, problems, context } = await openPage(PHONE, STARTER);
  const can = await capabilities(page);
  const canvas = await page.locator('canvas').boundingBox();
  const y = canvas.y + canvas.height / 2;
  await (await touch(page)).drag([canvas.x + canvas.width * 0.3, y], [canvas.x + canvas.width * 0.7, y]);
  await frames(page, 30);
  const yaw = await page.evaluate(() => window.exhibit.read('#model:Vendrake.ObjectOrbitClamped.cameraRotSideCur'));
  assert.ok(yaw > 20, `the drag did not turn the model: ${yaw}`);
  await page.evaluate(() => { window.beforeReset = true; localStorage.setItem(window.exhibit.saved.key, '{"progress":"{}"}'); });
  const time = await page.evaluate(() => window.exhibit.read('#intro:engine.Director.time'));
  const reset = page.getByRole('button', { name: 'Reset view', exact: true });
  await reset.focus();
  await page.keyboard.press('Enter');
  await frames(page, 30);
  const after = await page.evaluate(() => ({
    rotation: window.exhibit.read('#model.rotation'),
    time: window.exhibit.read('#intro:engine.Director.time'),
    same: window.beforeReset === true,
    stored: localStorage.getItem(window.exhibit.saved.key),
    focused: document.activeElement && document.activeElement.textContent,
  }));
  assert.ok(after.same, 'the page was reloaded');
  assert.ok(after.rotation.every((v) => Math.abs(v) < 0.5 || Math.abs(v - 360) < 0.5), `rotation ${after.rotation}`);
  assert.equal(after.stored, null);
  assert.equal(after.focused, 'Reset view');
  await t.test('the scene was not loaded again (its timeline ran on)', { todo: !can.resetView && 'the engine side has not yet landed exhibit_reset_view: the page loads the scene again' }, () => {
    assert.ok(after.time >= time, `timeline time ${after.time} after ${time}`);
  });
  assert.deepEqual(problems, []);
  await context.close();
});

test('lesson at desktop: the wheel zooms; with the view focused, + and - zoom and the arrow keys turn', async (t) => {
  const { page, problems, context } = await openPage(DESKTOP, LESSON);
  const scale = () => page.evaluate(() => window.exhibit.read('#stage.scale')[0]);
  const canvas = await page.locator('canvas').boundingBox();
  await page.mouse.move(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
  const wheel = await page.evaluate(() => window.exhibit.read('#zoom:ZoomScript.wheelInBrowser'));
  const keys = await page.evaluate(() => window.exhibit.read('#pivot:Vendrake.ObjectOrbitClamped.keySpeed') > 0);
  const s0 = await scale();
  for (let i = 0; i < 5; i++) await page.mouse.wheel(0, -100);
  await frames(page, 20);
  const s1 = await scale();
  await t.test('the wheel zooms in', { todo: !wheel && 'the lesson does not yet ask its zoom to answer the wheel (ZoomScript.wheelInBrowser)' }, () => assert.ok(s1 > s0, `${s0} -> ${s1}`));
  await page.locator('canvas').focus();
  for (let i = 0; i < 3; i++) await page.keyboard.press('-');
  await frames(page, 20);
  const s2 = await scale();
  await t.test('- zooms out', { todo: !wheel && 'the lesson does not yet ask its zoom to answer the wheel (ZoomScript.wheelInBrowser)' }, () => assert.ok(s2 < s1, `${s1} -> ${s2}`));
  const turn = () => page.evaluate(() => window.exhibit.read('#pivot.rotation'));
  const r0 = await turn();
  await page.keyboard.down('ArrowRight');
  await frames(page, 30);
  await page.keyboard.up('ArrowRight');
  await frames(page, 5);
  const r1 = await turn();
  const turned = r0.some((v, i) => Math.abs(v - r1[i]) > 1);
  await t.test('the arrow keys turn the model', { todo: !keys && 'the lesson does not yet give its orbit a key speed (ObjectOrbitClamped.keySpeed)' }, () => assert.ok(turned, `${r0} -> ${r1}`));
  assert.deepEqual(problems, []);
  await context.close();
});

test('lesson: the language survives a reload; a device set to Arabic starts in Arabic', async (t) => {
  const arabic = /[\u0600-\u06ff]/;
  const { page, problems, context } = await openPage(DESKTOP, LESSON);
  const can = await capabilities(page);
  const language = page.getByRole('button', { name: 'العربية', exact: true });
  await language.focus();
  await page.keyboard.press('Enter');
  await frames(page, 20);
  const labelText = () => page.locator('.exhibit-label').first().textContent();
  assert.match(await labelText(), arabic, 'the language button did not switch to Arabic');
  await page.evaluate(() => window.exhibit.saved.keep(window.exhibit.engine, performance.now(), true));
  await page.reload();
  await firstFrame(page);
  await frames(page, 20);
  const reloaded = await labelText();
  await t.test('Arabic after the reload', { todo: !can.progress && 'the engine side has not yet landed exhibit_progress and exhibit_restore' }, () => assert.match(reloaded, arabic));
  await context.close();

  const device = await openPage(DESKTOP, LESSON, 'ar-EG');
  const first = await device.page.locator('.exhibit-label').first().textContent();
  await t.test('Arabic at first start on an Arabic device', { todo: !can.restore && 'the engine side has not yet landed exhibit_restore' }, () => assert.match(first, arabic));
  assert.deepEqual([...problems, ...device.problems], []);
  await device.context.close();
});

test('lesson by keyboard: Next keeps the focus on a control, captions are announced, the focus ring is not a frame', async () => {
  const { page, problems, context } = await openPage(PHONE, LESSON);
  const process = page.getByRole('button', { name: 'Photosynthesis', exact: true });
  await process.focus();
  const ring = await process.evaluate((el) => { const s = getComputedStyle(el); return [s.outlineStyle, parseFloat(s.outlineWidth)]; });
  assert.equal(ring[0], 'dashed');
  assert.ok(ring[1] >= 2);
  await page.keyboard.press('Enter');
  await frames(page, 30);
  for (let step = 0; step < 3; step++) {
    const next = page.getByRole('button', { name: 'Next', exact: true });
    assert.equal(await next.count(), 1, `step ${step + 1}: one Next button`);
    await next.focus();
    await page.keyboard.press('Enter');
    await frames(page, 30);
    const focused = await page.evaluate(() => {
      const a = document.activeElement;
      return a && a !== document.body && a.isConnected ? a.getAttribute('aria-label') || a.tagName : null;
    });
    assert.ok(focused, `focus lost after Next ${step + 1}`);
    const said = await page.locator('.exhibit-live').textContent();
    assert.ok(said.includes(english[`process.step${step + 2}`]), `step ${step + 2} not announced: "${said}"`);
  }
  assert.deepEqual(problems, []);
  await context.close();
});

test('the frame loop writes no style while nothing changes, and moves elements by transforms only', async () => {
  let page;
  const watch = () => page.evaluate(() => {
    window.styleWrites = [];
    const o = new MutationObserver((list) => { for (const m of list) window.styleWrites.push(m.target.getAttribute('style') || ''); });
    o.observe(document.querySelector('.exhibit-overlay'), { attributes: true, attributeFilter: ['style'], subtree: true });
    window.styleObserver = o;
  });
  const written = () => page.evaluate(() => { window.styleObserver.disconnect(); return window.styleWrites; });
  // A module whose texts and controls stand still.
  let problems, context;
  ({ page, problems, context } = await openPage(DESKTOP, '?module=modules/controls/'));
  await frames(page, 30);
  await watch();
  await frames(page, 30);
  assert.deepEqual(await written(), [], 'styles written while nothing changed');
  assert.deepEqual(problems, []);
  await context.close();

  ({ page, problems, context } = await openPage(DESKTOP, LESSON));
  await frames(page, 30);
  await watch();
  const canvas = await page.locator('canvas').boundingBox();
  const y = canvas.y + canvas.height / 2;
  await page.mouse.move(canvas.x + canvas.width * 0.4, y);
  await page.mouse.down();
  for (let k = 1; k <= 10; k++) { await page.mouse.move(canvas.x + canvas.width * (0.4 + k * 0.02), y); await frames(page, 1); }
  await page.mouse.up();
  await frames(page, 5);
  const writes = await written();
  assert.ok(writes.every((s) => !/(^|;)\s*(left|top):/.test(s)), 'an element moved by left/top');
  assert.deepEqual(problems, []);
  await context.close();
});
