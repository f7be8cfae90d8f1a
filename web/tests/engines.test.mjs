// The web player in every engine a class has (Chromium, Firefox, WebKit),
// through the harness's page API: the starter draws and turns under a finger
// or the mouse, the stage follows the viewport, UI controls answer a tap, a
// click and the keyboard,
// right-to-left text, the loader's message for a typo, a glTF model and a
// font file, the lesson; and a browser without WebGL or WebAssembly, or a
// module that fails to start, shows the learner what is missing and what to try.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { cubeGlb } from './glb.mjs';
import { forEachEngine, pngStats, rectOf, repo } from './harness.mjs';

const generated = mkdtempSync(path.join(tmpdir(), 'exhibit-engines-'));
const SYSTEM_FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf';
const font = existsSync(SYSTEM_FONT);
const lesson = existsSync(path.join(repo, 'samples/plant-cell/scene.json'));

// A red cube from a glTF binary and, when the system has one, a font file.
mkdirSync(path.join(generated, 'model/models'), { recursive: true });
writeFileSync(path.join(generated, 'model/models/cube.glb'), cubeGlb([0.9, 0.1, 0.1]));
if (font) copyFileSync(SYSTEM_FONT, path.join(generated, 'model/mono.ttf'));
writeFileSync(path.join(generated, 'model/scene.json'), JSON.stringify({
  format: 'exhibit-scene/1',
  assets: { meshes: { Cube: { file: 'models/cube.glb' } }, fonts: font ? { Mono: { file: 'mono.ttf' } } : { Mono: {} } },
  objects: [
    { name: 'Main Camera', position: [0, 0, -4], components: [{ type: 'engine.Camera', main: true, clearFlags: 'SolidColor', background: [0, 0, 0, 1] }] },
    { name: 'Box', id: 'box', position: [-1, 0, 0], rotation: [20, 30, 0], components: [{ type: 'engine.MeshRenderer', mesh: '@Cube' }] },
    { name: 'Caption', position: [640, 80, 0], components: [{ type: 'engine.UiRect', size: [600, 60] }, { type: 'engine.UiText', text: 'Cube', font: '@Mono', color: [1, 1, 1, 1] }] },
  ],
}));
// A module whose language is Arabic (its localization manager's pair), for the start-up messages.
mkdirSync(path.join(generated, 'arabic'));
writeFileSync(path.join(generated, 'arabic/scene.json'), JSON.stringify({
  format: 'exhibit-scene/1',
  objects: [{ name: 'Languages', components: [{ type: 'Vendrake.Localization.LocalizationManager', languageCode: '30?01' }] }],
}));
after(() => rmSync(generated, { recursive: true, force: true }));

const ready = (page) => page.waitFor(() => window.exhibit && window.exhibit.firstFrameMs !== null, null, 20000);
const read = (page, p) => page.evaluate((q) => window.exhibit.read(q), p);
const centre = (r) => [r.x + r.width / 2, r.y + r.height / 2];
// The rect of the first element of `selector` whose text is `text`.
const rectOfText = (page, selector, text) => page.evaluate(([s, t]) => {
  const e = [...document.querySelectorAll(s)].find((x) => x.textContent.trim() === t || x.getAttribute('aria-label') === t);
  if (!e) return null;
  const r = e.getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height };
}, [selector, text]);

// Start-up failures forced by a script run before the page's own: what the
// learner reads (the alert's kind and words) and what the console gets.
const FAILURES = [
  { name: 'no WebGL', kind: 'webgl', words: /needs WebGL.*\n?.*Try: turn on/s,
    init: 'HTMLCanvasElement.prototype.getContext = function () { return null; };' },
  { name: 'no WebAssembly', kind: 'webassembly', words: /needs WebAssembly.*Try: update the browser/s,
    init: 'delete window.WebAssembly;' },
  { name: 'a WebAssembly that cannot compile the player', kind: 'webassembly', words: /needs WebAssembly/,
    init: `for (const f of ['instantiate', 'instantiateStreaming', 'compile', 'compileStreaming'])
      WebAssembly[f] = () => Promise.reject(new WebAssembly.CompileError('invalid opcode 0x1f'));`, details: /invalid opcode/ },
  { name: 'a module that fails to start', kind: 'start', words: /could not start.*Try: reload/s,
    init: `const raf = window.requestAnimationFrame.bind(window); let armed = false;
      window.requestAnimationFrame = (f) => { if (armed) throw new Error('the frame loop is broken'); return raf(f); };
      addEventListener('DOMContentLoaded', () => { armed = true; });`, details: /the frame loop is broken/ },
  { name: 'no WebGL, in an Arabic module', kind: 'webgl', module: 'generated/arabic/', words: /يحتاج هذا الدرس إلى WebGL/, dir: 'rtl',
    init: 'HTMLCanvasElement.prototype.getContext = function () { return null; };' },
];

forEachEngine((env) => {

  test('the starter draws a frame without console errors', async () => {
    const page = await env.page();
    await page.goto('');
    await ready(page);
    await page.frames(3);
    const canvas = await rectOf(page, 'canvas');
    const stats = await pngStats(page, await page.screenshot(canvas));
    assert.ok(stats.other > stats.pixels * 0.002, `the frame is blank: ${JSON.stringify(stats)}`);
    assert.ok(stats.green > 500, `the green nucleus is not drawn: ${JSON.stringify(stats)}`);
    assert.deepEqual(await page.problems(), []);
  });

  for (const touch of [true, false]) {
    test(`a ${touch ? 'one-finger' : 'mouse'} drag turns the model`, async (t) => {
      if (touch && !env.can.touch) return t.skip(env.cannot.touch);
      const page = await env.page();
      await page.goto('');
      await ready(page);
      const canvas = await rectOf(page, 'canvas');
      const y = canvas.y + canvas.height / 2;
      await page.drag([canvas.x + canvas.width * 0.3, y], [canvas.x + canvas.width * 0.6, y], { touch });
      await page.frames(30);
      const [yaw, rotation] = await page.evaluate(() => [
        window.exhibit.read('#model:Vendrake.ObjectOrbitClamped.cameraRotSideCur'), window.exhibit.read('#model.rotation')]);
      assert.ok(yaw > 20, `dragging right should turn the model to the right, yaw ${yaw}`);
      assert.ok(Math.abs(rotation[1] - (((yaw % 360) + 360) % 360)) < 1e-2, `rotation ${rotation} vs yaw ${yaw}`);
      assert.deepEqual(await page.problems(), []);
    });
  }

  test('a UI button answers a tap or a click; the keyboard reaches a button and a slider', async (t) => {
    const page = await env.page();
    await page.goto('?module=modules/controls/');
    await ready(page);
    await page.frames(2);
    assert.equal(await read(page, '#show:engine.Director.state'), 'Paused');
    const [x, y] = centre(await rectOfText(page, 'button', 'Play'));
    if (env.can.touch) await page.tap(x, y);
    else {
      t.diagnostic(`a click instead of a tap: ${env.cannot.touch}`);
      await page.click(x, y);
      await page.frames(2);
    }
    assert.equal(await read(page, '#show:engine.Director.state'), 'Playing');
    await page.frames(2);
    assert.ok((await page.log()).some((l) => l.startsWith('info: the play button was reached')), (await page.log()).join('\n'));

    await page.evaluate(() => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Chime' || b.getAttribute('aria-label') === 'Chime').focus());
    await page.press('Enter');
    assert.equal(await read(page, '#speaker:engine.AudioSource.isPlaying'), true);
    await page.evaluate(() => document.querySelector('input[type=range]').focus());
    await page.press('ArrowRight');
    await page.press('ArrowRight');
    const value = await read(page, '#volume:engine.UiSlider.value');
    assert.ok(Math.abs(value - 0.27) < 1e-4, `slider value ${value}`);
    assert.deepEqual(await page.problems(), []);
  });

  for (const [w, h, name] of [[390, 700, 'a phone held upright'], [844, 390, 'a phone turned']]) {
    test(`the stage follows the viewport: ${name}, ${w} x ${h}`, async (t) => {
      const page = await env.page();
      await page.goto('');
      await ready(page);
      try {
        await page.setViewport(w, h);
      } catch (e) {
        if (e.unreachable) return t.skip(e.message);
        throw e;
      }
      await page.frames(3);
      const [iw, ih, stage] = await page.evaluate(() => {
        const r = document.querySelector('.exhibit-stage').getBoundingClientRect();
        return [innerWidth, innerHeight, [r.width, r.height]];
      });
      assert.deepEqual([iw, ih], [w, h]);
      // The scene's 16:9 at the page's width, or within the window's height.
      assert.ok(stage[0] <= w && stage[1] <= h && stage[0] > w / 3, `stage ${stage} in ${w} x ${h}`);
      assert.ok(Math.abs(stage[0] / stage[1] - 16 / 9) < 0.02, `stage ${stage}`);
    });
  }

  test('a right-to-left text is laid out right to left', async () => {
    const page = await env.page();
    await page.goto('?module=modules/controls/');
    await ready(page);
    const [dir, first, last] = await page.evaluate(() => {
      const el = [...document.querySelectorAll('.exhibit-ui')].find((e) => e.textContent.trim() === 'مرحبا بالعالم');
      const node = el.firstChild;
      const at = (i) => { const r = document.createRange(); r.setStart(node, i); r.setEnd(node, i + 1); return r.getBoundingClientRect().left; };
      return [el.getAttribute('dir'), at(0), at(node.length - 1)];
    });
    assert.equal(dir, 'rtl');
    assert.ok(first > last, `the first letter (x ${first}) should lie right of the last (x ${last})`);
  });

  test('a module with a typo shows the loader\'s message with its line and column', async () => {
    const page = await env.page();
    await page.goto('?module=modules/typo/');
    const text = await page.waitFor(() => { const a = document.querySelector('[role=alert]'); return a && !a.hidden && a.textContent; });
    assert.match(text, /\/modules\/typo\/scene\.json:5:30: unknown key 'positon' of an object; did you mean 'position'\?/);
    assert.ok((await page.problems()).some((p) => p.includes("scene.json:5:30: unknown key 'positon'")), (await page.problems()).join('\n'));
  });

  test('a glTF model is drawn where the engine\'s camera sees it; a font file becomes a font face', async () => {
    const page = await env.page();
    await page.goto('?module=generated/model/');
    await ready(page);
    await page.waitFor(() => [...window.exhibit.view.items.values()].some((i) => i.object.children.length > 0), null, 10000);
    await page.frames(3);
    const c = await rectOf(page, 'canvas');
    const left = await pngStats(page, await page.screenshot({ x: c.x, y: c.y, width: c.width / 2, height: c.height }));
    const right = await pngStats(page, await page.screenshot({ x: c.x + c.width / 2, y: c.y, width: c.width / 2, height: c.height }));
    assert.ok(left.red > 2000, `the red cube is not drawn on the left: ${JSON.stringify(left)}`);
    assert.ok(right.red < 50, `red on the right: ${JSON.stringify(right)}`);
    if (font) {
      await page.waitFor(() => [...document.fonts].some((f) => f.family.includes('Mono') && f.status === 'loaded'), null, 10000);
      const family = await page.evaluate(() => getComputedStyle([...document.querySelectorAll('.exhibit-ui')].find((e) => e.textContent.trim() === 'Cube')).fontFamily);
      assert.match(family, /exhibit-0-Mono/);
    }
    assert.deepEqual(await page.problems(), []);
  });

  test('the sample lesson loads, draws and takes a press without console errors', { skip: !lesson && 'no sample lesson' }, async () => {
    const page = await env.page();
    await page.goto('?module=samples/plant-cell/');
    await ready(page);
    await page.frames(10);
    const stats = await pngStats(page, await page.screenshot(await rectOf(page, 'canvas')));
    assert.ok(stats.other > stats.pixels * 0.05 && stats.colours > 200, `the lesson's frame looks blank: ${JSON.stringify(stats)}`);
    const [x, y] = centre(await rectOf(page, 'button.exhibit-ui'));
    if (env.can.touch) await page.tap(x, y); else await page.click(x, y);
    await page.frames(30);
    assert.deepEqual(await page.problems(), []);
  });

  for (const f of FAILURES) {
    test(`${f.name}: the learner reads what is missing and what to try, never an endless progress bar`, async () => {
      const page = await env.page();
      await page.goto(`?module=${f.module || 'module/'}`, { init: f.init });
      const shown = await page.waitFor(() => {
        const a = document.querySelector('.exhibit-error');
        return a && !a.hidden && { kind: a.dataset.problem, text: a.innerText, dir: a.dir, progress: !document.querySelector('.exhibit-progress').hidden };
      });
      assert.equal(shown.kind, f.kind);
      assert.match(shown.text, f.words);
      if (f.details) assert.match(shown.text, f.details);
      if (f.dir) assert.equal(shown.dir, f.dir);
      assert.equal(shown.progress, false, 'the progress bar is still shown');
      const title = shown.text.split('\n')[0].trim();
      assert.ok((await page.problems()).some((p) => p.includes(title)), `the console has no '${title}': ${(await page.problems()).join('\n')}`);
    });
  }
}, { generated });
