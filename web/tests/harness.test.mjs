// The harness itself: a WebKit browser that cannot start (here: no X display)
// fails its session request within the driver's time-out instead of hanging
// the tests, and leaves no driver behind.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { test } from 'node:test';
import { engineMissing } from './harness.mjs';
import { WebDriver, miniBrowserPath } from './webdriver.mjs';

test('a WebKit session that cannot start fails within its time-out', { skip: engineMissing('webkit') || false }, async () => {
  let n = 170;
  while (existsSync(`/tmp/.X11-unix/X${n}`) || existsSync(`/tmp/.X${n}-lock`)) n++;
  const driver = await WebDriver.start({ display: `:${n}`, timeout: 2000 });
  const started = Date.now();
  try {
    await assert.rejects(driver.session(miniBrowserPath()), /POST \/session: (no answer in 2000 ms|session not created)/);
    assert.ok(Date.now() - started < 10000, `took ${Date.now() - started} ms`);
  } finally {
    driver.stop();
  }
  await new Promise((r) => driver.child.exitCode !== null || driver.child.signalCode ? r() : driver.child.once('exit', r));
});
