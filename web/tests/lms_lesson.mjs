// The plant-cell lesson as the learning-platform tests package it: a copy
// with a short locate quiz whose learning settings count only that quiz, so
// that a browser session completes, passes or fails it in a few seconds.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { dist, repo } from './harness.mjs';

export const exhibit = process.env.EXHIBIT_BIN || path.join(repo, 'build/player/exhibit');

// Writes the module into `folder` and packages it (`kind`: scorm12 or cmi5)
// unpacked into `folder`/pkg; gives the zip's path.
export function packageShortLesson(folder, kind, { questions = 3, learning = { quizzes: ['locate'], masteryScore: 0.5 } } = {}) {
  const module = path.join(folder, 'plant-cell');
  for (const part of ['scene.json', 'lang', 'audio']) cpSync(path.join(repo, 'samples/plant-cell', part), path.join(module, part), { recursive: true });
  const scene = JSON.parse(readFileSync(path.join(module, 'scene.json'), 'utf8'));
  scene.settings.learning = { ...scene.settings.learning, ...learning };
  let found = 0;
  const shorten = (node) => {
    if (Array.isArray(node)) node.forEach(shorten);
    else if (node && typeof node === 'object') {
      if (node.type === 'KV_Data.LabelsManager' && 'questionCount' in node) { node.questionCount = questions; found++; }
      Object.values(node).forEach(shorten);
    }
  };
  shorten(scene.objects);
  if (found !== 1) throw new Error(`the lesson has ${found} labels managers with a questionCount`);
  writeFileSync(path.join(module, 'scene.json'), JSON.stringify(scene));
  const zip = path.join(folder, `lesson-${kind}.zip`);
  execFileSync(exhibit, ['package', module, `--${kind}`, zip, '--player', dist], { stdio: 'pipe' });
  rmSync(path.join(folder, 'pkg'), { recursive: true, force: true });
  mkdirSync(path.join(folder, 'pkg'), { recursive: true });
  execFileSync('unzip', ['-q', zip, '-d', path.join(folder, 'pkg')]);
  return zip;
}

// Taps the part the locate question asks for (right) or another one (wrong);
// gives the question, or false when no quiz target is live.
export const answerLocate = (frame, right) => frame.evaluate((wantRight) => {
  const x = window.exhibit;
  const all = (x.read('#manager:KV_Data.LabelsManager.mrandomcolliders') || []).filter((r) => typeof r === 'string' && r.startsWith('#'));
  const live = all.map((r) => r.slice(1)).filter((id) => x.read(`#${id}.activeInHierarchy`));
  const asked = live.length ? x.read(`#${live[0]}:KV_Data.RandomQuestions.mname`) : null;
  for (const id of live) {
    const also = x.read(`#${id}:KV_Data.RandomQuestions.alsoAnswers`) || [];
    if ((x.read(`#${id}.name`) === asked || also.includes(asked)) === wantRight) return x.activate(id) && asked;
  }
  return false;
}, right);
