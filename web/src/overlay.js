// Texts and controls over the canvas, as DOM elements, so that the browser
// shapes every script and lays out right-to-left text, and so that a keyboard
// or a screen reader can reach the module's buttons, sliders and label
// targets. Pointers pass through every element to the canvas: taps reach the
// engine's own UI event system exactly as in a headless run; the controls
// act on a keyboard's or an assistive technology's activation.
//
// The frame loop only writes: a style is set when its value changed,
// positions are transforms (no layout for a move), and nothing is read back
// from the page's layout.
import { H, L, LABEL_HIDDEN, LABEL_KIND_TEXT, U, UI_BUTTON, UI_IMAGE, UI_IN_BUTTON, UI_SLIDER, UI_TEXT, UI_TEXT_NONE, DIRECTION_RTL } from './layout.js';

const px = (v) => `${Math.round(v * 10) / 10}px`;

// The colour whose four floats (r, g, b, a) start at f32[at].
const css = (f32, at) =>
  `rgba(${Math.round(f32[at] * 255)},${Math.round(f32[at + 1] * 255)},${Math.round(f32[at + 2] * 255)},${Math.max(0, Math.min(1, f32[at + 3]))})`;

export class Overlay {
  constructor(root, fonts, actions, Leaders) {
    this.root = root;          // sized to the scene's screen in CSS pixels, scaled to fit
    this.fonts = fonts;        // font index -> CSS font-family
    this.actions = actions;    // { activate(id, gen), slide(id, gen, value), announce(text), lost() }
    this.items = new Map();
    this.frame = 0;
    this.screenWidth = 0;
    this.screenHeight = 0;
    this.leaders = new Leaders(root);
    this.said = [];            // texts changed this frame, for the live region
    this.started = false;
  }

  element(key, tag, id, gen) {
    let item = this.items.get(key);
    if (item && item.tag !== tag) { item.el.remove(); item = null; }
    if (!item) {
      const el = document.createElement(tag);
      item = { el, tag, id, gen, style: {}, text: -1, name: -1, born: this.frame };
      if (tag === 'button') {
        el.type = 'button';
        el.addEventListener('click', () => this.actions.activate(item.id, item.gen));
      } else if (tag === 'input') {
        el.type = 'range';
        el.addEventListener('input', () => this.actions.slide(item.id, item.gen, Number(el.value)));
      }
      this.items.set(key, item);
      this.changed = true;
      this.root.appendChild(el);
    }
    item.id = id;
    item.gen = gen;
    item.seen = this.frame;
    return item;
  }

  // Sets a style property only when it changed.
  set(item, name, value) {
    if (item.style[name] !== value) {
      item.style[name] = value;
      item.el.style.setProperty(name, value);
    }
  }

  place(item, x, y, w, h, order) {
    this.set(item, 'transform', `translate(${px(x)},${px(this.screenHeight - y - h)})`);
    this.set(item, 'width', px(w));
    this.set(item, 'height', px(h));
    this.set(item, 'z-index', String(order));
  }

  content(engine, item, at, textAt, lengthAt, hashAt, rtl) {
    const hash = engine.u32[at + hashAt];
    if (item.text === hash) return;
    item.text = hash;
    const text = engine.text(engine.u32[at + textAt], engine.u32[at + lengthAt]);
    const holder = item.label || item.el;
    holder.textContent = text;
    item.el.dir = rtl ? 'rtl' : 'ltr';
    // A caption or a right/wrong that changed is read out; a control's own
    // text is read when it is focused.
    if (this.started && item.caption && text.trim()) this.said.push(text);
  }

  update(engine, h) {
    const { u32, i32, f32 } = engine;
    this.frame++;
    this.screenWidth = f32[h + H.screenWidth];
    this.screenHeight = f32[h + H.screenHeight];
    this.said.length = 0;
    let at = u32[h + H.ui] >> 2;
    for (let i = 0, n = u32[h + H.uiCount]; i < n; i++, at += U.stride) this.ui(engine, at, u32, i32, f32);
    at = u32[h + H.labels] >> 2;
    this.leaders.begin();
    for (let i = 0, n = u32[h + H.labelCount]; i < n; i++, at += L.stride) this.label(engine, at, u32, i32, f32);
    this.leaders.end();
    let lost = null;
    for (const [key, item] of this.items) {
      if (item.seen === this.frame) continue;
      if (item.el === document.activeElement) lost = item;
      item.el.remove();
      this.items.delete(key);
      this.changed = true;
    }
    if (this.changed) { this.changed = false; this.actions.changed?.(); }
    if (lost) this.refocus();
    if (this.said.length) this.actions.announce(this.said.join('\n'));
    this.started = true;
  }

  // The focused control went (a Next that hides itself, a view that
  // changed): focus goes to a control that appeared in that frame, else to
  // the first control, else to the view, never to nowhere.
  refocus() {
    let fresh = null, first = null;
    for (const item of this.items.values()) {
      if ((item.tag !== 'button' && item.tag !== 'input') || item.style.visibility === 'hidden') continue;
      if (!fresh && item.born === this.frame) fresh = item;
      if (!first) first = item;
    }
    const next = fresh || first;
    if (next) next.el.focus({ preventScroll: true });
    else this.actions.lost();
  }


  ui(engine, at, u32, i32, f32) {
    const kind = u32[at + U.kind];
    const id = u32[at + U.id], gen = u32[at + U.gen];
    const tag = kind & UI_BUTTON ? 'button' : kind & UI_SLIDER ? 'input' : 'div';
    const item = this.element(id * 4294967296 + gen, tag, id, gen);
    const el = item.el;
    if (!item.classed) {
      el.className = `exhibit-ui${tag === 'div' ? '' : ' exhibit-control'}`;
      item.classed = true;
      item.caption = tag === 'div';
    }
    this.place(item, f32[at + U.rectX], f32[at + U.rectY], f32[at + U.rectWidth], f32[at + U.rectHeight], u32[at + U.order]);
    if (kind & UI_IMAGE) {
      const c = css(f32, at + U.imageColor);
      const fill = f32[at + U.fill];
      // A partial fill shows as a radial wipe from the top, clockwise.
      this.set(item, 'background', fill >= 1 ? c : `conic-gradient(${c} ${fill * 360}deg, transparent 0)`);
    } else {
      this.set(item, 'background', 'transparent');
    }
    if (kind & UI_TEXT) {
      this.set(item, 'color', css(f32, at + U.textColor));
      this.set(item, 'font-size', `${f32[at + U.fontSize]}px`);
      this.set(item, 'font-family', this.fonts(i32[at + U.font]));
      this.set(item, 'justify-content', kind & UI_IN_BUTTON ? 'center' : 'flex-start');
      if (tag !== 'input') {
        if (tag === 'button' && !item.label) item.el.appendChild((item.label = document.createElement('span')));
        if (u32[at + U.flags] & UI_TEXT_NONE) { if (item.text !== 0) { (item.label || el).textContent = ''; item.text = 0; } }
        else this.content(engine, item, at, U.text, U.textLength, U.textHash, u32[at + U.direction] === DIRECTION_RTL);
      }
    }
    if (tag === 'button' || tag === 'input') {
      const hash = u32[at + U.nameHash];
      if (item.name !== hash) {
        item.name = hash;
        const name = engine.text(u32[at + U.name], u32[at + U.nameLength]);
        if (name) el.setAttribute('aria-label', name);
        else el.removeAttribute('aria-label');
      }
    }
    if (tag === 'input') {
      const min = f32[at + U.sliderMin], max = f32[at + U.sliderMax], value = f32[at + U.sliderValue];
      if (el.min !== String(min)) el.min = String(min);
      if (el.max !== String(max)) el.max = String(max);
      // A hundredth of the range per arrow key.
      const step = String(max > min ? (max - min) / 100 : 1);
      if (el.step !== step) el.step = step;
      if (document.activeElement !== el && Number(el.value) !== value) el.value = String(value);
    }
  }

  label(engine, at, u32, i32, f32) {
    const id = u32[at + L.id], gen = u32[at + L.gen];
    const tappable = u32[at + L.tappable] === 1;
    const item = this.element(id * 4294967296 + gen + 0.5, tappable ? 'button' : 'div', id, gen);
    const el = item.el;
    if (!item.classed) {
      el.className = `exhibit-label${tappable ? ' exhibit-control' : ''}`;
      item.classed = true;
    }
    const tidied = (u32[at + L.flags] & LABEL_HIDDEN) !== 0;
    const shown = f32[at + L.depth] > 0 && !tidied;
    this.set(item, 'visibility', shown ? 'visible' : 'hidden');
    const x = f32[at + L.rectX], y = f32[at + L.rectY], w = f32[at + L.rectWidth], hgt = f32[at + L.rectHeight];
    // A label's size follows the camera from frame to frame: it is laid out
    // at a base font size and box, and drawn scaled by a transform, so that
    // a drag costs no layout; the base is laid out again only when the
    // scale leaves a band, and the box when it drifts by a pixel.
    const fontSize = f32[at + L.fontSize];
    let k = item.baseFont ? fontSize / item.baseFont : 0;
    if (!(k >= 0.8 && k <= 1.25)) {
      item.baseFont = fontSize > 0 ? fontSize : 1;
      k = fontSize > 0 ? 1 : 0;
      this.set(item, 'font-size', px(item.baseFont));
    }
    const scale = k === 1 ? '' : ` scale(${k.toFixed(4)})`;
    if (u32[at + L.kind] === LABEL_KIND_TEXT) {
      // A distance-field text: centred on its point.
      this.set(item, 'transform', `translate(${px(x)},${px(this.screenHeight - y)})${scale} translate(-50%,-50%)`);
      this.set(item, 'z-index', String(u32[at + L.order]));
    } else {
      // The rect is the engine's hit area: the element, scaled, covers it.
      const top = this.screenHeight - y - hgt;
      this.set(item, 'transform', `translate(${px(x)},${px(top)})${scale}`);
      const bw = k ? w / k : w, bh = k ? hgt / k : hgt;
      if (!(Math.abs(bw - item.baseW) <= 1 && Math.abs(bh - item.baseH) <= 1)) {
        item.baseW = bw;
        item.baseH = bh;
        this.set(item, 'width', px(bw));
        this.set(item, 'height', px(bh));
      }
      this.set(item, 'z-index', String(u32[at + L.order]));
      const pivotX = f32[at + L.pivotX], pivotY = f32[at + L.pivotY];
      // The pivot is on the screen (mirrored already for a right-to-left
      // layout): physical sides, whatever the text's direction.
      this.set(item, 'justify-content', pivotX < 0.34 ? 'left' : pivotX > 0.66 ? 'right' : 'center');
      this.set(item, 'align-items', pivotY < 0.34 ? 'flex-end' : pivotY > 0.66 ? 'flex-start' : 'center');
      if (shown) {
        this.leaders.add(x, top, w, hgt, f32[at + L.anchorX], this.screenHeight - f32[at + L.anchorY]);
      }
    }
    this.set(item, 'color', css(f32, at + L.color));
    this.set(item, 'font-family', this.fonts(i32[at + L.font]));
    this.content(engine, item, at, L.text, L.textLength, L.textHash, u32[at + L.direction] === DIRECTION_RTL);
  }

  clear() {
    for (const item of this.items.values()) item.el.remove();
    this.items.clear();
  }
}
