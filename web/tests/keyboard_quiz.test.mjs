// The locate quiz by keyboard only: the page lists the parts a tap could
// answer, and tapping the chosen one gives what a tap on the model gives.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { firstFrame, frames, repo, start } from './harness.mjs';
import { LESSON } from './page.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { if (env) await env.close(); });

const english = JSON.parse(readFileSync(path.join(repo, 'samples/plant-cell/lang/plantcell_01.json'), 'utf8'));

async function press(page, name) {
  const b = page.getByRole('button', { name, exact: true });
  if (!(await b.count())) return false;
  await b.first().focus();
  await page.keyboard.press('Enter');
  await frames(page, 30);
  return true;
}

const visibleUi = (page) => page.evaluate(() => [...document.querySelectorAll('.exhibit-ui')]
  .filter((el) => el.checkVisibility() && el.textContent.trim()).map((el) => el.textContent.trim()));

test('lesson by keyboard: the locate quiz is answered by choosing the part from the list', async () => {
  const context = await env.browser.newContext({ viewport: { width: 1440, height: 900 }, locale: 'en-GB' });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await page.goto(env.base + LESSON);
  await firstFrame(page);
  await frames(page, 20);
  const picker = page.getByRole('combobox', { name: 'Part', exact: true });
  assert.equal(await picker.isVisible(), false, 'no part list outside a quiz');
  await press(page, english['button.test']);
  assert.ok(await press(page, english['button.locate']), 'a Locate quiz button');
  assert.ok(await picker.isVisible(), 'the part list shows in the quiz');
  const names = await picker.evaluate((s) => [...s.options].map((o) => o.value));
  const shown = await visibleUi(page);
  // The questions come in a random order: the shown one names a part, a
  // part's function, or a group (any of whose parts answers).
  const keyOf = (t) => {
    if (t === english['question.compare.plantonly']) return 'cellwall';
    if (t === english['question.compare.both']) return 'nucleus';
    const k = Object.keys(english).find((k) => /^(label|question\.fn)\./.test(k) && english[k] === t);
    return k && k.split('.').pop();
  };
  const key = shown.map(keyOf).find(Boolean);
  // The list names the parts as their labels do, in the lesson's language.
  const label = key ? english[`label.${key}`].toLowerCase() : '';
  const first = (t) => t.toLowerCase().split(' ')[0];
  const asked = key && (names.find((n) => n.toLowerCase() === label) || names.find((n) => first(n) === first(label)));
  assert.ok(asked, `the asked part is in the list: ${JSON.stringify(names)} / ${JSON.stringify(shown)}`);
  const progress = (ui) => ui.find((t) => /^Question \d+ of \d+$/.test(t));
  const before = progress(shown);
  await picker.focus();
  for (let i = 0; i < names.indexOf(asked); i++) await page.keyboard.press('ArrowDown');
  assert.equal(await picker.inputValue(), asked, 'the arrow keys choose the part');
  await page.keyboard.press('Tab');
  const tap = page.getByRole('button', { name: 'Tap', exact: true });
  assert.ok(await tap.evaluate((el) => el === document.activeElement), 'Tab reaches the Tap button');
  await page.keyboard.press('Enter');
  await frames(page, 10);
  const after = await visibleUi(page);
  assert.ok(after.includes(english.right), `the right indicator shows: ${JSON.stringify(after)}`);
  assert.notEqual(progress(after), before, 'the count advanced');
  assert.deepEqual(problems, []);
  await context.close();
});
