// The sample lesson's sounds in the browser: after a tap (which lets the page
// make sound) the player decodes every clip the scene declares, and each
// lasts what the scene says, within 10 %: the narration is speech in a format
// WebAudio plays.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { firstFrame, frames, open, repo, start, touch } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env.close(); });

test('the lesson decodes every sound at its declared length', { skip: !existsSync(path.join(repo, 'samples/plant-cell/scene.json')) }, async () => {
  const { page, problems, log } = await open(env, '?module=samples/plant-cell/');
  await firstFrame(page);
  const canvas = await page.locator('canvas').boundingBox();
  await (await touch(page)).tap([canvas.x + 4, canvas.y + 4]);
  await frames(page, 2);
  const clips = await page.evaluate(() => {
    const audio = window.exhibit.audio;
    audio.wake();
    return Promise.all(audio.clips.map((clip, i) => audio.buffer(i).then((b) => ({
      name: clip.name, length: clip.length, decoded: b ? b.duration : null,
    }))));
  });
  const narration = clips.filter((c) => /^step\d_\d\d$/.test(c.name));
  assert.equal(narration.length, 8, JSON.stringify(clips.map((c) => c.name)));
  for (const c of clips) {
    assert.ok(c.decoded !== null, `${c.name} was not decoded`);
    assert.ok(Math.abs(c.decoded - c.length) <= 0.1 * c.length, `${c.name} lasts ${c.decoded} s, the scene says ${c.length} s`);
  }
  for (const c of narration) assert.ok(c.length > 2, `${c.name} is ${c.length} s: not speech`);
  assert.deepEqual(problems, []);
  assert.ok(!log.some((l) => l.includes('cannot decode')), log.join('\n'));
});
