// Render on demand: a frame is drawn only when the snapshot says that what
// is drawn changed (its "changed" word), or when the page changed what the
// canvas shows (resized, a model arrived). Idle, the page draws nothing and
// the browser keeps the last frame on screen. Snapshots the page reads
// without drawing (after a control's action) keep their change until the
// next drawn frame.
import { H } from './layout.js';

export const CHANGED_VIEW = 1;

export class Redraw {
  constructor() {
    this.due = true;
    this.drawn = 0;               // frames drawn, for the tests and the benchmarks
    this.firstContentMs = null;   // the first frame drawn with every model in it
  }

  note(engine, h) { if (engine.u32[h + H.changed] & CHANGED_VIEW) this.due = true; }

  invalidate() { this.due = true; }

  // Whether to draw the snapshot now; a true answer counts as drawn.
  take() {
    if (!this.due) return false;
    this.due = false;
    this.drawn++;
    return true;
  }

  // After a drawn frame: the first with no model still loading is the
  // module's first frame with its content.
  drew(view) {
    if (this.firstContentMs === null && view.loading === 0) {
      this.firstContentMs = performance.now();
      performance.mark('exhibit-first-content');
    }
  }
}
