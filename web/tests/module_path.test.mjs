// The page's module paths follow the native reader's rules: the same table
// of tricks (tests/data/module_path_tricks.json) as the native test, and
// every URL taken stays inside the module's folder.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { moduleFileUrl, moduleOverride, modulePath } from '../src/module_path.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const table = JSON.parse(readFileSync(path.join(here, '../../tests/data/module_path_tricks.json'), 'utf8'));
const MODULE = 'https://school.example/lessons/cell/';

test('the shared table of path tricks reads as it does natively', () => {
  assert.ok(table.cases.length > 20);
  for (const c of table.cases) {
    const checked = modulePath(c.path);
    const resolved = moduleFileUrl(MODULE, c.path);
    assert.equal(!checked.why, c.allowed, `${JSON.stringify(c.path)}: ${checked.why}`);
    assert.equal(!resolved.why, c.allowed, `${JSON.stringify(c.path)}: ${resolved.why}`);
    if (!c.allowed) {
      assert.ok(resolved.why.includes(c.why), `${JSON.stringify(c.path)}: ${resolved.why}`);
      continue;
    }
    assert.ok(resolved.url.startsWith(MODULE), `${c.path} -> ${resolved.url}`);
    if (c.web) assert.equal(resolved.url, MODULE + c.web);
  }
});

test('?module= names a module of the page\'s origin unless the page allows another', () => {
  const page = 'https://school.example/player/index.html';
  const cases = [
    ['modules/cell/', true],
    ['/lessons/cell/', true],
    ['https://school.example/other/', true],
    ['https://evil.example/m/', false],
    ['//evil.example/m/', false],
    ['javascript:alert(1)', false],
    ['data:text/plain,x', false],
  ];
  for (const [value, ok] of cases) assert.equal(!moduleOverride(value, page).why, ok, value);
  assert.ok(moduleOverride('https://cdn.example/m/', page, 'https://cdn.example').url);
  assert.ok(moduleOverride('https://evil.example/m/', page, 'https://cdn.example').why);
});
