// The names quiz and the assembly by keyboard only: a piece is picked (from
// the "Piece" list, or by its own label's control), a place chosen from the
// "Part" list, and "Place" drags the one onto the other as a pointer would.
// Right and wrong drops are judged as a real drag's; the lists follow the
// language.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { firstFrame, frames, repo, start } from './harness.mjs';
import { LESSON, shot } from './page.mjs';

const lang = (code) => JSON.parse(readFileSync(path.join(repo, `samples/plant-cell/lang/plantcell_${code}.json`), 'utf8'));
const english = lang('01');
const arabic = lang('30');

let env, context, page;
const problems = [];
before(async () => {
  env = await start();
  context = await env.browser.newContext({ viewport: { width: 1440, height: 900 }, locale: 'en-GB' });
  page = await context.newPage();
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await page.goto(env.base + LESSON);
  await firstFrame(page);
  await frames(page, 20);
});
after(async () => { if (context) await context.close(); if (env) await env.close(); });

const button = (name) => page.getByRole('button', { name, exact: true });
const list = (name) => page.getByRole('combobox', { name, exact: true });
const options = (select) => select.evaluate((s) => [...s.options].map((o) => o.textContent));
const focused = (locator) => locator.evaluate((el) => el === document.activeElement);
const read = (p) => page.evaluate((q) => window.exhibit.read(q), p);
const visibleUi = () => page.evaluate(() => [...document.querySelectorAll('.exhibit-ui')]
  .filter((el) => el.checkVisibility() && el.textContent.trim()).map((el) => el.textContent.trim()));

// The centre of the place's ring, when it shows, inside the stage.
const ring = () => page.evaluate(() => {
  const m = document.querySelector('.exhibit-mark[data-kind="place"]');
  if (!m || !m.checkVisibility()) return null;
  const r = m.getBoundingClientRect(), s = document.querySelector('.exhibit-stage').getBoundingClientRect();
  const c = [r.left + r.width / 2, r.top + r.height / 2];
  return c[0] >= s.left && c[0] <= s.right && c[1] >= s.top && c[1] <= s.bottom ? c : null;
});

async function press(name) {
  const b = button(name);
  if (!(await b.count()) || !(await b.first().isVisible())) return false;
  await b.first().focus();
  await page.keyboard.press('Enter');
  await frames(page, 30);
  return true;
}

async function view(name, words = english) {
  if (!(await press(name))) {
    assert.ok(await press(words['button.test']), 'the Test yourself menu');
    assert.ok(await press(name), `the ${name} button`);
  }
}

// The option named `name` chosen with the arrow keys.
async function choose(select, name) {
  const names = await options(select);
  const want = names.indexOf(name);
  assert.ok(want >= 0, `${name} is offered: ${JSON.stringify(names)}`);
  await select.focus();
  const at = await select.evaluate((s) => s.selectedIndex);
  for (let i = at; i < want; i++) await page.keyboard.press('ArrowDown');
  for (let i = at; i > want; i--) await page.keyboard.press('ArrowUp');
  assert.equal(await select.evaluate((s) => s.selectedOptions[0].textContent), name);
}

// Tab from the part list to Place, Enter, and the drag's frames.
async function placeIt(words) {
  await page.keyboard.press('Tab');
  assert.ok(await focused(button(words.place)), 'Tab reaches the Place button');
  await page.keyboard.press('Enter');
  await frames(page, 20);
}

test('names quiz by keyboard: a wrong name goes back and says so, a right one is placed', async () => {
  const pieces = list('Piece'), parts = list('Part');
  assert.equal(await pieces.isVisible(), false, 'no piece list outside a drag exercise');
  await view(english['button.dragdrop']);
  assert.ok(await pieces.isVisible(), 'the piece list shows in the names quiz');
  assert.deepEqual(await options(pieces), ['nucleus', 'chloroplast', 'vacuole', 'mitochondrion', 'cellwall'].map((k) => english[`label.${k}`]));
  await choose(pieces, english['label.nucleus']);
  await choose(parts, english['label.vacuole']);
  const atVacuole = await ring();
  assert.ok(atVacuole, 'a ring marks the chosen place');
  await placeIt({ place: 'Place' });
  assert.ok((await visibleUi()).includes(english['names.wrong']), 'the wrong drop says so');
  assert.equal(await read('#tag-nucleus:engine.StateMachine.variables.hit'), '#slot-vacuole');
  assert.equal(await read('#placed-nucleus.active'), false);
  await frames(page, 30);
  // The tag's own control picks it; focus goes to the places.
  await button(english['label.nucleus']).focus();
  await page.keyboard.press('Enter');
  assert.ok(await focused(parts), 'picking a name moves focus to the part list');
  assert.equal(await pieces.evaluate((s) => s.selectedOptions[0].textContent), english['label.nucleus']);
  await choose(parts, english['label.nucleus']);
  const atNucleus = await ring();
  await shot(page, 'keyboard-drag-names-ring');
  assert.ok(atNucleus && Math.hypot(atNucleus[0] - atVacuole[0], atNucleus[1] - atVacuole[1]) > 20, `the ring follows the choice: ${atVacuole} -> ${atNucleus}`);
  await placeIt({ place: 'Place' });
  const ui = await visibleUi();
  assert.ok(ui.includes(english['names.right']), `the right drop says so: ${JSON.stringify(ui)}`);
  assert.ok(ui.includes(english['names.progress'].replace('{0}', '1').replace('{1}', '5')), 'the count advanced');
  assert.equal(await read('#placed-nucleus.active'), true);
  assert.ok(!(await options(pieces)).includes(english['label.nucleus']), 'a placed name is no piece any more');
  assert.deepEqual(problems, []);
});

test('assembly by keyboard: a piece on a wrong place goes back, on its own place it is built in', async () => {
  await view(english['button.assemble']);
  const pieces = list('Piece'), parts = list('Part');
  assert.equal((await options(pieces)).length, 8);
  await choose(pieces, english['label.nucleus']);
  await choose(parts, english['label.vacuole']);
  await placeIt({ place: 'Place' });
  assert.ok((await visibleUi()).includes(english['assemble.wrong']), 'the wrong drop says so');
  assert.equal(await read('KV_Data.LabelsManager.mdragcount'), 0);
  assert.equal(await read('#piece-nucleus.active'), true);
  await choose(pieces, english['label.nucleus']);
  await choose(parts, english['label.nucleus']);
  await placeIt({ place: 'Place' });
  assert.equal(await read('KV_Data.LabelsManager.mdragcount'), 1);
  assert.equal(await read('#nucleus.active'), true);
  assert.ok((await visibleUi()).includes(english['assemble.progress'].replace('{0}', '1').replace('{1}', '8')));
  assert.deepEqual(problems, []);
});

test('in Arabic the lists, their names and the parts follow the language', async () => {
  // The language button is in the lesson's radial menu.
  if (!(await button(english['button.language']).count())) assert.ok(await press(english['button.menu']), 'the Menu button');
  await button(english['button.language']).focus();
  await page.keyboard.press('Enter');
  await frames(page, 20);
  const pieces = list('القطعة'), parts = list('الجزء');
  assert.ok(await pieces.isVisible(), 'the piece list has its Arabic name');
  assert.ok((await options(pieces)).includes(arabic['label.chloroplast']), JSON.stringify(await options(pieces)));
  assert.ok((await options(parts)).includes(arabic['label.chloroplast']));
  assert.ok(await button('ضع').isVisible(), 'the Place button has its Arabic name');
  // The locate quiz's parts too.
  await view(arabic['button.locate'], arabic);
  const names = await options(list('الجزء'));
  assert.ok(names.includes(arabic['label.nucleus']) && names.includes(arabic['label.vacuole']), JSON.stringify(names));
  assert.ok(await button('انقر').isVisible(), 'the Tap button has its Arabic name');
  assert.equal(await pieces.isVisible(), false, 'no piece list in the locate quiz');
  assert.deepEqual(problems, []);
});

test('on a phone the pick-then-place controls fit the bar: inside the screen, apart, 44 px or more', async () => {
  const phone = await env.browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, locale: 'en-GB' });
  const p = await phone.newPage();
  await p.goto(env.base + LESSON);
  await firstFrame(p);
  await frames(p, 20);
  await p.evaluate(() => window.exhibit.activate('btn-names'));
  await frames(p, 40);
  const boxes = await p.evaluate(() => [...document.querySelectorAll('.exhibit-picker select, .exhibit-picker button, .exhibit-bar > button')]
    .filter((el) => el.checkVisibility()).map((el) => { const r = el.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; }));
  await shot(p, 'keyboard-drag-phone');
  assert.ok(boxes.length >= 4, 'Reset view, the two lists and Place');
  for (const [l, t, r, b] of boxes) {
    assert.ok(l >= 0 && t >= 0 && r <= 390 && b <= 844, `inside the screen: ${[l, t, r, b]}`);
    assert.ok(r - l >= 44 && b - t >= 44, `44 px or more: ${[l, t, r, b]}`);
  }
  for (let i = 0; i < boxes.length; i++)
    for (let j = i + 1; j < boxes.length; j++) {
      const [a, b] = [boxes[i], boxes[j]];
      assert.ok(a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1], `apart: ${a} / ${b}`);
    }
  await phone.close();
});
