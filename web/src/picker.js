// A keyboard's way to tap a part of the model: the targets a tap could
// answer now (a quiz's parts) as a list, and a button that taps the chosen
// one as the event camera would. The list is asked of the engine only when
// the page's controls change, never per frame.
export class Picker {
  constructor(bar, engine, activate) {
    this.engine = engine;
    this.activate = activate;
    this.key = '';
    this.box = document.createElement('span');
    this.box.className = 'exhibit-picker';
    this.box.hidden = true;
    this.label = document.createElement('label');
    this.select = document.createElement('select');
    this.select.id = `exhibit-picker-${Math.random().toString(36).slice(2)}`;
    this.label.htmlFor = this.select.id;
    this.button = document.createElement('button');
    this.button.type = 'button';
    this.box.append(this.label, this.select, this.button);
    bar.appendChild(this.box);
    this.button.addEventListener('click', () => {
      const o = this.select.selectedOptions[0];
      if (o) this.activate(Number(o.dataset.id), Number(o.dataset.gen));
    });
  }

  words(w) {
    this.label.textContent = w.part;
    this.button.textContent = w.tap;
  }

  refresh() {
    let list = [];
    try { list = JSON.parse(this.engine.tapTargets()); } catch { /* none */ }
    const key = JSON.stringify(list);
    if (key === this.key) return;
    this.key = key;
    const was = this.select.value;
    this.select.replaceChildren(...list.map((t) => {
      const o = document.createElement('option');
      o.textContent = t.name;
      o.value = t.name;
      o.dataset.id = t.id;
      o.dataset.gen = t.gen;
      return o;
    }));
    if (list.some((t) => t.name === was)) this.select.value = was;
    this.box.hidden = list.length === 0;
  }
}
