// The web player in headless chromium: the starter draws and turns under a
// finger, a UI button is reached by a tap and by the keyboard, right-to-left
// text is laid out right to left, and a module with a typo shows the loader's
// message.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { cubeGlb } from './glb.mjs';
import { firstFrame, frames, open, pixelStats, repo, start, touch } from './harness.mjs';

let env;
const generated = mkdtempSync(path.join(tmpdir(), 'exhibit-web-'));
const SYSTEM_FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf';

// A module with a glTF model (a red cube) and, when the system has one, a font file.
function modelModule() {
  const dir = path.join(generated, 'model');
  mkdirSync(path.join(dir, 'models'), { recursive: true });
  writeFileSync(path.join(dir, 'models/cube.glb'), cubeGlb([0.9, 0.1, 0.1]));
  const font = existsSync(SYSTEM_FONT);
  if (font) copyFileSync(SYSTEM_FONT, path.join(dir, 'mono.ttf'));
  writeFileSync(path.join(dir, 'scene.json'), JSON.stringify({
    format: 'exhibit-scene/1',
    assets: {
      meshes: { Cube: { file: 'models/cube.glb' } },
      fonts: font ? { Mono: { file: 'mono.ttf' } } : { Mono: {} },
    },
    objects: [
      { name: 'Main Camera', position: [0, 0, -4], components: [{ type: 'engine.Camera', main: true, clearFlags: 'SolidColor', background: [0, 0, 0, 1] }] },
      { name: 'Box', id: 'box', position: [-1, 0, 0], rotation: [20, 30, 0], components: [{ type: 'engine.MeshRenderer', mesh: '@Cube' }] },
      { name: 'Caption', position: [640, 80, 0], components: [{ type: 'engine.UiRect', size: [600, 60] }, { type: 'engine.UiText', text: 'Cube', font: '@Mono', color: [1, 1, 1, 1] }] },
    ],
  }));
  return font;
}

before(async () => { env = await start({ generated }); });
after(async () => {
  if (env) await env.close();
  rmSync(generated, { recursive: true, force: true });
});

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
  // Both read between the same two frames.
  const [yaw, after] = await page.evaluate(() => [
    window.exhibit.read('#model:Vendrake.ObjectOrbitClamped.cameraRotSideCur'), window.exhibit.read('#model.rotation')]);
  assert.ok(yaw > 20, `dragging right should turn the model to the right, yaw ${yaw}`);
  assert.ok(Math.abs(after[1] - (((yaw % 360) + 360) % 360)) < 1e-2, `rotation ${after} vs yaw ${yaw}`);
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

test('a renderer whose mesh names a glTF binary draws the model; a font file becomes a font face', async () => {
  const font = modelModule();
  const { page, problems } = await open(env, '?module=generated/model/');
  await firstFrame(page);
  await page.waitForFunction(() => [...window.exhibit.view.items.values()].some((i) => i.object.children.length > 0), null, { timeout: 10000 });
  await frames(page, 3);
  const canvas = await page.locator('canvas').boundingBox();
  const left = await pixelStats(page, { x: canvas.x, y: canvas.y, width: canvas.width / 2, height: canvas.height });
  const right = await pixelStats(page, { x: canvas.x + canvas.width / 2, y: canvas.y, width: canvas.width / 2, height: canvas.height });
  // The cube is at x = -1 in the engine: left of the centre, as the engine's camera sees it.
  assert.ok(left.red > 2000, `the red cube is not drawn on the left: ${JSON.stringify(left)}`);
  assert.ok(right.red < 50, `red on the right: ${JSON.stringify(right)}`);
  if (font) {
    await page.waitForFunction(() => [...document.fonts].some((f) => f.family.includes('Mono') && f.status === 'loaded'), null, { timeout: 10000 });
    const family = await page.getByText('Cube', { exact: true }).evaluate((el) => getComputedStyle(el).fontFamily);
    assert.match(family, /exhibit-0-Mono/);
  }
  assert.deepEqual(problems, []);
});

test('the sample lesson loads, draws and takes a tap without console errors', { skip: !existsSync(path.join(repo, 'samples/plant-cell/scene.json')) }, async () => {
  const { page, problems } = await open(env, '?module=samples/plant-cell/');
  await firstFrame(page);
  await frames(page, 10);
  const canvas = await page.locator('canvas').boundingBox();
  const stats = await pixelStats(page, canvas);
  assert.ok(stats.other > stats.pixels * 0.05 && stats.colours > 200, `the lesson's frame looks blank: ${JSON.stringify(stats)}`);
  const controls = await page.locator('.exhibit-control').count();
  assert.ok(controls > 5, `only ${controls} controls in the overlay`);
  const first = page.locator('button.exhibit-ui').first();
  const box = await first.boundingBox();
  await (await touch(page)).tap([box.x + box.width / 2, box.y + box.height / 2]);
  await frames(page, 30);
  assert.deepEqual(problems, []);
});

test('the lesson\'s locate quiz answers a tap just above the part tapped and keeps the answer up for 1.5 s', { skip: !existsSync(path.join(repo, 'samples/plant-cell/scene.json')) }, async () => {
  const { page, problems } = await open(env, '?module=samples/plant-cell/');
  await firstFrame(page);
  const fingers = await touch(page);
  const locate = await page.getByRole('button', { name: 'Locate quiz' }).boundingBox();
  await fingers.tap([locate.x + locate.width / 2, locate.y + locate.height / 2]);
  await page.waitForFunction(() => window.exhibit.read('#locate-ui.active') === true, null, { timeout: 5000 });
  // The model turns to the quiz's side angle first.
  await page.waitForTimeout(1200);
  const canvas = await page.locator('canvas').boundingBox();
  const at = [canvas.x + canvas.width * 0.5, canvas.y + canvas.height * 0.55];
  await fingers.tap(at);
  const [right, wrong] = await page.evaluate(() => [window.exhibit.read('#right.active'), window.exhibit.read('#wrong.active')]);
  assert.ok(right || wrong, 'a tap on the cell gave no answer');
  const indicator = page.getByText(right ? 'Correct!' : 'Try again', { exact: true }).locator('visible=true').first();
  await indicator.waitFor({ state: 'visible', timeout: 2000 });
  const box = await indicator.boundingBox();
  const cx = box.x + box.width / 2, cy = box.y + box.height / 2;
  assert.ok(Math.abs(cx - at[0]) < canvas.width * 0.2 && at[1] - cy > 0 && at[1] - cy < canvas.height * 0.3,
    `the answer (${cx}, ${cy}) is not just above the tap (${at})`);
  await page.waitForTimeout(1100);
  assert.ok(await indicator.isVisible(), 'the answer went before 1.5 s');
  // The engine's clock, not the wall's: a loaded machine draws fewer frames.
  await page.waitForFunction(() => !window.exhibit.read('#right.active') && !window.exhibit.read('#wrong.active'), null, { timeout: 15000 });
  assert.deepEqual(problems, []);
});
