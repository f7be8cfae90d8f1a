// A keyboard's way to tap or drag on the model. While a quiz waits for a tap
// (the locate quiz), the targets it could take are a "Part" list and a
// "Tap" button that taps the chosen one as the event camera would. While
// pieces wait to be dragged (name tags, assembly pieces), a "Piece" list
// joins it: the part list offers the places, and "Place" drags the chosen
// piece onto the chosen place with the pointer, frame by frame, as a mouse
// would (and as a scenario's drag does), so the module judges it as any
// drop. Names are in the current language. The lists are asked of the
// engine when the page's controls or the language change, a drop is done or
// the learner comes to the lists, and twice more as the module settles
// (a piece may be picked up again only once its feedback has run), never
// per frame.
const BUTTON = 1;       // the primary button, as the pointer's bits
const DRAG_FRAMES = 8;  // frames of the pointer's way from the piece to the place
const SETTLE_FRAMES = 2;  // frames after the release, for the judgement to show
const SETTLE_MS = [400, 1600];  // the lists asked again after a change

let ids = 0;

function row(box) {
  const label = document.createElement('label');
  const select = document.createElement('select');
  select.id = `exhibit-picker-${++ids}-${Math.random().toString(36).slice(2, 8)}`;
  label.htmlFor = select.id;
  box.append(label, select);
  return { label, select, list: [] };
}

function fill(r, list) {
  const was = r.select.selectedOptions[0]?.dataset.key;
  r.list = list;
  r.select.replaceChildren(...list.map((t) => {
    const o = document.createElement('option');
    o.textContent = t.name;
    o.value = t.name;
    o.dataset.key = `${t.id}:${t.gen}`;
    return o;
  }));
  const keep = list.findIndex((t) => `${t.id}:${t.gen}` === was);
  if (keep >= 0) r.select.selectedIndex = keep;
}

// By place, not by value: two places may read alike.
const chosen = (r) => r.list[r.select.selectedIndex] || null;

// Where the chosen piece and place are, for a learner who sees: a ring
// styled as the focus ring (dotted for the piece, dashed for the place).
const RING = 40;
function mark(stage, kind) {
  const m = document.createElement('div');
  m.className = 'exhibit-mark';
  m.dataset.kind = kind;
  m.setAttribute('aria-hidden', 'true');
  m.hidden = true;
  m.style.cssText = `position:absolute;left:0;top:0;width:${RING}px;height:${RING}px;box-sizing:border-box;`
    + `border:3px ${kind === 'piece' ? 'dotted' : 'dashed'} #0b3d91;border-radius:50%;`
    + 'box-shadow:0 0 0 3px #fff,inset 0 0 0 3px #fff;pointer-events:none;';
  stage.appendChild(m);
  return m;
}

export class Picker {
  // `activate(id, gen)` taps a target; `drag(frames, done)` feeds pointer
  // frames [x, y, buttons, placed] and calls `done` after the last;
  // `lost()` gives focus a home when the controls go with it; the marks of
  // the chosen piece and place go in `stage`, at `toStage(x, y)` of a
  // scene's screen point.
  constructor(bar, engine, { activate, drag, lost, stage, toStage }) {
    this.engine = engine;
    this.activate = activate;
    this.drag = drag;
    this.lost = lost;
    this.toStage = toStage;
    this.marks = stage ? ['piece', 'place'].map((kind) => mark(stage, kind)) : [];
    this.key = '';
    this.busy = false;
    this.box = document.createElement('span');
    this.box.className = 'exhibit-picker';
    this.box.hidden = true;
    this.piece = row(this.box);
    this.part = row(this.box);
    this.button = document.createElement('button');
    this.button.type = 'button';
    this.box.append(this.button);
    bar.appendChild(this.box);
    this.button.addEventListener('click', () => this.go());
    this.box.addEventListener('focusin', () => { this.refresh(); this.showMarks(); });
    this.box.addEventListener('focusout', (e) => { if (!this.box.contains(e.relatedTarget)) this.hideMarks(); });
    for (const r of [this.piece, this.part]) r.select.addEventListener('change', () => this.showMarks());
    // A place's own control takes a piece only once the learner chose one.
    this.picked = false;
    this.piece.select.addEventListener('change', () => { this.picked = true; });
  }

  // A change of the page's controls: the lists now and as the module settles.
  changed() {
    this.refresh();
    clearTimeout(this.timer);
    let i = 0;
    const again = () => {
      this.refresh();
      if (++i < SETTLE_MS.length) this.timer = setTimeout(again, SETTLE_MS[i] - SETTLE_MS[i - 1]);
    };
    this.timer = setTimeout(again, SETTLE_MS[0]);
  }

  words(w) {
    this.w = w;
    this.piece.label.textContent = w.piece;
    this.part.label.textContent = w.part;
    this.key = '';
    this.changed();
  }

  placing() { return this.piece.list.length > 0; }

  hideMarks() { for (const m of this.marks) m.hidden = true; }

  // The rings at the points a drag of the chosen piece onto the chosen
  // place would press and release (read on focus and choice, not per frame).
  showMarks() {
    const piece = chosen(this.piece), part = chosen(this.part);
    let path = [];
    if (this.marks.length && this.placing() && piece && part && !this.busy)
      try { path = JSON.parse(this.engine.dragPath(piece.id, piece.gen, part.id, part.gen)); } catch { /* none */ }
    if (path.length !== 4) { this.hideMarks(); return; }
    this.marks.forEach((m, i) => {
      const [x, y] = this.toStage(path[2 * i], path[2 * i + 1]);
      m.style.transform = `translate(${x - RING / 2}px, ${y - RING / 2}px)`;
      m.hidden = false;
    });
  }

  go() {
    this.refresh();
    const part = chosen(this.part);
    if (!part) return;
    if (!this.placing()) {
      this.activate(part.id, part.gen);
      return;
    }
    const piece = chosen(this.piece);
    if (piece && !this.busy) this.place(piece, part);
  }

  // The pointer's way: pressed on the piece (placed there, not moved), moved
  // to the place, released there, then a few still frames.
  place(piece, part) {
    let path = [];
    try { path = JSON.parse(this.engine.dragPath(piece.id, piece.gen, part.id, part.gen)); } catch { /* none */ }
    if (path.length !== 4) { this.refresh(); return; }
    const [fx, fy, tx, ty] = path;
    const frames = [[fx, fy, BUTTON, 1]];
    for (let k = 1; k <= DRAG_FRAMES; k++) {
      const t = k / DRAG_FRAMES;
      frames.push([fx + (tx - fx) * t, fy + (ty - fy) * t, BUTTON, 0]);
    }
    frames.push([tx, ty, 0, 0]);
    for (let k = 0; k < SETTLE_FRAMES; k++) frames.push([tx, ty, 0, 0]);
    this.hideMarks();
    this.busy = true;
    this.picked = false;
    this.button.setAttribute('aria-disabled', 'true');
    this.drag(frames, () => {
      this.busy = false;
      this.button.removeAttribute('aria-disabled');
      this.changed();
      if (this.box.contains(document.activeElement)) this.showMarks();
    });
  }

  // A label's own control was activated: a piece is picked (chosen in the
  // list, focus to the places); once a piece was picked (there or in the
  // list), a place takes it. False otherwise, for the control's own action.
  pick(id, gen) {
    this.refresh();
    const at = (list) => list.findIndex((t) => t.id === id && t.gen === gen);
    const p = at(this.piece.list);
    if (p >= 0) {
      this.piece.select.selectedIndex = p;
      this.picked = true;
      this.part.select.focus();
      return true;
    }
    const q = at(this.part.list);
    const piece = this.placing() && this.picked && chosen(this.piece);
    if (q < 0 || !piece) return false;
    this.part.select.selectedIndex = q;
    if (!this.busy) this.place(piece, this.part.list[q]);
    return true;
  }

  refresh() {
    let drags = { pieces: [], places: [] };
    if (this.engine.dragTargets) try { drags = JSON.parse(this.engine.dragTargets()); } catch { /* none */ }
    let parts = drags.places;
    if (!drags.pieces.length) {
      parts = [];
      try { parts = JSON.parse(this.engine.tapTargets()); } catch { /* none */ }
    }
    const key = JSON.stringify([drags.pieces, parts]);
    if (key === this.key) return;
    this.key = key;
    fill(this.piece, drags.pieces);
    fill(this.part, parts);
    const placing = this.placing();
    this.piece.label.hidden = this.piece.select.hidden = !placing;
    if (this.w) this.button.textContent = placing ? this.w.place : this.w.tap;
    if (this.box.contains(document.activeElement)) this.showMarks();
    const hide = parts.length === 0;
    if (hide && !this.box.hidden && this.box.contains(document.activeElement)) {
      this.box.hidden = true;
      this.lost();
    }
    this.box.hidden = hide;
  }
}
