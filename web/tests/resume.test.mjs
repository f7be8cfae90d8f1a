// What a learner did survives a reload of the page: on a phone, the locate
// quiz comes back at the same question, in the same order, with its score
// and progress, the names quiz with its names placed; the player's reset
// forgets what was stored.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { firstFrame, frames, start } from './harness.mjs';
import { LESSON, shot } from './page.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { if (env) await env.close(); });

const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };

// Taps (through the page's control action) a target that does, or does not, answer the question shown.
const answer = (page, right) => page.evaluate((wanted) => {
  const x = window.exhibit;
  const live = (x.read('#manager:KV_Data.LabelsManager.mrandomcolliders') || [])
    .filter((r) => typeof r === 'string' && r.startsWith('#')).map((r) => r.slice(1))
    .filter((id) => x.read(`#${id}.activeInHierarchy`));
  const asked = x.read(`#${live[0]}:KV_Data.RandomQuestions.mname`);
  for (const id of live) {
    const also = x.read(`#${id}:KV_Data.RandomQuestions.alsoAnswers`) || [];
    if ((x.read(`#${id}.name`) === asked || also.includes(asked)) === wanted) return x.activate(id) && asked;
  }
  return false;
}, right);

const quiz = (page) => page.evaluate(() => {
  const x = window.exhibit;
  const order = [];
  for (let i = 0; i < 22; i++) order.push(x.read(`#manager:KV_Data.LabelsManager.Locatelables[${i}]`));
  return {
    order,
    at: x.read('KV_Data.LabelsManager.mlocatecount'),
    score: x.read('#manager:KV_Data.LabelsManager.locateScore'),
    asked: x.read('#nucleus-target:KV_Data.RandomQuestions.mname'),
    shown: x.read('#locate-ui.activeInHierarchy'),
  };
});

test('phone: the locate quiz resumes after a reload at the same question, order and score; the reset forgets it', async () => {
  const context = await env.browser.newContext({ ...PHONE, locale: 'en-GB' });
  const page = await context.newPage();
  const problems = [];
  const warnings = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
    if (/not restored/.test(m.text())) warnings.push(m.text());
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await page.goto(env.base + LESSON);
  await firstFrame(page);
  await frames(page, 10);
  assert.ok(await page.evaluate(() => window.exhibit.activate('btn-locate')));
  await frames(page, 10);
  // Right, wrong then right (no score for that one), right.
  for (const right of [true, false, true, true]) {
    assert.ok(await answer(page, right));
    await frames(page, 3);
  }
  const before = await quiz(page);
  assert.equal(before.at, 3);
  assert.equal(before.score, 2);
  await page.getByText('Question 4 of 22', { exact: true }).waitFor({ timeout: 3000 });
  await shot(page, 'resume-before-reload');

  await page.reload();
  await firstFrame(page);
  await frames(page, 10);
  const resumed = await quiz(page);
  assert.deepEqual(resumed, before, 'the quiz came back as it was');
  await page.getByText('Question 4 of 22', { exact: true }).waitFor({ timeout: 3000 });
  await shot(page, 'resume-after-reload');
  // And it goes on from there.
  assert.ok(await answer(page, true));
  await frames(page, 3);
  assert.equal((await quiz(page)).at, 4);
  await page.getByText('Question 5 of 22', { exact: true }).waitFor({ timeout: 3000 });

  // The player's reset forgets what was stored: the next start is a first one.
  await page.locator('button:not(.exhibit-control)').filter({ hasText: 'Reset view' }).click();
  await frames(page, 2);
  await page.reload();
  await firstFrame(page);
  await frames(page, 10);
  const fresh = await quiz(page);
  assert.equal(fresh.shown, false, 'the quiz is not shown after the reset and a reload');
  assert.equal(await page.evaluate(() => window.exhibit.read('#labels-ui.activeInHierarchy')), true);
  assert.deepEqual(warnings, []);
  assert.deepEqual(problems, []);
  await context.close();
});

test('phone: a stored text from an older version is refused with one log line and the lesson starts afresh', async () => {
  const context = await env.browser.newContext({ ...PHONE, locale: 'en-GB' });
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(`${m.type()}: ${m.text()}`));
  await page.goto(env.base + LESSON);
  await firstFrame(page);
  const key = await page.evaluate(() => window.exhibit.saved.key);
  // Written from another page of the site: the player writes its own when it is left.
  await page.goto(`${env.base}no-such-page`);
  await page.evaluate((k) => localStorage.setItem(k,
    JSON.stringify({ progress: JSON.stringify({ language: '30?01', view: 'btn-locate', answered: { locate: 3, assembly: 0 } }) })), key);
  lines.length = 0;
  await page.goto(env.base + LESSON);
  await firstFrame(page);
  await frames(page, 10);
  const refused = lines.filter((l) => /Saved progress not restored/.test(l));
  assert.equal(refused.length, 1, lines.join('\n'));
  assert.match(refused[0], /an older version/);
  assert.equal(await page.evaluate(() => window.exhibit.read('#labels-ui.activeInHierarchy')), true);
  // The refused text is forgotten; what is stored now, if anything yet, is this session's.
  const stored = await page.evaluate(() => localStorage.getItem(window.exhibit.saved.key));
  if (stored !== null) assert.equal(JSON.parse(JSON.parse(stored).progress).format, 'exhibit-progress/2', stored);
  assert.equal(lines.filter((l) => l.startsWith('error') && !/Failed to load resource/.test(l)).length, 0, lines.join('\n'));
  await context.close();
});

test('phone: the names quiz comes back with its names placed and its count', async () => {
  const context = await env.browser.newContext({ ...PHONE, locale: 'en-GB' });
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(`${m.type()}: ${m.text()}`));
  await page.goto(env.base + LESSON);
  await firstFrame(page);
  await frames(page, 10);
  assert.ok(await page.evaluate(() => window.exhibit.activate('btn-names')));
  await frames(page, 10);
  const key = await page.evaluate(() => window.exhibit.saved.key);
  // Leaving the page stores its progress: the names quiz open, nothing placed yet.
  await page.goto(`${env.base}no-such-page`);
  const stored = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), key));
  const progress = JSON.parse(stored.progress);
  assert.match(progress.quiz, / N=$/, progress.quiz);
  // The nucleus's name placed (the names quiz's first place).
  progress.quiz += '0';
  await page.evaluate(([k, v]) => localStorage.setItem(k, v), [key, JSON.stringify({ ...stored, progress: JSON.stringify(progress) })]);
  lines.length = 0;
  await page.goto(env.base + LESSON);
  await firstFrame(page);
  await frames(page, 10);
  await page.getByText('Names placed: 1 of 5', { exact: true }).waitFor({ timeout: 3000 });
  const seen = await page.evaluate(() => ['#tag-nucleus', '#placed-nucleus', '#tag-vacuole'].map((id) => window.exhibit.read(`${id}.activeInHierarchy`)));
  assert.deepEqual(seen, [false, true, true]);
  assert.deepEqual(lines.filter((l) => /not restored/.test(l) || (l.startsWith('error') && !/Failed to load resource/.test(l))), []);
  await context.close();
});
