// The lesson packaged for cmi5 and launched as a cmi5 platform launches it,
// with a real LRS behind: npm xapi-statements (Learning Locker's statement
// service) in memory on a loopback port. The test plays the rest of the
// platform: the fetch URL, the LMS.LaunchData state document and the State
// API, in front of the LRS (a server of the test), where it also drops the
// network and answers 500 or 401. Every statement sent passes
// @learninglocker/xapi-validation; the LRS's record is read back.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { randomUUID } from 'node:crypto';
import { after, before, test } from 'node:test';
import { repo, start } from './harness.mjs';
import { answerLocate, packageShortLesson } from './lms_lesson.mjs';

const web = path.join(repo, 'web');
const validate = createRequire(import.meta.url)('@learninglocker/xapi-validation').default;
const generated = mkdtempSync(path.join(tmpdir(), 'exhibit-cmi5-'));
const AUTH = `Basic ${Buffer.from('test:test').toString('base64')}`;
const VERB = (v) => `http://adlnet.gov/expapi/verbs/${v}`;
const CMI5 = 'https://w3id.org/xapi/cmi5/context/categories/cmi5';
const MOVEON = 'https://w3id.org/xapi/cmi5/context/categories/moveon';
const SESSION = 'https://w3id.org/xapi/cmi5/context/extensions/sessionid';
const QUESTIONS = 3;
let env, lrs, lrsBase, au, lms;

// The LRS, bound to loopback on a port of its own choosing (it would listen on every interface).
async function startLrs() {
  const preload = path.join(generated, 'loopback.cjs');
  writeFileSync(preload, `const http = require('http');
const listen = http.Server.prototype.listen;
http.Server.prototype.listen = function (...args) {
  this.once('listening', () => console.log('LRS-PORT ' + this.address().port));
  return listen.call(this, 0, '127.0.0.1', args.find((a) => typeof a === 'function'));
};`);
  mkdirSync(path.join(generated, 'lrs'), { recursive: true });
  const child = spawn(process.execPath, ['--require', preload, path.join(web, 'node_modules/xapi-statements/dist/index.js')], {
    env: { ...process.env, EXPRESS_PORT: '1', MODELS_REPO: 'memory', STORAGE_REPO: 'local', FS_LOCAL_STORAGE_DIR: path.join(generated, 'lrs'),
      AUTH_REPO: 'test', EVENTS_REPO: 'test', EXPRESS_MORGAN_DIRECTORY: path.join(generated, 'lrs'), SERVICE_AWAIT_UPDATES: 'true',
      WINSTON_CONSOLE_LEVEL: 'error' },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const port = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`the LRS did not start: ${out}`)), 20000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = /LRS-PORT (\d+)/.exec(out);
      if (m) { clearTimeout(timer); resolve(Number(m[1])); }
    });
    child.stderr.on('data', (d) => { out += d; });
    child.on('exit', (code) => reject(new Error(`the LRS stopped (${code}): ${out}`)));
  });
  return { child, base: `http://127.0.0.1:${port}/xAPI/` };
}

// The lesson with a short locate quiz, packaged as the teacher would; the AU as cmi5.xml names it.
function packageFixture() {
  packageShortLesson(generated, 'cmi5', { questions: QUESTIONS });
  const xml = readFileSync(path.join(generated, 'pkg/cmi5.xml'), 'utf8');
  return { id: /<au id="([^"]+)"/.exec(xml)[1], url: /<url>([^<]+)<\/url>/.exec(xml)[1] };
}

before(async () => {
  lrs = await startLrs();
  lrsBase = lrs.base;
  au = packageFixture();
  env = await start({ generated });
  lms = await startPlatform();
});
after(async () => {
  await lms?.close();
  await env?.close();
  if (lrs) { lrs.child.kill(); await new Promise((r) => (lrs.child.exitCode !== null ? r() : lrs.child.once('exit', r))); }
  rmSync(generated, { recursive: true, force: true });
});

// The platform: a server of its own on a loopback port, so that the
// requests a leaving page sends reach it as they would a real one. It passes
// the player's files on from the test server, and plays the platform's side
// of cmi5 in front of the LRS: the fetch URL, the launch data, the State API
// in memory, and the statements passed on to the LRS, or answered with a
// fault (per statements request, in order: 'abort' drops the connection, a
// number is an HTTP status).
async function startPlatform() {
  const launches = new Map();  // auth token -> launch
  const byFetch = new Map();
  const read = (req) => new Promise((done) => { const parts = []; req.on('data', (d) => parts.push(d)); req.on('end', () => done(Buffer.concat(parts))); });
  const server = createServer(async (req, res) => {
    const u = new URL(req.url, 'http://platform');
    const body = await read(req);
    const answer = (status, text = '', type = 'application/json') => { res.writeHead(status, { 'content-type': type }); res.end(text); };
    try {
      if (!u.pathname.startsWith('/lrs/')) {
        const r = await fetch(env.base + u.pathname.slice(1) + u.search);
        const headers = {};
        for (const h of ['content-type', 'content-security-policy', 'cache-control']) if (r.headers.get(h)) headers[h] = r.headers.get(h);
        res.writeHead(r.status, headers);
        return res.end(Buffer.from(await r.arrayBuffer()));
      }
      if (u.pathname.startsWith('/lrs/fetch/')) {
        const l = byFetch.get(u.pathname.slice('/lrs/fetch/'.length));
        if (!l || req.method !== 'POST') return answer(404);
        if (l.slow) await new Promise((done) => setTimeout(done, l.slow));
        const first = !l.fetched;
        l.fetched = true;
        return answer(200, JSON.stringify(first ? { 'auth-token': l.token } : { 'error-code': '1', 'error-text': 'already fetched' }));
      }
      const l = launches.get(String(req.headers.authorization || '').replace(/^Basic /, ''));
      if (!l) return answer(401, 'no credentials', 'text/plain');
      if (u.pathname === '/lrs/xAPI/activities/state') {
        const key = `${u.searchParams.get('stateId')}|${u.searchParams.get('registration')}|${u.searchParams.get('activityId')}`;
        if (req.method === 'GET') return l.state.has(key) ? answer(200, l.state.get(key)) : answer(404);
        l.state.set(key, body.toString());
        return answer(204);
      }
      if (u.pathname === '/lrs/xAPI/statements' && req.method === 'POST') {
        const fault = l.refuse ? 401 : l.faults.shift();
        if (fault === 'abort') return req.socket.destroy();
        if (fault) return answer(fault, 'the LRS is unwell', 'text/plain');
        l.sent.push(...JSON.parse(body.toString()));
      }
      const r = await fetch(lrsBase + u.pathname.slice('/lrs/xAPI/'.length) + u.search, {
        method: req.method, body: req.method === 'GET' ? undefined : body,
        headers: { Authorization: AUTH, 'X-Experience-API-Version': '1.0.3', 'Content-Type': 'application/json' } });
      return answer(r.status, await r.text());
    } catch (e) { return answer(500, String(e), 'text/plain'); }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
    // One launch: its URL, and what it sent.
    launch({ registration, session, faults = [], refuse = false, slow = 0, state = new Map() }) {
      const l = { token: Buffer.from(`${randomUUID()}:x`).toString('base64'), fetchId: randomUUID(), faults, refuse, slow, state, sent: [] };
      launches.set(l.token, l);
      byFetch.set(l.fetchId, l);
      state.set(`LMS.LaunchData|${registration}|${au.id}`, JSON.stringify({
        contextTemplate: { contextActivities: { grouping: [{ id: au.id, objectType: 'Activity' }] }, extensions: { [SESSION]: session } },
        launchMode: 'Normal', moveOn: 'CompletedAndPassed', masteryScore: 0.6, launchMethod: 'AnyWindow',
      }));
      const query = new URLSearchParams({ endpoint: `${base}lrs/xAPI/`, fetch: `${base}lrs/fetch/${l.fetchId}`,
        actor: JSON.stringify({ objectType: 'Agent', account: { homePage: 'https://school.example', name: 'learner-7' } }),
        registration, activityId: au.id });
      l.url = `${base}generated/pkg/${au.url}?${query}`;
      return l;
    },
  };
}

async function launch(context, setup) {
  const page = await context.newPage();
  const warnings = [], problems = [];
  page.on('console', (m) => { if (m.type() === 'warning' && /learning platform/.test(m.text())) warnings.push(m.text()); });
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(setup.url);
  await page.waitForFunction(() => window.exhibit && window.exhibit.firstFrameMs !== null, null, { timeout: 20000 });
  return { page, warnings, problems };
}

const answer = answerLocate;
const wait = (page, ms) => page.evaluate((t) => new Promise((r) => setTimeout(r, t)), ms);
const leave = (page) => page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));

async function lrsStatements(registration, until) {
  for (let i = 0; i < 100; i++) {
    const r = await fetch(`${lrsBase}statements?registration=${registration}&ascending=true&limit=500`,
      { headers: { Authorization: AUTH, 'X-Experience-API-Version': '1.0.3' } });
    const list = (await r.json()).statements;
    if (until(list)) return list;
    await new Promise((done) => setTimeout(done, 100));
  }
  throw new Error('the LRS did not get the statements in time');
}

// The record of one session in the order the learner made it.
const bySent = (list) => [...list].sort((a, b) => a.timestamp.localeCompare(b.timestamp));

test('a learner\'s session reaches the LRS as cmi5 statements, through a dropped network and a 500; a relaunch resumes', async () => {
  const registration = randomUUID(), session = randomUUID();
  const context = await env.browser.newContext({ viewport: { width: 1000, height: 700 } });
  const setup = lms.launch({ registration, session, faults: ['abort', 500] });
  const { page, warnings, problems } = await launch(context, setup);
  assert.ok(await page.evaluate(() => window.exhibit.activate('btn-locate')));
  await wait(page, 200);
  assert.ok(await answer(page, false));
  await wait(page, 350);
  for (let q = 0; q < QUESTIONS; q++) {
    assert.ok(await answer(page, true), `question ${q + 1}`);
    await wait(page, 400);
  }
  const status = await page.evaluate(() => window.exhibit.engine.learningSummary().status);
  assert.equal(status, 'passed');
  const events = await page.evaluate(() => window.exhibit.engine.learningEvents(0).filter((e) => e.kind === 'answered'));
  assert.ok(await page.evaluate(() => window.exhibit.activate('btn-assemble')));
  await wait(page, 300);
  await leave(page);
  const list = bySent(await lrsStatements(registration, (l) => l.some((s) => s.verb.id === VERB('terminated'))));
  await context.close();

  const verbs = list.map((s) => s.verb.id.split('/').pop());
  assert.deepEqual(verbs, ['initialized', ...events.map(() => 'answered'), 'completed', 'passed', 'terminated']);
  assert.equal(new Set(list.map((s) => s.id)).size, list.length, 'each statement once');
  for (const s of setup.sent) assert.deepEqual(validate(s), [], JSON.stringify(s));
  assert.equal(setup.sent.length, list.length);
  for (const s of list) {
    assert.equal(s.context.registration, registration);
    assert.equal(s.context.extensions[SESSION], session);
    assert.deepEqual(s.actor.account, { homePage: 'https://school.example', name: 'learner-7' });
    const categories = (s.context.contextActivities.category || []).map((c) => c.id);
    const verb = s.verb.id.split('/').pop();
    assert.equal(categories.includes(CMI5), verb !== 'answered', `${verb}: the cmi5 category`);
    assert.equal(categories.includes(MOVEON), verb === 'completed' || verb === 'passed', `${verb}: the moveon category`);
    assert.equal(s.context.contextActivities.grouping[0].id, au.id);
    if (verb !== 'answered') assert.equal(s.object.id, au.id);
  }
  const answered = list.filter((s) => s.verb.id === VERB('answered'));
  answered.forEach((s, i) => {
    assert.equal(s.object.definition.type, 'http://adlnet.gov/expapi/activities/cmi.interaction');
    assert.equal(s.object.id, `${au.id}/interactions/locate/${encodeURIComponent(events[i].question)}`);
    assert.equal(s.result.success, events[i].correct);
    assert.equal(s.result.response, events[i].response);
    assert.match(s.result.duration, /^PT(\d+H)?(\d+M)?([\d.]+S)?$/);
    assert.equal(s.context.contextActivities.parent[0].id, au.id);
  });
  assert.ok(answered.some((s) => !s.result.success) && answered.some((s) => s.result.success));
  const passed = list.find((s) => s.verb.id === VERB('passed'));
  // The wrong first answer costs its question: right at the first attempt counts.
  const raw = events.filter((e) => e.correct && e.attempt === 1).length;
  assert.equal(raw, QUESTIONS - 1);
  assert.deepEqual(passed.result.score, { scaled: Math.round((raw / QUESTIONS) * 1e4) / 1e4, raw, min: 0, max: QUESTIONS });
  // Judged against the platform's mastery score (0.6), not the module's (0.5).
  assert.equal(passed.context.extensions['https://w3id.org/xapi/cmi5/context/extensions/masteryscore'], 0.6);
  assert.equal(passed.result.success, true);
  assert.equal(list.find((s) => s.verb.id === VERB('completed')).result.completion, true);
  // The faults were logged once, and no problem reached the page.
  assert.equal(warnings.filter((w) => /statements/.test(w)).length, 1, warnings.join('\n'));
  assert.equal(problems.length, 0, problems.join('\n'));

  // Another device, the same registration: a new session that starts where the learner left off.
  const again = await env.browser.newContext({ viewport: { width: 1000, height: 700 } });
  const session2 = randomUUID();
  const second = lms.launch({ registration, session: session2, state: setup.state });
  const relaunch = await launch(again, second);
  await relaunch.page.waitForFunction(() => window.exhibit.read('#tray.active') === true, null, { timeout: 5000 });
  assert.equal(await relaunch.page.evaluate(() => window.exhibit.engine.learningSummary().status), status);
  // A real departure: the last statements go out in requests that outlive the page.
  await relaunch.page.goto('about:blank');
  const all = await lrsStatements(registration, (l) => l.filter((s) => s.verb.id === VERB('terminated')).length === 2);
  await again.close();
  const later = bySent(all.filter((s) => s.context.extensions[SESSION] === session2)).map((s) => s.verb.id.split('/').pop());
  assert.deepEqual(later, ['initialized', 'terminated'], 'a completed, passed lesson is not reported again');
  assert.equal(relaunch.problems.length, 0, relaunch.problems.join('\n'));
});

test('an LRS that refuses the credentials: the lesson goes on, the fault is logged once and the statements are kept', async () => {
  const registration = randomUUID();
  const context = await env.browser.newContext({ viewport: { width: 1000, height: 700 } });
  const setup = lms.launch({ registration, session: randomUUID(), refuse: true });
  const { page, warnings, problems } = await launch(context, setup);
  assert.ok(await page.evaluate(() => window.exhibit.activate('btn-locate')));
  await wait(page, 200);
  for (let q = 0; q < 2; q++) {
    assert.ok(await answer(page, true));
    await wait(page, 400);
  }
  assert.equal(await page.evaluate(() => window.exhibit.read('KV_Data.LabelsManager.mlocatecount')), 2, 'the quiz goes on');
  await leave(page);
  await wait(page, 200);
  const kept = await page.evaluate((r) => JSON.parse(localStorage.getItem(`exhibit:cmi5:queue:${r}`) || '[]'), registration);
  assert.deepEqual(kept.map((s) => s.verb.id.split('/').pop()), ['initialized', 'answered', 'answered', 'terminated']);
  assert.equal(warnings.length, 1, warnings.join('\n'));
  assert.match(warnings[0], /refused this launch's credentials \(HTTP 401/);
  assert.equal(setup.sent.length, 0);
  assert.equal(problems.length, 0, problems.join('\n'));
  await context.close();
});

test('a launch URL without usable cmi5 parameters runs the lesson unconnected, saying why once', async () => {
  const context = await env.browser.newContext({ viewport: { width: 1000, height: 700 } });
  const page = await context.newPage();
  const warnings = [];
  page.on('console', (m) => { if (m.type() === 'warning' && /learning platform/.test(m.text())) warnings.push(m.text()); });
  await page.goto(`${env.base}generated/pkg/${au.url}?endpoint=ftp://x&fetch=${encodeURIComponent(`${env.base}fetch`)}&actor=%7B&registration=7`);
  await page.waitForFunction(() => window.exhibit && window.exhibit.firstFrameMs !== null, null, { timeout: 20000 });
  assert.ok(await page.evaluate(() => window.exhibit.activate('btn-locate')));
  assert.equal(warnings.length, 1, warnings.join('\n'));
  assert.match(warnings[0], /endpoint is not an http\(s\) URL; actor is not an xAPI agent \(JSON\); registration is not a UUID; activityId is not an IRI/);
  await context.close();
});

test('a platform slow to answer does not hold the lesson back; what the learner did is reported once it answers', async () => {
  const registration = randomUUID();
  const context = await env.browser.newContext({ viewport: { width: 1000, height: 700 } });
  const setup = lms.launch({ registration, session: randomUUID(), slow: 5000 });
  const began = Date.now();
  const { page, warnings, problems } = await launch(context, setup);
  assert.ok(Date.now() - began < 5000, `the lesson started after ${Date.now() - began} ms`);
  assert.ok(await page.evaluate(() => window.exhibit.activate('btn-locate')));
  await wait(page, 200);
  assert.ok(await answer(page, true));
  const list = await lrsStatements(registration, (l) => l.some((s) => s.verb.id === VERB('answered')));
  assert.deepEqual(bySent(list).map((s) => s.verb.id.split('/').pop()), ['initialized', 'answered']);
  assert.equal(warnings.length, 1, warnings.join('\n'));
  assert.match(warnings[0], /did not answer in 2 s/);
  assert.equal(problems.length, 0, problems.join('\n'));
  await context.close();
});
