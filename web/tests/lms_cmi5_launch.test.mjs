// The cmi5 run-time's launch parameters and durations, without a browser.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { duration, launchParameters } from '../src/lms/cmi5.js';

const good = {
  endpoint: 'https://lrs.school.example/xapi', fetch: 'https://lms.school.example/fetch?k=1',
  actor: JSON.stringify({ objectType: 'Agent', account: { homePage: 'https://lms.school.example', name: '42' } }),
  registration: '9c3ba2b4-2d3c-4f0e-8b5a-0d1f3e8a7c21', activityId: 'urn:exhibit:module:plant-cell/lesson',
};
const launch = (changes) => launchParameters(new URLSearchParams(Object.entries({ ...good, ...changes }).filter(([, v]) => v !== null)));

test('usable launch parameters, and each one that is not says why', () => {
  const ok = launch({});
  assert.equal(ok.why, undefined);
  assert.equal(ok.endpoint, 'https://lrs.school.example/xapi/', 'the endpoint ends with a slash');
  assert.equal(ok.actor.account.name, '42');
  const cases = [
    [{ endpoint: null }, /endpoint is missing/],
    [{ endpoint: 'javascript:alert(1)' }, /endpoint is not an http\(s\) URL/],
    [{ fetch: '/relative' }, /fetch is not an http\(s\) URL/],
    [{ actor: '{"name": "no identifier"}' }, /actor is not an xAPI agent/],
    [{ actor: '[1]' }, /actor is not an xAPI agent/],
    [{ actor: '{' }, /actor is not an xAPI agent/],
    [{ registration: 'not-a-uuid' }, /registration is not a UUID/],
    [{ activityId: 'plant cell' }, /activityId is not an IRI/],
    [{ activityId: null, registration: null }, /registration is not a UUID; activityId is not an IRI/],
  ];
  for (const [changes, why] of cases) assert.match(launch(changes).why || '', why, JSON.stringify(changes));
});

test('durations are ISO 8601', () => {
  const cases = [[0, 'PT0S'], [1.534, 'PT1.53S'], [59.999, 'PT1M'], [61, 'PT1M1S'], [3725.5, 'PT1H2M5.5S'], [-3, 'PT0S'], [NaN, 'PT0S']];
  for (const [seconds, text] of cases) assert.equal(duration(seconds), text, String(seconds));
});
