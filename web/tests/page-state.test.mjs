// The page's own state, without a browser: the loading figure, what is
// stored for a reload, and the choice of the device's language.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Loading } from '../src/loading.js';
import { Saved } from '../src/saved.js';
import { deviceChoice, tagOf } from '../src/strings.js';

function indicator() {
  const bar = { value: 0, attrs: new Set(['value']), removeAttribute(n) { this.attrs.delete(n); } };
  const text = { textContent: '' };
  const seen = [];
  const loading = new Loading(bar, text, (p) => { seen.push(p); return p === null ? 'Loading…' : `${p}%`; });
  return { bar, text, seen, loading };
}

test('the loading figure waits for every size, never goes back, and reaches 100 % only at the first frame', () => {
  const { bar, text, seen, loading } = indicator();
  loading.expect('wasm');
  loading.expect('scene.json');
  loading.expect('files');
  loading.bytes('script', 100, 100);
  assert.equal(text.textContent, 'Loading…', 'a figure before the sizes are known');
  loading.bytes('wasm', 0, 300);
  loading.bytes('scene.json', 50, 100);
  assert.equal(text.textContent, 'Loading…', 'a figure before the scene named its files');
  loading.expect('file:a');
  loading.expect('file:b');
  loading.skip('files');
  loading.bytes('file:a', 0, 400);
  loading.skip('file:b');  // could not be fetched
  assert.equal(text.textContent, '16%');  // 150 of 900
  loading.bytes('wasm', 300, 300);
  loading.bytes('scene.json', 100, 100);
  loading.bytes('file:a', 400, 400);
  assert.equal(text.textContent, '99%', 'every byte is in, but no frame yet');
  assert.ok(bar.value < 1);
  // A part whose length was of compressed bytes runs past it: it counts as read.
  loading.bytes('wasm', 900, 300);
  assert.equal(text.textContent, '99%');
  loading.done();
  assert.equal(text.textContent, '100%');
  const figures = seen.filter((p) => p !== null);
  assert.deepEqual(figures, [...figures].sort((a, b) => a - b), `the figure went back: ${figures}`);
});

test('stored progress: written when it changed, at most once a second, forgotten by a reset, survives a refusing storage', () => {
  const store = new Map();
  globalThis.localStorage = {
    getItem: (k) => (store.has(k) ? store.get(k) : null),
    setItem: (k, v) => store.set(k, String(v)),
    removeItem: (k) => store.delete(k),
  };
  let progress = '{"language":"01?30"}';
  const engine = { progress: () => progress };
  const saved = new Saved('http://x/m/');
  saved.keep(engine, 5000);
  assert.deepEqual(saved.load(), { progress });
  progress = '{"language":"30?01"}';
  saved.keep(engine, 5500);
  assert.equal(JSON.parse(store.get('exhibit:http://x/m/')).progress, '{"language":"01?30"}', 'written twice within a second');
  saved.keep(engine, 6100);
  assert.deepEqual(saved.load(), { progress });
  saved.clear(engine);
  assert.equal(saved.load(), null);
  saved.keep(engine, 9000);
  assert.equal(saved.load(), null, 'the same progress stored again right after a reset');
  progress = '{"language":"01?30"}';
  saved.keep(engine, 10500);
  assert.deepEqual(saved.load(), { progress });
  store.set('exhibit:http://x/m/', 'not json');
  assert.equal(saved.load(), null);
  globalThis.localStorage = { getItem() { throw new Error('denied'); }, setItem() { throw new Error('denied'); }, removeItem() { throw new Error('denied'); } };
  assert.equal(saved.load(), null);
  saved.keep(engine, 20000, true);
  saved.clear(engine);
  delete globalThis.localStorage;
});

test('the device\'s language: the first the module has, by primary tag', () => {
  const languages = ['01', '30'].map(tagOf);
  assert.deepEqual(languages, [{ code: '01', tag: 'en', rtl: false }, { code: '30', tag: 'ar', rtl: true }]);
  const cases = [
    [['ar-EG', 'en-GB'], '30'],
    [['fr-FR', 'en-US'], '01'],
    [['fr-FR', 'de'], null],
    [['AR'], '30'],
    [[], null],
  ];
  for (const [preferred, code] of cases) {
    const choice = deviceChoice(languages, preferred);
    assert.equal(choice ? choice.code : null, code, preferred.join(','));
  }
  assert.deepEqual(tagOf('07'), { code: '07', tag: '', rtl: false });
});
