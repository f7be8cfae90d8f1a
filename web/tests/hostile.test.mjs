// The web player against hostile modules and links: it reads only its
// module's files (the native reader's path rules, "%2e%2e" included), loads a
// ?module= only from its own origin, and keeps what the load itself wrote
// (log lines, a looping play-on-awake sound) for the first snapshot; a
// model's buffers and images come from the model or the module only.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { firstFrame, frames, open, start, touch } from './harness.mjs';

let env;
const generated = mkdtempSync(path.join(tmpdir(), 'exhibit-hostile-'));

// A WAV of `samples` 8-bit mono samples at 8 kHz: a short hum.
export function wav(samples = 800) {
  const b = Buffer.alloc(44 + samples);
  b.write('RIFF', 0); b.writeUInt32LE(36 + samples, 4); b.write('WAVE', 8);
  b.write('fmt ', 12); b.writeUInt32LE(16, 16); b.writeUInt16LE(1, 20); b.writeUInt16LE(1, 22);
  b.writeUInt32LE(8000, 24); b.writeUInt32LE(8000, 28); b.writeUInt16LE(1, 32); b.writeUInt16LE(8, 34);
  b.write('data', 36); b.writeUInt32LE(samples, 40);
  for (let i = 0; i < samples; i++) b[44 + i] = 128 + Math.round(60 * Math.sin(i / 4));
  return b;
}

function module(name, scene, files = {}) {
  const dir = path.join(generated, name);
  mkdirSync(dir, { recursive: true });
  writeFileSync(path.join(dir, 'scene.json'), JSON.stringify({ format: 'exhibit-scene/1', ...scene }));
  for (const [f, bytes] of Object.entries(files)) {
    mkdirSync(path.dirname(path.join(dir, f)), { recursive: true });
    writeFileSync(path.join(dir, f), bytes);
  }
  return `generated/${name}/`;
}

const camera = { name: 'Main Camera', position: [0, 0, -4], components: [{ type: 'engine.Camera', main: true }] };

before(async () => { env = await start({ generated }); });
after(async () => {
  if (env) await env.close();
  rmSync(generated, { recursive: true, force: true });
});

test('a module path written with %2e%2e names a file inside the module, not one above it', async () => {
  writeFileSync(path.join(generated, 'outside-secret.txt'), 'the secret');
  const url = module('dots', { assets: { texts: { notes: { file: '%2e%2e/outside-secret.txt' } } }, objects: [camera] });
  const requested = [];
  const { page } = await open(env, `?module=${url}`);
  page.on('request', (r) => requested.push(decodeURIComponent(r.url())));
  const alert = page.getByRole('alert');
  await alert.waitFor({ state: 'visible', timeout: 15000 });
  assert.match(await alert.textContent(), /missing file '%2e%2e\/outside-secret\.txt'/);
  assert.ok(!requested.some((u) => u.endsWith('/generated/outside-secret.txt')), requested.join('\n'));
});

test('?module= on another origin is refused unless the page allows it', async () => {
  const other = env.base.replace('127.0.0.1', 'localhost');
  const requested = [];
  const context = await env.browser.newContext();
  const page = await context.newPage();
  page.on('request', (r) => requested.push(r.url()));
  await page.goto(`${env.base}?module=${encodeURIComponent(`${other}module/`)}`);
  const alert = page.getByRole('alert');
  await alert.waitFor({ state: 'visible', timeout: 15000 });
  assert.match(await alert.textContent(), /modules load from this page's origin/);
  assert.ok(!requested.some((u) => u.startsWith(other)), requested.join('\n'));
  await context.close();
});

// A glTF binary of a JSON chunk alone.
function glbOf(json) {
  let text = JSON.stringify(json);
  while (text.length % 4) text += ' ';
  const b = Buffer.alloc(20 + text.length);
  b.write('glTF', 0); b.writeUInt32LE(2, 4); b.writeUInt32LE(b.length, 8);
  b.writeUInt32LE(text.length, 12); b.write('JSON', 16); b.write(text, 20);
  return b;
}

test('a model whose buffers or images name other URLs is refused and nothing is fetched', async () => {
  const other = env.base.replace('127.0.0.1', 'localhost');
  const cases = {
    away: { buffers: [{ byteLength: 8, uri: `${other}module/scene.json` }] },
    up: { images: [{ uri: '%2e%2e/%2e%2e/outside-secret.txt' }] },
  };
  for (const [name, gltf] of Object.entries(cases)) {
    const url = module(`model-${name}`, {
      assets: { meshes: { M: { file: 'models/m.glb' } } },
      objects: [camera, { name: 'Box', components: [{ type: 'engine.MeshRenderer', mesh: '@M' }] }],
    }, { 'models/m.glb': glbOf(gltf) });
    const requested = [];
    const { page } = await open(env, `?module=${url}`);
    page.on('request', (r) => requested.push(r.url()));
    const alert = page.getByRole('alert');
    await alert.waitFor({ state: 'visible', timeout: 15000 });
    assert.match(await alert.textContent(), name === 'away' ? /names the external URI/ : /leads outside the module folder/);
    assert.ok(!requested.some((u) => u.startsWith(other) || u.endsWith('outside-secret.txt')), requested.join('\n'));
    await page.context().close();
  }
});

test('the lines and the looping sound of the load reach the console and the speakers', async () => {
  const url = module('awake', {
    assets: { audio: { hum: { length: 0.1, file: 'hum.wav' } } },
    objects: [
      camera,
      { name: 'Languages', components: [{ type: 'Vendrake.Localization.LocalizationManager', languageCode: 'en' }] },
      { name: 'Hum', components: [{ type: 'engine.AudioSource', clip: '@hum', playOnAwake: true, loop: true }] },
    ],
  }, { 'hum.wav': wav() });
  const { page, log } = await open(env, `?module=${url}`);
  await firstFrame(page);
  await frames(page, 3);
  assert.ok(log.some((l) => l.startsWith('info: ') && l.includes("SetLanguage(\"en\")")), log.join('\n'));
  // Sound starts with the first gesture; the loop the load began is heard then.
  const canvas = await page.locator('canvas').boundingBox();
  await (await touch(page)).tap([canvas.x + 10, canvas.y + 10]);
  await page.waitForFunction(() => [...window.exhibit.audio.playing.values()].some((list) => list.some((e) => e.node)),
    null, { timeout: 10000 });
});
