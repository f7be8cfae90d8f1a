// The web player in headless chromium: the starter draws and turns under a
// finger, a UI button is reached by a tap and by the keyboard, right-to-left
// text is laid out right to left, and a module with a typo shows the loader's
// message.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { firstFrame, frames, open, pixelStats, start, touch } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { if (env) await env.close(); });

test('the starter draws a frame without console errors, and a one-finger drag turns the model', async () => {
  const { page, problems } = await open(env);
  const ms = await firstFrame(page);
  console.log(`first drawn frame ${ms.toFixed(0)} ms after navigation`);
  await frames(page, 3);
  const canvas = await page.locator('canvas').boundingBox();
  const stats = await pixelStats(page, canvas);
  assert.ok(stats.other > stats.pixels * 0.002, `the frame is blank: ${JSON.stringify(stats)}`);
  assert.ok(stats.green > 500, `the green nucleus is not drawn: ${JSON.stringify(stats)}`);

  const before = await page.evaluate(() => window.exhibit.read('#model.rotation'));
  assert.deepEqual(before, [0, 0, 0]);
  const y = canvas.y + canvas.height / 2;
  await (await touch(page)).drag([canvas.x + canvas.width * 0.3, y], [canvas.x + canvas.width * 0.6, y]);
  await frames(page, 60);
  const yaw = await page.evaluate(() => window.exhibit.read('#model:Vendrake.ObjectOrbitClamped.cameraRotSideCur'));
  const after = await page.evaluate(() => window.exhibit.read('#model.rotation'));
  assert.ok(yaw > 20, `dragging right should turn the model to the right, yaw ${yaw}`);
  assert.ok(Math.abs(after[1] - yaw) < 1e-3 || Math.abs(after[1] - (yaw % 360)) < 1e-3, `rotation ${after} vs yaw ${yaw}`);
  assert.deepEqual(problems, []);
});

test('a tap on a UI button reaches its operation; the keyboard reaches the others by their names', async () => {
  const { page, problems, log } = await open(env, '?module=modules/controls/');
  await firstFrame(page);
  await frames(page, 2);
  assert.equal(await page.evaluate(() => window.exhibit.read('#show:engine.Director.state')), 'Paused');
  const play = page.getByRole('button', { name: 'Play', exact: true });
  const box = await play.boundingBox();
  await (await touch(page)).tap([box.x + box.width / 2, box.y + box.height / 2]);
  assert.equal(await page.evaluate(() => window.exhibit.read('#show:engine.Director.state')), 'Playing');
  await frames(page, 2);
  assert.ok(log.some((l) => l.startsWith('info: the play button was reached')), log.join('\n'));

  // The other button, by keyboard: focus it and press Enter.
  await page.getByRole('button', { name: 'Chime' }).focus();
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => window.exhibit.read('#speaker:engine.AudioSource.isPlaying')), true);
  // The slider, by its arrow keys.
  const slider = page.getByRole('slider', { name: 'Volume' });
  await slider.focus();
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  const value = await page.evaluate(() => window.exhibit.read('#volume:engine.UiSlider.value'));
  assert.ok(Math.abs(value - 0.27) < 1e-4, `slider value ${value}`);
  assert.deepEqual(problems, []);
});

test('a right-to-left text is laid out right to left', async () => {
  const { page } = await open(env, '?module=modules/controls/');
  await firstFrame(page);
  const text = page.getByText('مرحبا بالعالم');
  assert.equal(await text.getAttribute('dir'), 'rtl');
  const [first, last] = await text.evaluate((el) => {
    const node = el.firstChild;
    const at = (i) => { const r = document.createRange(); r.setStart(node, i); r.setEnd(node, i + 1); return r.getBoundingClientRect(); };
    return [at(0).left, at(node.length - 1).left];
  });
  assert.ok(first > last, `the first letter (x ${first}) should lie right of the last (x ${last})`);
});

test('a module with a typo shows the loader\'s message with its line and column', async () => {
  const { page, problems } = await open(env, '?module=modules/typo/');
  const alert = page.getByRole('alert');
  await alert.waitFor({ state: 'visible', timeout: 15000 });
  const text = await alert.textContent();
  assert.match(text, /\/modules\/typo\/scene\.json:5:30: unknown key 'positon' of an object; did you mean 'position'\?/);
  assert.ok(problems.some((p) => p.includes("scene.json:5:30: unknown key 'positon'")), problems.join('\n'));
});
