// The loading indicator: bytes of everything the first frame needs (the
// player's script, the engine's wasm, the scene and every file it names) over
// their total. Until every part's size is known the bar is indeterminate
// rather than a guess; the figure never goes back, and it reaches 100 % only
// when the first frame is drawn.
export class Loading {
  constructor(bar, text, words) {
    this.bar = bar;
    this.text = text;
    this.words = words;        // (fraction or null) -> the text beside the bar
    this.parts = new Map();    // name -> [got, total]; total 0 while unknown
    this.expected = new Set(); // parts whose size is still to come
    this.shown = 0;
  }

  // A part that will be fetched: the figure waits for its size.
  expect(name) { if (!this.parts.has(name)) this.expected.add(name); }

  // Bytes of a part so far; total 0 while unknown.
  bytes(name, got, total) {
    this.expected.delete(name);
    this.parts.set(name, [got, total]);
    this.update();
  }

  // A part that could not be fetched (the loader will name it).
  skip(name) {
    this.expected.delete(name);
    this.parts.delete(name);
    this.update();
  }

  // The player's own script has arrived whole by the time it runs.
  script(url) {
    const entry = performance.getEntriesByName(url)[0];
    const size = entry ? entry.encodedBodySize || entry.decodedBodySize : 0;
    if (size) this.bytes('script', size, size);
  }

  update() {
    let got = 0, total = 0, known = this.expected.size === 0;
    for (const [g, t] of this.parts.values()) {
      if (!t) known = false;
      got += Math.min(g, t || g);
      total += t || g;
    }
    if (!known || !total) {
      if (this.shown === 0) this.show(null);
      return;
    }
    const fraction = Math.min(0.99, got / total);
    if (fraction > this.shown) this.show(fraction);
  }

  show(fraction) {
    if (fraction === null) {
      this.bar.removeAttribute('value');
      this.text.textContent = this.words(null);
      return;
    }
    const percent = Math.floor(fraction * 100);
    if (this.bar.value === fraction && this.percent === percent) return;
    this.shown = fraction;
    this.bar.value = fraction;
    if (this.percent !== percent) {
      this.percent = percent;
      this.text.textContent = this.words(percent);
    }
  }

  // The first frame is drawn.
  done() {
    this.shown = 1;
    this.bar.value = 1;
    this.text.textContent = this.words(100);
  }
}
