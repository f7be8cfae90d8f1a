// Loading on a slow network: the indicator is there from the first paint,
// before the player's script has arrived, and its figure is honest: it
// moves with the bytes, never goes back and shows 100 % only with the first
// frame.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { firstFrame, start } from './harness.mjs';
import { LESSON, shot } from './page.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { if (env) await env.close(); });

test('the indicator shows from the first paint, before the script runs', async () => {
  const context = await env.browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true });
  const page = await context.newPage();
  let release;
  const held = new Promise((r) => { release = r; });
  await page.route('**/exhibit-player.js', async (route) => { await held; await route.continue(); });
  await page.goto(env.base + LESSON, { waitUntil: 'commit' });
  const indicator = page.locator('.exhibit-progress');
  await indicator.waitFor({ state: 'visible', timeout: 10000 });
  assert.equal(await page.evaluate(() => typeof window.exhibit), 'undefined', 'the script ran already');
  assert.equal((await indicator.textContent()).trim(), 'Loading…');
  await shot(page, 'loading-before-script');
  release();
  await firstFrame(page);
  await indicator.waitFor({ state: 'hidden', timeout: 10000 });
  await context.close();
});

test('on a slow network the figure follows the bytes, never goes back, and reaches 100 % with the first frame', async () => {
  const context = await env.browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.progressSeen = [];
    const seen = () => {
      const bar = document.querySelector('.exhibit-progress progress');
      if (!bar) return;
      const value = bar.hasAttribute('value') ? bar.value : null;
      const text = bar.parentElement.textContent.trim();
      const framed = !!(window.exhibit && window.exhibit.firstFrameMs !== null);
      const last = window.progressSeen[window.progressSeen.length - 1];
      if (!last || last.value !== value || last.text !== text || last.framed !== framed) window.progressSeen.push({ value, text, framed });
    };
    new MutationObserver(seen).observe(document, { subtree: true, attributes: true, characterData: true, childList: true });
  });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 400 * 1024, uploadThroughput: 256 * 1024 });
  await page.goto(env.base + LESSON);
  await firstFrame(page);
  await page.locator('.exhibit-progress').waitFor({ state: 'hidden', timeout: 10000 });
  const seen = await page.evaluate(() => window.progressSeen);
  const before = seen.filter((s) => !s.framed);
  const figures = before.filter((s) => s.value !== null);
  assert.ok(figures.length >= 3, `too few figures before the first frame: ${JSON.stringify(seen)}`);
  assert.ok(figures.every((s) => s.value < 1 && !/100/.test(s.text)), `100 % before the first frame: ${JSON.stringify(before)}`);
  for (let i = 1; i < figures.length; i++) {
    assert.ok(figures[i].value >= figures[i - 1].value, `the figure went back: ${JSON.stringify(figures)}`);
  }
  const percents = before.map((s) => /(\d+)\s*[%٪]/.exec(s.text)).filter(Boolean).map((m) => Number(m[1]));
  for (let i = 1; i < percents.length; i++) assert.ok(percents[i] >= percents[i - 1], `the text went back: ${percents}`);
  // Until every part's size is known the bar is indeterminate, not a guess.
  assert.equal(seen[0].value, null, JSON.stringify(seen.slice(0, 3)));
  const framed = seen.filter((s) => s.framed);
  assert.ok(framed.length && framed[framed.length - 1].value === 1, `not 100 % at the first frame: ${JSON.stringify(framed)}`);
  await context.close();
});
