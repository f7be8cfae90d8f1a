// The SCORM 1.2 run-time: the platform's API object reports the learner's
// answers, score, status and time, and keeps the lesson's state between
// sessions. Loaded only when a platform launched the player.

const MAX_SUSPEND = 4096;
const COMMIT_EVERY = 5;  // answers between commits

// HHHH:MM:SS.SS, SCORM 1.2's time span.
export function timespan(seconds) {
  const cs = Math.max(0, Math.round(seconds * 100));
  const h = Math.min(9999, Math.floor(cs / 360000)), m = Math.floor(cs / 6000) % 60, s = Math.floor(cs / 100) % 60;
  const pad = (v, n) => String(v).padStart(n, '0');
  return `${pad(h, 4)}:${pad(m, 2)}:${pad(s, 2)}.${pad(cs % 100, 2)}`;
}

// A CMIIdentifier: letters, digits, '_', '-' and '.'.
const identifier = (text) => String(text).replace(/[^A-Za-z0-9_.-]+/g, '_').slice(0, 255) || '_';

function clock(date = new Date()) {
  const pad = (v) => String(v).padStart(2, '0');
  return `${pad(date.getHours())}:${pad(date.getMinutes())}:${pad(date.getSeconds())}`;
}

export class Scorm12 {
  constructor(api, engine) {
    this.api = api;
    this.engine = engine;
    this.reported = new Set();
    this.seen = 0;
    this.sinceCommit = 0;
    this.finished = false;
    this.live = false;
    // The suspended state holds the learner's place (view, quiz, language).
    this.keepsPlace = true;
  }

  // Each kind of fault is logged once, with its cause.
  fault(kind, cause) {
    if (this.reported.has(kind)) return;
    this.reported.add(kind);
    console.warn(`exhibit: learning platform (SCORM 1.2): ${kind}: ${cause}`);
  }

  lastError() {
    try {
      const code = this.api.LMSGetLastError();
      const text = code && String(code) !== '0' ? this.api.LMSGetErrorString(code) : '';
      return code && String(code) !== '0' ? `error ${code}${text ? ` (${text})` : ''}` : 'it answered false';
    } catch (e) { return `it answered false, and LMSGetLastError threw ${e.message}`; }
  }

  // Returns true when the platform took the call. A fault's kind is the
  // call and its element, with the interaction's number left out.
  call(name, ...args) {
    const kind = name === 'LMSSetValue' ? `${name}(${String(args[0]).replace(/\.\d+\./g, '.n.')})` : name;
    try {
      const r = this.api[name](...args);
      if (r === true || r === 'true') return true;
      this.fault(kind, this.lastError());
    } catch (e) {
      this.fault(kind, `it threw: ${e && e.message ? e.message : e}`);
    }
    return false;
  }

  get(element) {
    try {
      const v = this.api.LMSGetValue(element);
      return v === undefined || v === null ? '' : String(v);
    } catch (e) {
      this.fault(`LMSGetValue(${element})`, `it threw: ${e && e.message ? e.message : e}`);
      return '';
    }
  }

  set(element, value) { return this.live && this.call('LMSSetValue', element, String(value)); }

  // Before the scene's first frame: the session begins and a suspended lesson is restored.
  start() {
    if (!this.call('LMSInitialize', '')) return false;
    this.live = true;
    const status = this.get('cmi.core.lesson_status');
    if (status === '' || status === 'not attempted') this.set('cmi.core.lesson_status', 'incomplete');
    this.interactions = Math.max(0, parseInt(this.get('cmi.interactions._count'), 10) || 0);
    const suspended = this.get('cmi.suspend_data');
    if (suspended) {
      const why = this.engine.learningRestore(suspended);
      if (why) this.fault('cmi.suspend_data', `not restored, the lesson starts afresh: ${why}`);
    }
    return true;
  }

  frame() {
    if (!this.live || this.finished) return;
    const count = this.engine.learningCount();
    if (count === this.seen) return;
    const events = this.engine.learningEvents(this.seen);
    this.seen = count;
    let commit = false;
    for (const e of events) commit = this.report(e) || commit;
    if (commit || this.sinceCommit >= COMMIT_EVERY) this.commit();
  }

  // Returns whether the event is worth a commit now.
  report(e) {
    if (e.kind === 'answered') {
      const n = `cmi.interactions.${this.interactions++}`;
      this.set(`${n}.id`, identifier(`${e.quiz}-${e.question}`));
      this.set(`${n}.type`, 'choice');
      this.set(`${n}.student_response`, identifier(e.response || 'none'));
      this.set(`${n}.result`, e.correct ? 'correct' : 'wrong');
      this.set(`${n}.latency`, timespan(e.latency));
      this.set(`${n}.time`, clock());
      this.sinceCommit++;
      return false;
    }
    if (e.kind === 'lessonCompleted') {
      this.set('cmi.core.score.min', 0);
      this.set('cmi.core.score.max', 100);
      this.set('cmi.core.score.raw', Math.round(e.scaled * 100));
      this.set('cmi.core.lesson_status', e.status);
      return true;
    }
    return e.kind === 'quizCompleted';
  }

  commit() {
    const summary = this.engine.learningSummary(MAX_SUSPEND);
    this.set('cmi.suspend_data', summary.state);
    this.sinceCommit = 0;
    this.call('LMSCommit', '');
    return summary;
  }

  // Leaving the page: the time, the exit and the state, then the end of the session.
  finish() {
    if (!this.live || this.finished) return;
    this.frame();
    const summary = this.engine.learningSummary(MAX_SUSPEND);
    this.set('cmi.core.session_time', timespan(summary.time - (this.startTime || 0)));
    this.set('cmi.core.exit', summary.status === 'incomplete' ? 'suspend' : '');
    this.commit();
    this.finished = true;
    this.call('LMSFinish', '');
    this.live = false;
  }
}

export function connect(engine, api) {
  const scorm = new Scorm12(api, engine);
  if (!scorm.start()) return null;
  // Session time counts this session only; a restored state carries the time before it.
  scorm.startTime = engine.learningSummary(64).time;
  return scorm;
}
