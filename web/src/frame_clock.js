// The step each frame hands the engine. A display's frames come at a steady
// rate with some jitter in the page's clock: a frame within a millisecond of
// the last step takes that step again, and the difference is carried to the
// next frame, so the engine's time stays within a millisecond of the page's
// while a still scene's frames all have one step (the session recording
// keeps a run of them as one entry). A frame off the last step takes the
// frame time of a common display rate when one is within a millisecond.
const NEAR = 0.001;
const RATES = [24, 25, 30, 48, 50, 60, 72, 75, 90, 100, 120, 144, 165, 240].map((hz) => Math.fround(1 / hz));

export class FrameClock {
  constructor(maxStep) {
    this.maxStep = maxStep;
    this.dt = 0;
    this.owed = 0;
  }

  // The step for a frame `seconds` after the previous one.
  next(seconds) {
    const t = Math.min(this.maxStep, Math.max(0, seconds)) + this.owed;
    if (!(this.dt > 0 && Math.abs(t - this.dt) <= NEAR)) {
      let near = NEAR, snapped = Math.fround(Math.max(0, t));
      for (const r of RATES) if (Math.abs(t - r) <= near) { near = Math.abs(t - r); snapped = r; }
      this.dt = snapped;
    }
    this.owed = t - this.dt;
    return this.dt;
  }
}
