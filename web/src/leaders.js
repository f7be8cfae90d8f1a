// Leader lines from labels to their parts' screen points: one SVG path for
// every label, its `d` written once a frame and only when it changed.
const SVG = 'http://www.w3.org/2000/svg';

export class Leaders {
  constructor(root) {
    this.svg = document.createElementNS(SVG, 'svg');
    this.svg.setAttribute('class', 'exhibit-leaders');
    this.svg.setAttribute('aria-hidden', 'true');
    this.line = document.createElementNS(SVG, 'path');
    this.line.setAttribute('class', 'exhibit-leader');
    this.svg.append(this.line);
    root.appendChild(this.svg);
    this.parts = [];
    this.d = '';
  }

  begin() { this.parts.length = 0; }

  // A line from the nearest point of the label's rect (top-down pixels) to
  // the anchor; none when the anchor lies inside the rect.
  add(left, top, width, height, ax, ay) {
    const x = Math.max(left, Math.min(left + width, ax));
    const y = Math.max(top, Math.min(top + height, ay));
    if (Math.abs(x - ax) + Math.abs(y - ay) < 2) return;
    this.parts.push(`M${x.toFixed(1)} ${y.toFixed(1)}L${ax.toFixed(1)} ${ay.toFixed(1)}`);
  }

  end() {
    const d = this.parts.join('');
    if (d !== this.d) {
      this.d = d;
      this.line.setAttribute('d', d);
    }
  }
}
