// A learner's session in the lesson, at a phone's viewport with real touch
// events, saved with the recorder's shortcut and replayed by the native
// `exhibit test --strict` (labels, the locate quiz, the assembly's drags and
// a language switch): it must pass and end in the state hash the page
// printed. Then the same file cut short, and edited, must fail saying where.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { firstFrame, frames, open, repo, start, touch } from './harness.mjs';

const lesson = path.join(repo, 'samples/plant-cell');
const english = JSON.parse(readFileSync(path.join(lesson, 'lang/plantcell_01.json'), 'utf8'));
const exhibit = process.env.EXHIBIT_COMMAND || path.join(repo, 'build/player/exhibit');
const skip = !existsSync(path.join(lesson, 'scene.json')) || !existsSync(exhibit);

let env;
let work;
before(async () => {
  env = await start();
  work = mkdtempSync(path.join(tmpdir(), 'exhibit-recording-'));
});
after(async () => {
  await env.close();
  if (!process.env.KEEP) rmSync(work, { recursive: true, force: true });
  else console.log(work);
});

// The client point of an object: a UI control's DOM element (found by the
// text it shows), else its world position through the page's camera.
async function clientPoint(page, ref, text) {
  if (text) {
    const box = await page.locator('.exhibit-overlay').getByText(text, { exact: true }).locator('visible=true').first().boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  }
  return page.evaluate((r) => {
    const p = window.exhibit;
    const w = p.read(`${r}.worldPosition`);
    const cam = p.view.camera;
    const v = p.view.camera.position.clone().set(w[0], w[1], -w[2]);
    v.applyMatrix4(cam.matrixWorld.clone().invert()).applyMatrix4(cam.projectionMatrix);
    const box = p.canvas.getBoundingClientRect();
    return [box.left + ((v.x + 1) / 2) * box.width, box.top + ((1 - v.y) / 2) * box.height];
  }, ref);
}

const read = (page, p) => page.evaluate((q) => window.exhibit.read(q), p);

function replay(file) {
  try {
    return { code: 0, out: execFileSync(exhibit, ['test', '--strict', '--state', file], { encoding: 'utf8', stdio: 'pipe' }) };
  } catch (e) {
    return { code: e.status, out: `${e.stdout}${e.stderr}` };
  }
}

test('a session in the lesson, saved in the browser, replays headless to the same state', { skip, timeout: 120000 }, async () => {
  const { page, problems, log } = await open(env, '?module=samples/plant-cell/&record', { viewport: { width: 412, height: 915 } });
  await firstFrame(page);
  // Checks more often than every 120 frames: a loaded machine draws few frames.
  await page.evaluate(() => { window.exhibit.recorder.checkEvery = 30; });
  const fingers = await touch(page);
  const tap = async (ref, text) => { await fingers.tap(await clientPoint(page, ref, text)); };
  const label = (id) => read(page, `${id}:engine.UiText.text`);
  // Labels: the view, then one label.
  await tap('#btn-labels', await label('#btn-labels-text'));
  await frames(page, 20);
  await tap('#label-nucleus', await read(page, '#label-nucleus:engine.WidgetLabel.text'));
  await frames(page, 20);
  // The locate quiz: a wrong answer, then the right one (the question's own part).
  await tap('#btn-locate', await label('#btn-locate-text'));
  await page.waitForFunction(() => window.exhibit.read('#locate-ui.active') === true, null, { timeout: 5000 });
  await page.waitForTimeout(1500);
  const ids = [...readFileSync(path.join(lesson, 'scene.json'), 'utf8').matchAll(/"id": *"([a-z0-9-]+)"/g)].map((m) => m[1]);
  const targets = ids.filter((i) => i.endsWith('-target'));
  let question = null;
  for (const id of ids.filter((i) => /^q[fc]?-[a-z]+$/.test(i))) if (await read(page, `#${id}.active`)) question = id;
  assert.ok(question, 'no question is asked');
  const part = question.replace(/^q[fc]?-/, '');
  const rightOnes = part === 'plantonly' ? ['cellwall-top-target'] : part === 'both' ? ['nucleus-target'] : targets.filter((t) => t.startsWith(`${part}-`));
  const wrongOne = part === 'both' ? 'chloroplast-1-target' : ['golgi-target', 'vacuole-target'].find((t) => !t.startsWith(part));
  await tap(`#${wrongOne}`);
  await frames(page, 5);
  assert.equal(await read(page, '#wrong.active'), true, `a tap on ${wrongOne} for ${question} was not wrong`);
  await page.waitForFunction(() => !window.exhibit.read('#wrong.active'), null, { timeout: 15000 });
  await tap(`#${rightOnes[0]}`);
  await frames(page, 5);
  // The assembly, by finger: a piece dropped on another part's place goes
  // back and says so; on its own place it is built in and counted.
  await tap('#btn-assemble', await label('#btn-assemble-text'));
  await page.waitForFunction(() => window.exhibit.read('#tray.active') === true, null, { timeout: 5000 });
  await frames(page, 20);
  const drop = async (piece, place) => {
    const from = await clientPoint(page, piece), to = await clientPoint(page, place);
    // A piece off the screen cannot be taken by a finger (and a swipe from
    // beyond the edge is the browser's back gesture).
    for (const [ref, [x, y]] of [[piece, from], [place, to]]) assert.ok(x > 0 && x < 412 && y > 0 && y < 915, `${ref} is off the phone's screen at ${x.toFixed(0)},${y.toFixed(0)}`);
    await fingers.drag(from, to, 8);
    await frames(page, 5);
  };
  const shown = (id) => page.locator('.exhibit-overlay').getByText(english[id].replace('{0}', '1').replace('{1}', '8'), { exact: true }).locator('visible=true').count();
  await drop('#piece-nucleus', '#vacuole-place');
  assert.equal(await read(page, '#assembly-wrong.active'), true, 'the nucleus dropped on the vacuole\'s place was not wrong');
  assert.equal(await shown('assemble.wrong'), 1, 'the wrong drop does not say so');
  assert.equal(await read(page, 'KV_Data.LabelsManager.mdragcount'), 0);
  assert.equal(await read(page, '#piece-nucleus.active'), true);
  await drop('#piece-nucleus', '#nucleus-place');
  assert.equal(await read(page, 'KV_Data.LabelsManager.mdragcount'), 1, 'the nucleus dropped on its place was not counted');
  assert.equal(await read(page, '#nucleus.active'), true);
  assert.equal(await read(page, '#piece-nucleus.active'), false);
  assert.equal(await read(page, '#assembly-wrong.active'), false, 'the right drop did not end the message');
  assert.equal(await shown('assemble.progress'), 1, 'the count the learner sees did not advance');
  // The language: the menu fans out, its language button switches.
  await tap('#menu', await label('#menu-text'));
  await page.waitForTimeout(1300);
  await tap('#rb-language', await label('#lng-30'));
  await frames(page, 10);
  assert.equal(await read(page, '#menu:RadialMenu.open'), true, 'the menu did not open');
  await page.waitForFunction(() => window.exhibit.read('#title:engine.UiText.text') !== 'The Plant Cell', null, { timeout: 3000 });
  // Saved with the shortcut.
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Alt+Shift+KeyR')]);
  const text = readFileSync(await download.path(), 'utf8');
  assert.match(download.suggestedFilename(), /^plant-cell-.*\.scenario\.json$/);
  const saved = log.find((l) => l.includes('recording saved'));
  const hash = saved && saved.match(/state hash ([0-9a-f]{16})/)[1];
  assert.ok(hash, `the page printed no state hash: ${log.slice(-5).join(' | ')}`);
  const scenario = JSON.parse(text);
  assert.equal(scenario.scene, 'scene.json');
  assert.ok(!/https?:|\/work\/|\/tmp\//.test(text.slice(0, 2000)), 'the file names a URL or an absolute path');
  const expected = scenario.steps[2].expect;
  writeFileSync(path.join(work, 'last.json'), text);
  assert.equal(expected['#title:engine.UiText.text'], 'الخلية النباتية');
  assert.equal(expected['KV_Data.LabelsManager.mdragcount'], 1, 'the file does not end with the piece in place');
  assert.deepEqual(problems, []);

  // Replayed as it is, beside a copy of the module.
  const module = path.join(work, 'plant-cell');
  cpSync(lesson, module, { recursive: true });
  const file = path.join(module, 'session.scenario.json');
  writeFileSync(file, text);
  const run = replay(file);
  assert.equal(run.code, 0, run.out);
  assert.match(run.out, new RegExp(`^ok recorded session.*\\n  state ${hash}\\n1 passed, 0 failed\\n`));

  // Cut short: the last frames gone; the final state is not reached.
  const cut = JSON.parse(text);
  const track = cut.steps[1].track;
  track.frames.splice(track.frames.length - 30);
  writeFileSync(path.join(module, 'cut.scenario.json'), JSON.stringify(cut));
  const short = replay(path.join(module, 'cut.scenario.json'));
  assert.equal(short.code, 1, short.out);
  assert.match(short.out, /step 3: expectState: the scene's state hash is [0-9a-f]{16}, expected /);

  // A frame with a touch removed by hand: the first check after it names the frame and the fields.
  const edited = JSON.parse(text);
  const list = edited.steps[1].track.frames;
  const touched = list.findIndex((f) => f[1] && f[1].t && f[1].t.some((t) => t[1] === 0));
  assert.ok(touched >= 0, 'no touch began in the recording');
  list.splice(touched, 2);
  writeFileSync(path.join(module, 'edited.scenario.json'), JSON.stringify(edited));
  const wrong = replay(path.join(module, 'edited.scenario.json'));
  assert.equal(wrong.code, 1, wrong.out);
  assert.match(wrong.out, /step 1: track frame \d+ \(frame \d+\): the replay went another way than the recording \(state hash [0-9a-f]{16}, recorded [0-9a-f]{16}\); \d+ fields? differs?: #/);
  await page.context().close();
});

// The page turned and resized mid-session: a phone in portrait turned to
// landscape and back, then a tablet-sized window, with touch drags, taps, a
// mouse drag and the wheel around each change. The replay must follow every
// size the page had. A learner's page (no ?record): its checks along the way
// are of the state hash alone, here more often than its every 600 frames.
test('a session with the page turned and resized replays headless to the same state', { skip, timeout: 120000 }, async () => {
  const { page, problems, log } = await open(env, '?module=samples/plant-cell/', { viewport: { width: 412, height: 915 } });
  await firstFrame(page);
  await page.evaluate(() => { window.exhibit.recorder.checkEvery = 40; });
  const cdp = await page.context().newCDPSession(page);
  const fingers = await touch(page);
  const label = (id) => read(page, `${id}:engine.UiText.text`);
  const middle = () => page.evaluate(() => { const b = window.exhibit.canvas.getBoundingClientRect(); return [b.left + b.width / 2, b.top + b.height / 2]; });
  // A phone turned: the screen's size and orientation both change, as a device does.
  const turn = async (width, height) => {
    await cdp.send('Emulation.setDeviceMetricsOverride', {
      width, height, deviceScaleFactor: 1, mobile: true,
      screenOrientation: width > height ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
    });
    await page.waitForFunction(([w, h]) => window.innerWidth === w && window.innerHeight === h, [width, height]);
    await frames(page, 10);
  };
  const screens = new Set();
  const screenNow = async () => screens.add(JSON.stringify(await page.evaluate(() => window.exhibit.screen)));
  const drag = async (dx, dy) => { const [x, y] = await middle(); await fingers.drag([x, y], [x + dx, y + dy], 8); };

  await screenNow();
  await drag(-80, 20);
  await fingers.tap(await clientPoint(page, '#btn-labels', await label('#btn-labels-text')));
  await frames(page, 10);
  await turn(915, 412);
  await screenNow();
  await drag(120, 0);
  await fingers.tap(await clientPoint(page, '#label-nucleus', await read(page, '#label-nucleus:engine.WidgetLabel.text')));
  await frames(page, 10);
  // A mouse too: a drag on the model and the wheel.
  const [mx, my] = await middle();
  await page.mouse.move(mx, my);
  await page.mouse.down();
  for (let k = 1; k <= 6; k++) { await page.mouse.move(mx - 10 * k, my + 3 * k); await frames(page, 1); }
  await page.mouse.up();
  await page.mouse.wheel(0, -240);
  await frames(page, 10);
  await turn(412, 915);
  await screenNow();
  await drag(0, -60);
  await frames(page, 5);
  // A tablet-sized window, then the explode view tapped in it.
  await cdp.send('Emulation.clearDeviceMetricsOverride');
  await page.setViewportSize({ width: 820, height: 1180 });
  await page.waitForFunction(() => window.innerWidth === 820);
  await frames(page, 10);
  await screenNow();
  await fingers.tap(await clientPoint(page, '#btn-explode', await label('#btn-explode-text')));
  await frames(page, 30);
  await drag(60, 40);
  assert.ok(screens.size >= 3, `the page's screen did not follow the window: ${[...screens].join(' ')}`);

  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Alt+Shift+KeyR')]);
  const text = readFileSync(await download.path(), 'utf8');
  const saved = log.find((l) => l.includes('recording saved'));
  const hash = saved && saved.match(/state hash ([0-9a-f]{16})/)[1];
  assert.ok(hash, `the page printed no state hash: ${log.slice(-5).join(' | ')}`);
  writeFileSync(path.join(work, 'turned.json'), text);
  // Every size the page had is in the file, each as the page's screen then.
  const sizes = new Set([JSON.stringify(JSON.parse(text).steps[0].screen)]);
  for (const m of text.matchAll(/\["screen",(\d+),(\d+)\]/g)) sizes.add(`[${m[1]},${m[2]}]`);
  for (const s of screens) assert.ok(sizes.has(s), `the screen ${s} is not in the recording (${[...sizes].join(' ')})`);
  assert.deepEqual(problems, []);

  const module = path.join(work, 'plant-cell-turned');
  cpSync(lesson, module, { recursive: true });
  const file = path.join(module, 'turned.scenario.json');
  writeFileSync(file, text);
  const run = replay(file);
  assert.equal(run.code, 0, run.out);
  assert.match(run.out, new RegExp(`^ok recorded session.*\\n  state ${hash}\\n1 passed, 0 failed\\n`));

  // A drag's first touch removed: the first check after it says after which
  // frame the replay went another way, and what changed in it since.
  const scenario = JSON.parse(text);
  const list = scenario.steps[1].track.frames;
  const checks = list.filter((f) => f[1] && f[1].check);
  assert.ok(checks.length >= 2 && checks.every((f) => f[1].check.length === 1), `the checks are not of the hash alone: ${JSON.stringify(checks)}`);
  const touched = list.findIndex((f, i) => i > list.indexOf(checks[0]) && f[1] && f[1].t && f[1].t.some((t) => t[1] === 0));
  assert.ok(touched >= 0, 'no touch began after the first check');
  list.splice(touched, 2);
  writeFileSync(path.join(module, 'edited.scenario.json'), JSON.stringify(scenario));
  const wrong = replay(path.join(module, 'edited.scenario.json'));
  assert.equal(wrong.code, 1, wrong.out);
  assert.match(wrong.out, /step 1: track frame \d+ \(frame \d+\): the replay went another way than the recording \(state hash [0-9a-f]{16}, recorded [0-9a-f]{16}\) after frame \d+, where the state last agreed; (\d+ fields? changed in the replay since then: |no field)/);
  await page.context().close();
});
