// A line chart on a canvas for long series sharing one x array: a left
// axis, an optional right one, a grid, a legend, and a time axis that the
// mouse wheel zooms (around the pointer), dragging moves, and a double
// click resets. Each pixel column draws the minimum and maximum of the
// points it covers, so 26,300 points draw as fast as a thousand.

const MARGIN = { left: 70, right: 70, top: 30, bottom: 62 };

// Tick values from lo to hi, a round step giving about count of them.
function ticks(lo, hi, count) {
  const span = hi - lo || Math.abs(hi) || 1;
  const raw = span / count;
  const power = Math.pow(10, Math.floor(Math.log10(raw)));
  const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw);
  const values = [];
  for (let v = Math.ceil(lo / step) * step; v <= hi + step * 1e-9; v += step) values.push(v);
  const decimals = Math.max(0, -Math.floor(Math.log10(step)));
  return { values, decimals };
}

// The index range of x (ascending) within [lo, hi].
function indexRange(x, lo, hi) {
  let first = 0;
  let last = x.length - 1;
  while (first < last && x[first] < lo) first++;
  while (last > first && x[last] > hi) last--;
  return [Math.max(0, first - 1), Math.min(x.length - 1, last + 1)];
}

export class Chart {
  constructor(canvas, options) {
    this.canvas = canvas;
    this.options = options;
    this.fullRange = options.xRange.slice();
    this.range = options.xRange.slice();
    if (!canvas.dataset.bound) {
      canvas.dataset.bound = "1";
      canvas.addEventListener("wheel", (event) => canvas.chart.zoom(event), { passive: false });
      canvas.addEventListener("mousedown", (event) => canvas.chart.startDrag(event));
      canvas.addEventListener("dblclick", () => canvas.chart.reset());
      window.addEventListener("mousemove", (event) => canvas.chart && canvas.chart.drag(event));
      window.addEventListener("mouseup", () => canvas.chart && (canvas.chart.dragging = null));
    }
    canvas.chart = this;
    this.draw();
  }

  plotWidth() { return this.canvas.width - MARGIN.left - MARGIN.right; }

  // The x value under a mouse event.
  xAt(event) {
    const box = this.canvas.getBoundingClientRect();
    const pixel = ((event.clientX - box.left) / box.width) * this.canvas.width - MARGIN.left;
    const [lo, hi] = this.range;
    return lo + (pixel / this.plotWidth()) * (hi - lo);
  }

  clamp(lo, hi) {
    const [fullLo, fullHi] = this.fullRange;
    const width = Math.min(hi - lo, fullHi - fullLo);
    if (lo < fullLo) [lo, hi] = [fullLo, fullLo + width];
    if (hi > fullHi) [lo, hi] = [fullHi - width, fullHi];
    this.range = [lo, hi];
  }

  zoom(event) {
    event.preventDefault();
    const at = this.xAt(event);
    const factor = event.deltaY > 0 ? 1.25 : 0.8;
    const [lo, hi] = this.range;
    const minimum = (this.fullRange[1] - this.fullRange[0]) / 20000;
    if (factor < 1 && hi - lo < minimum) return;
    this.clamp(at - (at - lo) * factor, at + (hi - at) * factor);
    this.draw();
  }

  startDrag(event) { this.dragging = { x: event.clientX, range: this.range.slice() }; }

  drag(event) {
    if (!this.dragging) return;
    const box = this.canvas.getBoundingClientRect();
    const [lo, hi] = this.dragging.range;
    const shift = ((event.clientX - this.dragging.x) / box.width) * this.canvas.width / this.plotWidth() * (hi - lo);
    this.clamp(lo - shift, hi - shift);
    this.draw();
  }

  reset() {
    this.range = this.fullRange.slice();
    this.draw();
  }

  // The extent of the series over the visible x range, padded a little.
  extent(axis, first, last) {
    let lo = Infinity;
    let hi = -Infinity;
    for (const s of axis.series) {
      for (let i = first; i <= last; i++) {
        if (s.y[i] < lo) lo = s.y[i];
        if (s.y[i] > hi) hi = s.y[i];
      }
    }
    const pad = (hi - lo) * 0.05 || Math.abs(hi) * 0.01 || 1;
    return [lo - pad, hi + pad];
  }

  draw() {
    const { canvas, options } = this;
    const g = canvas.getContext("2d");
    const width = canvas.width;
    const height = canvas.height;
    const plotWidth = this.plotWidth();
    const plotHeight = height - MARGIN.top - MARGIN.bottom;
    const [xLo, xHi] = this.range;
    const [first, last] = indexRange(options.x, xLo, xHi);
    const px = (x) => MARGIN.left + ((x - xLo) / (xHi - xLo)) * plotWidth;

    g.fillStyle = "#fff";
    g.fillRect(0, 0, width, height);
    g.font = "12px sans-serif";
    g.fillStyle = "#222";
    g.textAlign = "center";
    g.fillText(options.title, width / 2, 18);

    // The time axis and its grid.
    const xTicks = ticks(xLo, xHi, 10);
    g.strokeStyle = "#e4e4e4";
    g.lineWidth = 1;
    for (const v of xTicks.values) {
      const x = px(v);
      g.beginPath();
      g.moveTo(x, MARGIN.top);
      g.lineTo(x, MARGIN.top + plotHeight);
      g.stroke();
      g.fillText(v.toFixed(xTicks.decimals), x, MARGIN.top + plotHeight + 16);
    }
    g.fillText(options.xLabel, MARGIN.left + plotWidth / 2, MARGIN.top + plotHeight + 32);

    const legend = [];
    for (const side of ["left", "right"]) {
      const axis = options[side];
      if (!axis) continue;
      const [yLo, yHi] = this.extent(axis, first, last);
      const py = (y) => MARGIN.top + plotHeight - ((y - yLo) / (yHi - yLo)) * plotHeight;
      const yTicks = ticks(yLo, yHi, 6);
      g.textAlign = side === "left" ? "right" : "left";
      const labelX = side === "left" ? MARGIN.left - 6 : MARGIN.left + plotWidth + 6;
      for (const v of yTicks.values) {
        const y = py(v);
        if (side === "left") {
          g.strokeStyle = "#e4e4e4";
          g.beginPath();
          g.moveTo(MARGIN.left, y);
          g.lineTo(MARGIN.left + plotWidth, y);
          g.stroke();
        }
        g.fillStyle = "#222";
        g.fillText(v.toFixed(yTicks.decimals), labelX, y + 4);
      }
      // The axis label, turned.
      g.save();
      g.translate(side === "left" ? 14 : width - 10, MARGIN.top + plotHeight / 2);
      g.rotate(side === "left" ? -Math.PI / 2 : Math.PI / 2);
      g.textAlign = "center";
      g.fillText(axis.label, 0, 0);
      g.restore();

      // The series, a minimum-to-maximum stroke per pixel column.
      g.save();
      g.beginPath();
      g.rect(MARGIN.left, MARGIN.top, plotWidth, plotHeight);
      g.clip();
      for (const s of axis.series) {
        g.strokeStyle = s.color;
        g.lineWidth = 1.5;
        g.beginPath();
        let column = null;
        let lo = 0;
        let hi = 0;
        let started = false;
        const flush = () => {
          if (column === null) return;
          if (!started) {
            g.moveTo(column, py(lo));
            started = true;
          }
          g.lineTo(column, py(lo));
          g.lineTo(column, py(hi));
        };
        for (let i = first; i <= last; i++) {
          const x = Math.round(px(options.x[i]));
          const y = s.y[i];
          if (x !== column) {
            flush();
            column = x;
            lo = y;
            hi = y;
          } else {
            lo = Math.min(lo, y);
            hi = Math.max(hi, y);
          }
        }
        flush();
        g.stroke();
        legend.push(s);
      }
      g.restore();
    }

    // Frame and legend.
    g.strokeStyle = "#888";
    g.strokeRect(MARGIN.left, MARGIN.top, plotWidth, plotHeight);
    g.textAlign = "left";
    let legendX = MARGIN.left;
    for (const s of legend) {
      g.strokeStyle = s.color;
      g.lineWidth = 2;
      g.beginPath();
      g.moveTo(legendX, height - 12);
      g.lineTo(legendX + 24, height - 12);
      g.stroke();
      g.fillStyle = "#222";
      g.fillText(s.name, legendX + 30, height - 8);
      legendX += 40 + g.measureText(s.name).width;
    }
  }
}
