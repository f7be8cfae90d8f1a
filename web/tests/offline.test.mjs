// Offline classroom use, in every engine: a lesson opened once is kept by the
// player's service worker and, with the network gone, opens again and goes
// through a view with its texts and narration; a module's new version
// replaces the old whole, its model included; the page can be installed; a
// page that does not ask for it gets no worker.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { cubeGlb } from './glb.mjs';
import { forEachEngine, rectOf, repo } from './harness.mjs';

const generated = mkdtempSync(path.join(tmpdir(), 'exhibit-offline-'));
after(() => rmSync(generated, { recursive: true, force: true }));
const lesson = existsSync(path.join(repo, 'samples/plant-cell/scene.json'));

// A module with a text file and a model: version `v` of the scene and the text.
function versioned(name, v) {
  const dir = path.join(generated, name);
  mkdirSync(dir, { recursive: true });
  writeFileSync(path.join(dir, 'caption.txt'), `caption ${v}`);
  writeFileSync(path.join(dir, 'cube.glb'), cubeGlb([0.9, 0.1, 0.1]));
  writeFileSync(path.join(dir, 'scene.json'), JSON.stringify({
    format: 'exhibit-scene/1',
    _version: v,
    assets: { texts: { Caption: { file: 'caption.txt' } }, meshes: { Cube: { file: 'cube.glb' } } },
    objects: [{ name: 'Main Camera', position: [0, 0, -4], components: [{ type: 'engine.Camera', main: true }] },
      { name: 'Box', components: [{ type: 'engine.MeshRenderer', mesh: '@Cube' }] },
      { name: 'Caption', id: 'caption', position: [640, 80, 0], components: [{ type: 'engine.UiRect', size: [600, 60] }, { type: 'engine.UiText', text: `scene ${v}` }] }],
  }));
}
// A page of a school platform's package: the player without the offline attribute.
const embed = (attributes) => `<!doctype html><html><head><meta charset="utf-8"><link rel="icon" href="data:,"></head><body>
<div data-exhibit-module="/module/" ${attributes}></div><script type="module" src="/exhibit-player.js"></script></body></html>`;
writeFileSync(path.join(generated, 'embed.html'), embed(''));
// A page that asks for offline use with the worker's scope narrowed to its folder.
mkdirSync(path.join(generated, 'class'));
writeFileSync(path.join(generated, 'class/lesson.html'), embed('data-exhibit-offline="./"'));

const ready = (page) => page.waitFor(() => window.exhibit && window.exhibit.firstFrameMs !== null, null, 20000);
// The version the worker kept, or why it could not keep one.
const kept = (page) => page.waitFor(() => document.querySelector('[data-exhibit-offline]')?.dataset.exhibitOfflineState || null, null, 20000);
const read = (page, p) => page.evaluate((q) => window.exhibit.read(q), p);

forEachEngine((env) => {
  // A press on a UI object: at its position on the scene's screen (pixels,
  // origin bottom-left), as the engine has it.
  const press = async (page, id) => {
    const [[x, y], [w, h]] = await page.evaluate((q) => [window.exhibit.read(`${q}.position`), window.exhibit.screen], id);
    const c = await rectOf(page, 'canvas');
    const at = [c.x + (x / w) * c.width, c.y + c.height - (y / h) * c.height];
    if (env.can.touch) await page.tap(...at); else { await page.click(...at); await page.frames(2); }
  };

  test('the lesson, once opened, opens with the network gone and goes through a view with its texts and narration', { skip: !lesson && 'no sample lesson' }, async (t) => {
    const page = await env.page();
    await page.goto('?module=samples/plant-cell/');
    await ready(page);
    const version = await kept(page);
    if (!/^[0-9a-f]{16}$/.test(version)) return t.skip(`${env.engine} keeps no service worker here (${version})`);
    await page.setOffline(true);
    try {
      await page.reload();
      await ready(page);
      assert.equal(await kept(page), 'offline');
      assert.equal(await read(page, '#title:engine.UiText.text'), 'The Plant Cell');
      await press(page, '#btn-labels');
      await page.frames(10);
      const label = await page.evaluate(() => {
        const b = [...document.querySelectorAll('button.exhibit-label')].find((e) => e.textContent.trim() === 'Nucleus');
        if (!b) return null;
        const r = b.getBoundingClientRect();
        return [r.x + r.width / 2, r.y + r.height / 2];
      });
      assert.ok(label, 'no Nucleus label in the labels view');
      if (env.can.touch) await page.tap(...label); else { await page.click(...label); await page.frames(2); }
      await page.frames(5);
      assert.equal(await read(page, '#desc-nucleus.activeInHierarchy'), true);
      assert.equal(await read(page, '#caption:engine.WidgetLabel.text'), 'Nucleus');
      await press(page, '#btn-process');   // photosynthesis, narrated
      await page.frames(5);
      assert.equal(await read(page, '#flow:engine.StateMachine.state'), 'Step1');
      const files = await page.evaluate(() => [...window.exhibit.files.keys()]);
      for (const f of ['lang/plantcell_01.json', 'lang/plantcell_30.json', 'audio/step1_01.wav', 'audio/step4_30.wav']) assert.ok(files.includes(f), `${f} was not there offline`);
      assert.deepEqual(await page.problems(), []);
      // The network is really gone: what was not kept cannot be had.
      assert.equal(await page.evaluate(() => fetch('../modules/typo/scene.json').then((r) => r.status, () => 'no network')), 504);
    } finally {
      await page.setOffline(false);
    }
  });

  test('a new version of a module replaces the kept one whole', async (t) => {
    versioned('versioned', 1);
    const page = await env.page();
    await page.goto('?module=generated/versioned/');
    await ready(page);
    const first = await kept(page);
    if (!/^[0-9a-f]{16}$/.test(first)) return t.skip(`${env.engine} keeps no service worker here (${first})`);
    versioned('versioned', 2);
    await page.reload();
    await ready(page);
    const second = await kept(page);
    assert.notEqual(second, first);
    const caches = await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('exhibit-module ')));
    assert.equal(caches.length, 1, caches.join('\n'));
    assert.ok(caches[0].endsWith(second), caches[0]);
    await page.setOffline(true);
    try {
      await page.reload();
      await ready(page);
      assert.deepEqual(await page.evaluate(() => [window.exhibit.read('#caption:engine.UiText.text'),
        new TextDecoder().decode(window.exhibit.files.get('caption.txt'))]), ['scene 2', 'caption 2']);
      // The model was kept too, and is drawn.
      await page.waitFor(() => [...window.exhibit.view.items.values()].some((i) => i.object.children.length > 0), null, 10000);
      assert.deepEqual(await page.problems(), []);
    } finally {
      await page.setOffline(false);
    }
  });

  test('the served lesson can be installed: its manifest and icon satisfy the browser', async (t) => {
    if (env.engine !== 'chromium') return t.skip(`only Chromium's driver reports whether a page can be installed, not ${env.engine}'s`);
    const page = await env.page();
    await page.goto('');
    await ready(page);
    await kept(page);
    const cdp = await page.context.newCDPSession(page.page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    assert.match(manifest.url, /manifest\.webmanifest$/);
    // The tests' browser profile is a private one, which is the only objection allowed.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
  });

  test('a page may name the worker\'s scope', async (t) => {
    const page = await env.page();
    await page.goto('generated/class/lesson.html');
    await ready(page);
    const version = await kept(page);
    if (!/^[0-9a-f]{16}$/.test(version)) return t.skip(`${env.engine} keeps no service worker here (${version})`);
    const scopes = await page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).map((r) => r.scope));
    assert.deepEqual(scopes, [new URL('generated/class/', env.base).href]);
  });

  test('a page that does not ask for offline use registers no worker', async () => {
    const page = await env.page();
    await page.goto('generated/embed.html');
    await ready(page);
    await page.frames(5);
    assert.deepEqual(await page.evaluate(async () => (navigator.serviceWorker ? (await navigator.serviceWorker.getRegistrations()).length : 0)), 0);
    assert.deepEqual(await page.problems(), []);
  });
}, { generated });
