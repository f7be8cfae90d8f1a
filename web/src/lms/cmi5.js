// The cmi5 run-time: the platform's Learning Record Store receives the
// learner's answers, completion, result and time as xAPI statements, and
// keeps the lesson's state between sessions in the xAPI State API. Loaded
// only when the launch URL carries cmi5's parameters.
//
// Plain fetch rather than an xAPI client library: the statement that ends a
// session goes out on pagehide and needs fetch's keepalive, and the queue
// that survives a reload, the bounded retries and the idempotent resending
// are this file's own in any case (docs/lms.md).

const XAPI_VERSION = '1.0.3';
const VERBS = 'http://adlnet.gov/expapi/verbs/';
const CATEGORY_CMI5 = 'https://w3id.org/xapi/cmi5/context/categories/cmi5';
const CATEGORY_MOVEON = 'https://w3id.org/xapi/cmi5/context/categories/moveon';
const EXT_SESSION = 'https://w3id.org/xapi/cmi5/context/extensions/sessionid';
const EXT_MASTERY = 'https://w3id.org/xapi/cmi5/context/extensions/masteryscore';
const INTERACTION = 'http://adlnet.gov/expapi/activities/cmi.interaction';
const STATE_ID = 'exhibit-progress';
const MAX_SUMMARY = 16 * 1024;  // the state's text, within keepalive's budget beside the statements
const SAVE_EVERY = 5;          // answers between state writes
const RETRIES = 6;             // attempts in one round before waiting for news
const BACKOFF_MS = 500;        // doubled per attempt, up to BACKOFF_MAX_MS
const BACKOFF_MAX_MS = 8000;
const TIMEOUT_MS = 10000;
const START_WAIT_MS = 2000;    // the lesson starts by then, connected or not
const BATCH = 50;
const KEEPALIVE_BYTES = 40000; // with the state, under the browsers' 64 kB for keepalive bodies

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/i;

// An ISO 8601 duration (PT#H#M#.##S).
export function duration(seconds) {
  const cs = Math.max(0, Math.round((Number(seconds) || 0) * 100));
  const h = Math.floor(cs / 360000), m = Math.floor(cs / 6000) % 60, s = (cs % 6000) / 100;
  const secs = s ? `${String(Number(s.toFixed(2)))}S` : h || m ? '' : '0S';
  return `PT${h ? `${h}H` : ''}${m ? `${m}M` : ''}${secs}`;
}

// The launch parameters, or the reason they cannot be used.
export function launchParameters(params) {
  const problems = [];
  const url = (name) => {
    const v = params.get(name);
    if (!v) { problems.push(`${name} is missing`); return null; }
    try {
      const u = new URL(v);
      if (u.protocol === 'http:' || u.protocol === 'https:') return u;
    } catch { /* below */ }
    problems.push(`${name} is not an http(s) URL`);
    return null;
  };
  const endpoint = url('endpoint'), fetchUrl = url('fetch');
  let actor = null;
  try {
    actor = JSON.parse(params.get('actor') || '');
    if (!actor || typeof actor !== 'object' || Array.isArray(actor)) throw new Error();
    if (!(actor.account && actor.account.name && actor.account.homePage) && !actor.mbox && !actor.mbox_sha1sum && !actor.openid) throw new Error();
  } catch { actor = null; problems.push('actor is not an xAPI agent (JSON)'); }
  const registration = params.get('registration') || '';
  if (!UUID.test(registration)) problems.push('registration is not a UUID');
  const activityId = params.get('activityId') || '';
  if (!/^[a-z][a-z0-9+.-]*:\S+$/i.test(activityId)) problems.push('activityId is not an IRI');
  if (problems.length) return { why: problems.join('; ') };
  let base = endpoint.href;
  if (!base.endsWith('/')) base += '/';
  return { endpoint: base, fetch: fetchUrl.href, actor, registration, activityId };
}

function uuid() {
  if (globalThis.crypto && crypto.randomUUID) return crypto.randomUUID();
  const b = crypto.getRandomValues(new Uint8Array(16));
  b[6] = (b[6] & 0x0f) | 0x40;
  b[8] = (b[8] & 0x3f) | 0x80;
  const h = [...b].map((x) => x.toString(16).padStart(2, '0')).join('');
  return `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}`;
}

const storage = (kind) => { try { return window[kind]; } catch { return null; } };
const read = (kind, key) => { try { return storage(kind)?.getItem(key) ?? null; } catch { return null; } };
const write = (kind, key, value) => {
  try {
    const s = storage(kind);
    if (!s) return;
    if (value === null) s.removeItem(key); else s.setItem(key, value);
  } catch { /* storage refused: only the memory is lost */ }
};

// Why a request failed, and whether trying again may help.
class Failure extends Error {
  constructor(message, retry, status = 0) { super(message); this.retry = retry; this.status = status; }
}

export class Cmi5 {
  constructor(engine, launch, win = window) {
    this.engine = engine;
    this.launch = launch;
    this.win = win;
    this.reported = new Set();
    this.queueKey = `exhibit:cmi5:queue:${launch.registration}`;
    this.queue = this.storedQueue();
    this.seen = 0;
    this.answersSinceSave = 0;
    this.lastStamp = 0;
    this.ready = false;
    this.finished = false;
    this.stateRead = false;  // a state is written only once the stored one was read
    this.marks = { completed: false, passed: false, failed: false };
    this.judged = null;
    this.saved = null;
  }

  fault(kind, cause) {
    if (this.reported.has(kind)) return;
    this.reported.add(kind);
    console.warn(`exhibit: learning platform (cmi5): ${kind}: ${cause}`);
  }

  storedQueue() {
    try {
      const q = JSON.parse(read('localStorage', this.queueKey) || '[]');
      return Array.isArray(q) ? q.filter((s) => s && typeof s.id === 'string') : [];
    } catch { return []; }
  }

  keepQueue() { write('localStorage', this.queueKey, this.queue.length ? JSON.stringify(this.queue) : null); }

  async request(method, url, { body, auth = true, keepalive = false, type = 'application/json' } = {}) {
    const headers = { 'X-Experience-API-Version': XAPI_VERSION };
    if (auth) headers.Authorization = `Basic ${this.token}`;
    if (body !== undefined) headers['Content-Type'] = type;
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), TIMEOUT_MS);
    let response;
    try {
      response = await fetch(url, { method, headers, body, keepalive, signal: abort.signal, credentials: 'omit' });
    } catch (e) {
      throw new Failure(abort.signal.aborted ? `no answer in ${TIMEOUT_MS / 1000} s` : `network error (${e.message})`, true);
    } finally { clearTimeout(timer); }
    // A document not there yet is an answer; a missing statements resource is a fault.
    if (response.ok || (response.status === 404 && method === 'GET')) return response;
    const text = (await response.text().catch(() => '')).slice(0, 200).replace(/\s+/g, ' ').trim();
    const why = `HTTP ${response.status}${text ? `: ${text}` : ''}`;
    throw new Failure(why, response.status >= 500 || response.status === 429 || response.status === 408, response.status);
  }

  // Tries `attempt` with backoff while its failures may pass (the first
  // one is logged, as fault `kind`); gives its value, or throws the last failure.
  async persist(kind, attempt) {
    for (let n = 0; ; n++) {
      try {
        return await attempt();
      } catch (e) {
        if (!(e instanceof Failure) || !e.retry || n + 1 >= RETRIES || this.finished) throw e;
        this.fault(kind, `${e.message}; trying again, nothing is lost`);
        this.backingOff = true;
        await new Promise((r) => setTimeout(r, Math.min(BACKOFF_MAX_MS, BACKOFF_MS * 2 ** n)));
        this.backingOff = false;
      }
    }
  }

  // The auth token: fetched once per launch (the fetch URL answers only
  // once), kept for a reload of the same page.
  async fetchToken() {
    const key = `exhibit:cmi5:token:${this.launch.fetch}`;
    const kept = read('sessionStorage', key);
    if (kept) return kept;
    const response = await this.persist('fetch', () => this.request('POST', this.launch.fetch, { auth: false }));
    let answer = null;
    try { answer = await response.json(); } catch { /* below */ }
    if (!answer || typeof answer['auth-token'] !== 'string' || !answer['auth-token']) {
      const code = answer && answer['error-code'];
      throw new Failure(code !== undefined ? `the fetch URL answered error ${code}${answer['error-text'] ? ` (${answer['error-text']})` : ''}`
        : `the fetch URL answered no auth-token (HTTP ${response.status})`, false);
    }
    write('sessionStorage', key, answer['auth-token']);
    return answer['auth-token'];
  }

  stateUrl(stateId) {
    const q = new URLSearchParams({ stateId, activityId: this.launch.activityId, agent: JSON.stringify(this.launch.actor),
      registration: this.launch.registration });
    return `${this.launch.endpoint}activities/state?${q}`;
  }

  async readState(stateId) {
    const response = await this.persist(stateId === STATE_ID ? 'state' : stateId, () => this.request('GET', this.stateUrl(stateId)));
    if (response.status === 404) return null;
    const text = await response.text();
    if (!text) return null;
    try { return JSON.parse(text); } catch { throw new Failure(`the ${stateId} state document is not JSON`, false); }
  }

  // The token, the launch data and the stored state, before the first frame when they come in time.
  async open() {
    this.token = await this.fetchToken();
    const data = await this.readState('LMS.LaunchData');
    if (!data || typeof data !== 'object' || !data.contextTemplate || typeof data.contextTemplate !== 'object')
      throw new Failure('LMS.LaunchData has no contextTemplate', false);
    const session = data.contextTemplate.extensions && data.contextTemplate.extensions[EXT_SESSION];
    if (!session) throw new Failure('LMS.LaunchData\'s contextTemplate has no session id', false);
    this.launchData = data;
    this.mode = data.launchMode || 'Normal';
    const mastery = Number(data.masteryScore);
    this.mastery = data.masteryScore !== undefined && data.masteryScore !== null && mastery >= 0 && mastery <= 1 ? mastery : null;
    try {
      const stored = await this.readState(STATE_ID);
      this.stateRead = true;
      if (stored && typeof stored === 'object') this.restore(stored);
    } catch (e) {
      this.fault('state', `the stored state was not read, the lesson starts afresh and keeps the stored one: ${e.message}`);
    }
    this.ready = true;
  }

  restore(stored) {
    if (stored.marks && typeof stored.marks === 'object')
      for (const k of Object.keys(this.marks)) this.marks[k] = stored.marks[k] === true;
    if (this.started) {
      // Too late to restore the scene (its first frame has passed): the stored
      // state is kept rather than replaced by this session's fresh one.
      if (stored.learning) this.stateRead = false;
      return;
    }
    if (typeof stored.learning === 'string' && stored.learning) {
      const why = this.engine.learningRestore(stored.learning);
      if (why) this.fault('state', `not restored, the lesson starts afresh: ${why}`);
    }
    if (typeof stored.progress === 'string' && stored.progress) this.saved = { progress: stored.progress };
  }

  // A statement: cmi5's context template, the registration, and `categories`.
  statement(verb, { object, result, categories = [], parent = false, extensions } = {}) {
    const context = JSON.parse(JSON.stringify(this.launchData.contextTemplate));
    context.registration = this.launch.registration;
    const activities = context.contextActivities || (context.contextActivities = {});
    if (categories.length) activities.category = [...(activities.category || []), ...categories.map((id) => ({ id, objectType: 'Activity' }))];
    if (parent) activities.parent = [...(activities.parent || []), { id: this.launch.activityId, objectType: 'Activity' }];
    if (extensions) context.extensions = { ...context.extensions, ...extensions };
    const now = Math.max(Date.now(), this.lastStamp + 1);
    this.lastStamp = now;
    const s = {
      id: uuid(),
      actor: this.launch.actor,
      verb: { id: VERBS + verb, display: { 'en-US': verb } },
      object: object || { id: this.launch.activityId, objectType: 'Activity' },
      context,
      timestamp: new Date(now).toISOString(),
    };
    if (result) s.result = result;
    return s;
  }

  send(s) {
    this.queue.push(s);
    this.keepQueue();
    this.flush();
  }

  // Sends the queue in order, a batch at a time; the statements' ids make a
  // batch sent again (its answer lost) harmless.
  async flush() {
    if (this.sending || this.refused || !this.ready || !this.queue.length) return;
    this.sending = true;
    try {
      // Once the page is leaving, finish() sends what is left.
      while (this.queue.length && !this.refused && !this.finished) {
        const batch = this.queue.slice(0, BATCH);
        this.inflight = new Set(batch.map((s) => s.id));
        try {
          await this.persist('statements', () => this.request('POST', `${this.launch.endpoint}statements`, { body: JSON.stringify(batch) }));
        } catch (e) {
          if (e.status === 401 || e.status === 403) {
            this.refused = true;
            this.fault('credentials', `the LRS refused this launch's credentials (${e.message}); ${this.queue.length} statements are kept for a later launch`);
          } else if (e instanceof Failure && e.retry) {
            this.fault('statements', `the LRS did not take the statements (${e.message}); they are kept and sent again`);
            this.stalled = true;
          } else if (e.status === 400) {
            // Refused as they are: sending them again would stop every later one.
            this.fault('statements refused', `the LRS refused ${batch.length} statements (${e.message}); they are dropped`);
            this.taken(batch);
            continue;
          } else {
            this.refused = true;
            this.fault('statements kept', `the LRS did not take the statements (${e.message}); ${this.queue.length} statements are kept for a later launch`);
          }
          return;
        }
        this.stalled = false;
        this.taken(batch);
      }
    } finally { this.sending = false; this.inflight = null; }
  }

  taken(batch) {
    const ids = new Set(batch.map((s) => s.id));
    this.queue = this.queue.filter((s) => !ids.has(s.id));
    this.keepQueue();
  }

  frame() {
    if (this.finished) return;
    this.started = true;
    if (!this.ready) return;  // the engine keeps the events until the platform is there
    if (!this.initialized) {
      this.initialized = true;
      this.startTime = this.engine.learningSummary(64).time;
      this.send(this.statement('initialized', { categories: [CATEGORY_CMI5] }));
    }
    const count = this.engine.learningCount();
    if (count === this.seen) return;
    const events = this.engine.learningEvents(this.seen);
    this.seen = count;
    let save = false;
    for (const e of events) save = this.report(e) || save;
    if (save || this.answersSinceSave >= SAVE_EVERY) this.saveState();
  }

  elapsed() { return this.engine.learningSummary(64).time - (this.startTime || 0); }

  // Returns whether the event is worth a state write now.
  report(e) {
    if (e.kind === 'answered') {
      const id = `${this.launch.activityId}/interactions/${encodeURIComponent(e.quiz)}/${encodeURIComponent(e.question)}`;
      this.send(this.statement('answered', {
        object: { id, objectType: 'Activity', definition: { type: INTERACTION, interactionType: 'choice', name: { 'en-US': `${e.quiz}: ${e.question}` } } },
        result: { response: String(e.response ?? ''), success: !!e.correct, duration: duration(e.latency) },
        parent: true,
      }));
      this.answersSinceSave++;
      return false;
    }
    if (e.kind === 'lessonCompleted') {
      // Browse and review launches report no completion or result.
      if (this.mode === 'Normal') this.judge(e);
      return true;
    }
    return e.kind === 'quizCompleted';
  }

  // completed once, then passed or failed: against the platform's mastery
  // score when it gave one, else the module's own judgement. A pass is final.
  judge(e) {
    const time = duration(this.elapsed());
    if (!this.marks.completed) {
      this.marks.completed = true;
      this.send(this.statement('completed', { result: { completion: true, duration: time }, categories: [CATEGORY_CMI5, CATEGORY_MOVEON] }));
    }
    const scaled = Math.min(1, Math.max(0, Number(e.scaled) || 0));
    let mastery = this.mastery, verdict = null;
    if (mastery !== null) verdict = scaled >= mastery ? 'passed' : 'failed';
    else if (e.status === 'passed' || e.status === 'failed') verdict = e.status;
    if (!verdict || this.marks.passed || (verdict === 'failed' && this.judged === 'failed')) return;
    this.judged = verdict;
    this.marks[verdict] = true;
    const max = Math.max(0, Math.round(Number(e.max) || 0)), raw = Math.min(max, Math.max(0, Math.round(Number(e.raw) || 0)));
    this.send(this.statement(verdict, {
      result: { score: { scaled: Math.round(scaled * 1e4) / 1e4, raw, min: 0, max }, success: verdict === 'passed', duration: time },
      categories: [CATEGORY_CMI5, CATEGORY_MOVEON],
      extensions: mastery !== null ? { [EXT_MASTERY]: mastery } : undefined,
    }));
  }

  stateDocument() {
    return JSON.stringify({ learning: this.engine.learningSummary(MAX_SUMMARY).state, progress: this.engine.progress(), marks: this.marks });
  }

  async saveState(keepalive = false) {
    this.answersSinceSave = 0;
    if (!this.ready || !this.stateRead || this.refused) return;
    const body = this.stateDocument();
    if (this.savingState && !keepalive) { this.stateAgain = true; return; }
    this.savingState = true;
    try {
      await this.persist('state', () => this.request('PUT', this.stateUrl(STATE_ID), { body, keepalive }));
    } catch (e) {
      if (e.status === 401 || e.status === 403) this.refused = true;
      this.fault('state', `the state was not stored (${e.message}); it is stored again at the next change`);
    } finally {
      this.savingState = false;
      if (this.stateAgain && !keepalive) { this.stateAgain = false; this.saveState(); }
    }
  }

  // Leaving the page: terminated, the state, and what is queued, with keepalive.
  finish() {
    if (this.finished) return;
    this.frame();
    if (!this.ready || !this.initialized) { this.finished = true; return; }
    this.finished = true;
    this.queue.push(this.statement('terminated', { result: { duration: duration(this.elapsed()) }, categories: [CATEGORY_CMI5] }));
    this.keepQueue();
    if (this.refused) return;
    this.saveState(true);
    // What is still queued, but for a request on its way, goes in one last
    // request; it stays stored until the answer says it was taken, and a
    // later launch sends it again.
    let batch = [], bytes = 2;
    for (const s of this.queue) {
      if (this.inflight && !this.backingOff && this.inflight.has(s.id)) continue;
      const n = JSON.stringify(s).length + 1;
      if (bytes + n > KEEPALIVE_BYTES) break;
      batch.push(s);
      bytes += n;
    }
    if (!batch.length) return;
    this.request('POST', `${this.launch.endpoint}statements`, { body: JSON.stringify(batch), keepalive: true })
      .then(() => this.taken(batch), (e) => this.fault('statements', `the last statements were not sent (${e.message}); a later launch sends them`));
  }
}

// The connection (with frame() and finish()), or null when the launch cannot be used.
export async function connect(engine, params, win = window) {
  const launch = launchParameters(params);
  if (launch.why) {
    console.warn(`exhibit: learning platform (cmi5): the launch parameters cannot be used, the lesson reports nothing: ${launch.why}`);
    return null;
  }
  const cmi5 = new Cmi5(engine, launch, win);
  const opened = cmi5.open().then(() => cmi5.flush(), (e) => {
    cmi5.failed = true;
    console.warn(`exhibit: learning platform (cmi5): not connected, the lesson reports nothing: ${e.message}`);
  });
  // The lesson waits a little for the stored state, never longer.
  let timer;
  await Promise.race([opened, new Promise((r) => { timer = setTimeout(r, START_WAIT_MS); })]);
  clearTimeout(timer);
  if (!cmi5.ready && !cmi5.failed) cmi5.fault('state', `the platform did not answer in ${START_WAIT_MS / 1000} s: the lesson starts afresh and reports once it does`);
  win.addEventListener('online', () => { if (cmi5.stalled) cmi5.flush(); });
  return cmi5;
}
