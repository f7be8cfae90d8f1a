// Render on demand: the page draws only frames whose snapshot changed what
// is drawn, yet the screen always shows what a full draw of the scene shows:
// after an animation has moved a sphere, after a key of it has shown a cube,
// after the page was resized. Idle, no frame is drawn.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { frames, open, pixelStats, start } from './harness.mjs';

const generated = mkdtempSync(path.join(os.tmpdir(), 'exhibit-redraw-'));
let env;

before(async () => {
  const dir = path.join(generated, 'moving');
  mkdirSync(dir, { recursive: true });
  writeFileSync(path.join(dir, 'scene.json'), JSON.stringify({
    format: 'exhibit-scene/1',
    assets: {
      materials: { Red: { color: [0.9, 0.1, 0.1, 1] }, Green: { color: [0.1, 0.8, 0.1, 1] } },
      animations: {
        Move: {
          length: 0.8, wrapMode: 'Once', tracks: [
            { target: '#ball', property: 'position', keys: [[0, [-2, 0, 0]], [0.8, [-1, 0, 0]]] },
            { target: '#box', property: 'active', keys: [[0, false], [0.6, true]] },
          ],
        },
      },
    },
    objects: [
      { name: 'Main Camera', position: [0, 0, -5], components: [{ type: 'engine.Camera', main: true, clearFlags: 'SolidColor', background: [0, 0, 0, 1] }] },
      { name: 'Ball', id: 'ball', position: [-2, 0, 0], components: [{ type: 'engine.MeshRenderer', mesh: 'sphere', materials: ['@Red'] }] },
      { name: 'Box', id: 'box', active: false, position: [1.5, 0, 0], components: [{ type: 'engine.MeshRenderer', mesh: 'cube', materials: ['@Green'] }] },
      { name: 'Player', components: [{ type: 'engine.Animation', clips: ['@Move'], playAutomatically: true }] },
    ],
  }));
  env = await start({ generated });
});
after(async () => {
  if (env) await env.close();
  rmSync(generated, { recursive: true, force: true });
});

const drawn = (page) => page.evaluate(() => window.exhibit.redraw.drawn);
// The canvas as drawn on demand, then as a full draw of the scene draws it now.
async function onDemandAndFull(page) {
  const box = await page.locator('canvas').boundingBox();
  const shot = () => page.screenshot({ clip: box });
  const onDemand = await shot();
  await page.evaluate(() => {
    const p = window.exhibit;
    p.view.draw(p.engine, p.engine.snapshot());
  });
  await frames(page, 2);
  return { onDemand, full: await shot(), box };
}

test('idle frames are not drawn, and the screen shows every change of an animation and a resize', async () => {
  const { page, problems } = await open(env, '?module=generated/moving/');
  await page.waitForFunction(() => window.exhibit && window.exhibit.redraw && window.exhibit.redraw.drawn > 0, null, { timeout: 15000 });
  // The animation ends with the sphere at x = -1 and the cube shown.
  await page.waitForFunction(() => window.exhibit.read('#box.active') === true && window.exhibit.read('#ball.position')[0] >= -1.0001, null, { timeout: 10000 });
  await frames(page, 3);
  const whileMoving = await drawn(page);
  assert.ok(whileMoving > 5, `frames drawn while the animation ran: ${whileMoving}`);
  await frames(page, 30);
  assert.equal(await drawn(page), whileMoving, 'frames were drawn while nothing changed');

  const { onDemand, full, box } = await onDemandAndFull(page);
  assert.ok(onDemand.equals(full), 'the screen drawn on demand differs from a full draw after the animation');
  const right = await pixelStats(page, { x: box.x + box.width * 0.6, y: box.y, width: box.width * 0.4, height: box.height });
  assert.ok(right.green > 500, `the cube the animation showed is not on screen: ${JSON.stringify(right)}`);

  // A resize clears the canvas: it is drawn again once, then idles.
  await page.setViewportSize({ width: 800, height: 600 });
  await frames(page, 4);
  const afterResize = await drawn(page);
  assert.ok(afterResize > whileMoving, 'no frame was drawn after the resize');
  const again = await onDemandAndFull(page);
  assert.ok(again.onDemand.equals(again.full), 'the screen drawn on demand differs from a full draw after a resize');
  await frames(page, 20);
  assert.equal(await drawn(page), afterResize, 'frames were drawn while idle after the resize');
  assert.deepEqual(problems, []);
});
