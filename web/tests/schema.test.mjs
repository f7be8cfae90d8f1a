// `exhibit schema`: the committed docs/exhibit.schema.json is what the command
// prints now (make docs writes it), and every scene, scenario and language
// file of the repository's modules validates against it with ajv.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import Ajv2020 from 'ajv/dist/2020.js';

const root = fileURLToPath(new URL('../..', import.meta.url));
const exhibit = process.env.EXHIBIT_BIN || path.join(root, 'build/player/exhibit');
const committed = path.join(root, 'docs/exhibit.schema.json');

function filesBelow(folder) {
  const out = [];
  for (const name of readdirSync(folder)) {
    const file = path.join(folder, name);
    if (name === 'node_modules' || name.startsWith('.')) continue;
    if (statSync(file).isDirectory()) out.push(...filesBelow(file));
    else if (name.endsWith('.json')) out.push(file);
  }
  return out;
}

function kindOf(file, json) {
  if (file.endsWith('.scenario.json')) return 'scenario';
  if (/\/lang\//.test(file)) return 'language';
  if (json && typeof json === 'object' && !Array.isArray(json) && ('objects' in json || 'format' in json)) return 'scene';
  return null;
}

test('the committed schema is what exhibit schema prints', () => {
  const now = execFileSync(exhibit, ['schema'], { encoding: 'utf8' });
  assert.equal(readFileSync(committed, 'utf8'), now, 'docs/exhibit.schema.json is stale: run make docs');
});

test("every scene, scenario and language file of the repository's modules validates", () => {
  const ajv = new Ajv2020({ allErrors: true, strict: true, allowUnionTypes: true });
  ajv.addSchema(JSON.parse(readFileSync(committed, 'utf8')));
  const id = 'https://exhibit.invalid/exhibit.schema.json';
  const validators = Object.fromEntries(['scene', 'scenario', 'language'].map((k) => [k, ajv.getSchema(`${id}#/$defs/${k}`)]));
  const files = ['samples', 'player/templates', 'tests/scenarios'].flatMap((f) => filesBelow(path.join(root, f)));
  const counts = { scene: 0, scenario: 0, language: 0 };
  const problems = [];
  for (const file of files) {
    const json = JSON.parse(readFileSync(file, 'utf8'));
    const kind = kindOf(file, json);
    if (!kind) continue;
    counts[kind] += 1;
    if (!validators[kind](json))
      problems.push(`${path.relative(root, file)}: ${ajv.errorsText(validators[kind].errors, { separator: '\n  ' })}`);
  }
  assert.deepEqual(problems, []);
  assert.ok(counts.scene > 10 && counts.scenario > 50 && counts.language >= 4, JSON.stringify(counts));
});

test('the schema refuses what the loader refuses: an unknown field, a misspelt type, a wrong kind', () => {
  const ajv = new Ajv2020({ allErrors: true, strict: true, allowUnionTypes: true });
  ajv.addSchema(JSON.parse(readFileSync(committed, 'utf8')));
  const scene = ajv.getSchema('https://exhibit.invalid/exhibit.schema.json#/$defs/scene');
  const withComponent = (c) => ({ format: 'exhibit-scene/1', objects: [{ name: 'o', components: [c] }] });
  assert.ok(scene(withComponent({ type: 'engine.SphereCollider', radius: 0.5, _note: 'a comment' })));
  for (const bad of [{ type: 'engine.SphereCollider', radus: 0.5 }, { type: 'engine.SphereColider' },
    { type: 'engine.SphereCollider', radius: 'big' }, { type: 'engine.SphereCollider', center: [0, 0] }])
    assert.equal(scene(withComponent(bad)), false, JSON.stringify(bad));
});
