// The page's three charts, drawn by uPlot: the temperature over the run,
// the first days with the net radiation beside the temperature, and the
// declination over the run, as sunheat-plot draws them. uPlot gives the
// readout of the values under the pointer, drag-to-zoom and sharp lines at
// any pixel ratio; this file adds what it leaves to its users: the size
// that follows the page's width, zoom by the mouse wheel, and zoom and pan
// by touch (two fingers pinch, one drags, a tap reads out the values under
// the finger). A double click or a double tap shows the whole range again.
// With a reference run kept, each chart draws it too, dashed, and the
// readout shows both values and their difference.
import uPlot from "./vendor/uplot/uPlot.esm.js";

let yearDays = null;  // the model year of the run drawn, in days (drawCharts's)

// Height for a width: wide charts a third as high, narrow ones no lower
// than a phone can read.
function heightFor(width) {
  return Math.round(Math.min(320, Math.max(220, width * 0.34)));
}

// Value text in the readout: enough digits to tell neighbouring hours apart.
function readout(digits) {
  return (u, value) => (value == null ? "–" : value.toFixed(digits));
}

// A dashed vertical line at the end of each model year.
function yearMarks(u) {
  const { ctx } = u;
  const { left, top, width, height } = u.bbox;
  ctx.save();
  ctx.strokeStyle = "#808080";
  ctx.lineWidth = uPlot.pxRatio;
  ctx.setLineDash([6 * uPlot.pxRatio, 4 * uPlot.pxRatio]);
  for (let year = 1; year * yearDays < u.scales.x.max; year++) {
    const x = Math.round(u.valToPos(year * yearDays, "x", true));
    if (x < left || x > left + width) continue;
    ctx.beginPath();
    ctx.moveTo(x, top);
    ctx.lineTo(x, top + height);
    ctx.stroke();
  }
  ctx.restore();
}

// The dotted zero line of the net radiation, on its own axis.
function zeroLine(scale) {
  return (u) => {
    const y = Math.round(u.valToPos(0, scale, true));
    const { left, top, width, height } = u.bbox;
    if (y < top || y > top + height) return;
    const { ctx } = u;
    ctx.save();
    ctx.strokeStyle = "#2060b0";
    ctx.lineWidth = uPlot.pxRatio;
    ctx.setLineDash([2 * uPlot.pxRatio, 3 * uPlot.pxRatio]);
    ctx.beginPath();
    ctx.moveTo(left, y);
    ctx.lineTo(left + width, y);
    ctx.stroke();
    ctx.restore();
  };
}

// The time axis between full[0] and full[1], narrowed to at least an hour.
function clampRange(min, max, full) {
  const least = 1 / 24;
  if (max - min < least) {
    const middle = (min + max) / 2;
    min = middle - least / 2;
    max = middle + least / 2;
  }
  const width = Math.min(max - min, full[1] - full[0]);
  min = Math.max(full[0], Math.min(min, full[1] - width));
  return [min, min + width];
}

// Wheel and touch on the plot area; the full range comes back on a double
// click (uPlot's own) or a double tap.
function gestures(full) {
  return {
    hooks: {
      ready: (u) => {
        const over = u.over;
        const setRange = (min, max) => {
          const [a, b] = clampRange(min, max, full);
          u.setScale("x", { min: a, max: b });
        };
        over.addEventListener("wheel", (event) => {
          event.preventDefault();
          const { min, max } = u.scales.x;
          const at = u.posToVal(event.offsetX, "x");
          const factor = event.deltaY < 0 ? 0.8 : 1.25;
          setRange(at - (at - min) * factor, at + (max - at) * factor);
        }, { passive: false });

        let start = null;  // the touches and the range when a gesture began
        let lastTap = 0;
        let tapAt = null;  // where one finger came down, until it moves
        const touchPoints = (event) => {
          const box = over.getBoundingClientRect();
          return Array.from(event.touches, (t) => t.clientX - box.left);
        };
        over.addEventListener("touchstart", (event) => {
          const xs = touchPoints(event);
          start = { xs, min: u.scales.x.min, max: u.scales.x.max };
          if (xs.length === 1) {
            // uPlot's readout follows the mouse alone: a finger sets it.
            const box = over.getBoundingClientRect();
            tapAt = { left: xs[0], top: event.touches[0].clientY - box.top };
            u.setCursor(tapAt);
            const now = event.timeStamp;
            if (now - lastTap < 300) setRange(full[0], full[1]);
            lastTap = now;
          }
        }, { passive: true });
        over.addEventListener("touchmove", (event) => {
          if (!start) return;
          event.preventDefault();  // the chart's gesture, not the page's scroll
          const xs = touchPoints(event);
          const perPixel = (start.max - start.min) / u.bbox.width * uPlot.pxRatio;
          if (xs.length >= 2 && start.xs.length >= 2) {
            // The days under the two fingers stay under them.
            const a = start.min + start.xs[0] * perPixel;
            const b = start.min + start.xs[1] * perPixel;
            if (Math.abs(xs[1] - xs[0]) < 4) return;
            const newPerPixel = (b - a) / (xs[1] - xs[0]);
            const min = a - xs[0] * newPerPixel;
            setRange(min, min + newPerPixel * u.bbox.width / uPlot.pxRatio);
          } else if (xs.length === 1) {
            tapAt = null;
            const shift = (xs[0] - start.xs[0]) * perPixel;
            setRange(start.min - shift, start.max - shift);
          }
        }, { passive: false });
        over.addEventListener("touchend", (event) => {
          start = event.touches.length > 0 ? { xs: touchPoints(event), min: u.scales.x.min, max: u.scales.x.max } : null;
          // A tap: the browser's mouse events made from it may move or hide
          // uPlot's cursor after the touch; the finger's place is set again
          // once they have run.
          if (tapAt && event.touches.length === 0) {
            const place = tapAt;
            tapped = { place, time: event.timeStamp };
            setTimeout(() => u.setCursor(place), 50);
          }
        }, { passive: true });
        // The mouse events a browser makes from a tap come when it gets to
        // them, which on a busy phone can be after the timer above; uPlot
        // places its cursor by them (from a position it may not have
        // updated since the page scrolled) or hides it when the mouse
        // leaves. After each of them within a second of the tap, the tap's
        // place again.
        let tapped = null;
        for (const type of ["mousemove", "mousedown", "mouseup", "click", "mouseleave"]) {
          over.addEventListener(type, (event) => {
            if (tapped && event.timeStamp - tapped.time < 1000) {
              const { place } = tapped;
              setTimeout(() => u.setCursor(place), 0);
            }
          });
        }
      },
    },
  };
}

// As many decimals as the ticks' spacing needs, so that no two labels
// read alike and none claims more than the spacing shows: ticks 0.25
// apart get two, 10 apart none.
export function tickDecimals(ticks) {
  if (ticks.length < 2) return 0;
  const step = Math.abs(ticks[1] - ticks[0]);
  for (let decimals = 0; decimals <= 12; decimals++) {
    const scaled = step * 10 ** decimals;
    if (Math.abs(scaled - Math.round(scaled)) <= 1e-6 * Math.max(1, scaled)) return decimals;
  }
  return 12;
}

// The labels of the ticks: plain decimals as precise as their spacing
// where that is short ("287.25"); else in scientific form with as many
// digits as tell the ticks apart ("1.5e+157"), so that a run whose values
// grow past any fixed width (one that overflows) still has readable axes.
export function tickLabels(u, ticks) {
  const finite = ticks.filter(Number.isFinite);
  const largest = Math.max(0, ...finite.map(Math.abs));
  const decimals = tickDecimals(finite);
  if (largest < 1e7 && decimals <= 6) return ticks.map((v) => v.toFixed(decimals));
  for (let digits = 0; digits <= 16; digits++) {
    const labels = ticks.map((v) => v.toExponential(digits));
    if (new Set(labels).size === labels.length) return labels;
  }
  return ticks.map((v) => v.toExponential(16));
}

// Tick spacings 1, 2, 2.5 and 5 times each power of ten a double has, so
// that an axis gets ticks whatever its range (uPlot's own list stops at
// 1e16, and an overflowing run's values go far past it).
const kIncrements = [];
for (let exponent = -300; exponent <= 300; exponent++) {
  for (const mantissa of [1, 2, 2.5, 5]) kIncrements.push(Number(`${mantissa}e${exponent}`));
}

// Room between the ticks of a horizontal axis whose labels may be long
// (a sweep of 0.0005 to 0.002): a label's characters at the axis font's
// width, at the finest spacing the axis may take (a tenth of its range),
// so that no two labels run into each other; scientific labels about ten
// characters.
function tickSpace(u, axisIndex, min, max) {
  const span = Math.abs(max - min) || Math.abs(max) || 1;
  const decimals = Math.max(0, Math.ceil(-Math.log10(span / 10)) + 1);
  const largest = Math.max(Math.abs(min), Math.abs(max));
  const whole = Math.floor(Math.log10(Math.max(largest, 1))) + 1;
  const characters = decimals > 6 || largest >= 1e7 ? 10 : whole + (decimals > 0 ? decimals + 1 : 0) + (min < 0 ? 1 : 0);
  return Math.max(36, 7 * characters + 14);
}

// An axis as wide as its longest label needs, its title clear of them.
function axisSize(u, values, axisIndex, cycle) {
  const longest = Math.max(0, ...(values ?? []).map((label) => String(label).length));
  return Math.max(50, 7 * longest + 18);
}

function axis(label, side = 3) {
  return {
    label,
    side,
    size: axisSize,
    labelSize: 20,
    values: tickLabels,
    incrs: kIncrements,
  };
}

// One chart in the element with the given id; returns the uPlot.
function makeChart(id, title, data, series, axes, scales, drawHooks, full, bands = []) {
  const element = document.getElementById(id);
  element.replaceChildren();
  const width = element.clientWidth;
  const options = {
    title,
    width,
    height: heightFor(width),
    scales: { x: { time: false, min: full[0], max: full[1] }, ...scales },
    series: [{ label: "day", value: readout(4) }, ...series],
    axes: [{ label: "time (days)", labelSize: 20, values: tickLabels, incrs: kIncrements }, ...axes],
    cursor: { drag: { x: true, y: false } },
    hooks: { draw: drawHooks },
    plugins: [gestures(full)],
    bands,
  };
  const chart = new uPlot(options, data, element);
  element.chart = chart;  // for the page's test: its scales
  return chart;
}

const charts = [];
// What the charts were made for: a run of another shape gets new ones.
let chartsShape = null;

// A column over the x axis of length n: the values, then gaps.
function padded(column, n) {
  if (column.length === n) return column;
  const out = new Array(n).fill(null);
  for (let i = 0; i < Math.min(n, column.length); i++) out[i] = column[i];
  return out;
}

// With a reference: the current series, the reference's (dashed) and, in
// the readout only, their difference.
function compared(current, referenceColumn, n, style) {
  const now = padded(current, n);
  if (!referenceColumn) return { data: [now], series: [style] };
  const then = padded(referenceColumn, n);
  const difference = now.map((v, i) => (v == null || then[i] == null ? null : v - then[i]));
  return {
    data: [now, then, difference],
    series: [
      { ...style, label: `${style.label}, this run` },
      { ...style, label: "reference", stroke: "#707070", dash: [6, 4] },
      // On a scale of its own, which no axis shows: it sets no range.
      { ...style, label: "difference", stroke: "rgba(0,0,0,0)", width: 0, scale: "difference" },
    ],
  };
}

// A run with measurements: the filter's band of two standard deviations
// about the temperature (from its variance P) and the measurements as
// points, over the x axis of length n; the series after `first` of a
// chart's series, and the band between the two edges.
function filtered(temperature, filter, n, first, scale) {
  const lower = new Array(n).fill(null);
  const upper = new Array(n).fill(null);
  const points = new Array(n).fill(null);
  for (let i = 0; i < Math.min(n, temperature.length); i++) {
    const spread = 2 * Math.sqrt(filter.variance[i]);
    lower[i] = temperature[i] - spread;
    upper[i] = temperature[i] + spread;
    if (!Number.isNaN(filter.measurement[i])) points[i] = filter.measurement[i];
  }
  const edge = { stroke: "rgba(176,48,32,0.25)", width: 1, points: { show: false }, value: readout(3), ...(scale ? { scale } : {}) };
  return {
    data: [lower, upper, points],
    series: [
      { ...edge, label: "−2σ (K)" },
      { ...edge, label: "+2σ (K)" },
      { label: "measurements (K)", stroke: "#303030", width: 0, paths: () => null, value: readout(3),
        points: { show: true, size: 5, fill: "#303030", stroke: "#303030" }, ...(scale ? { scale } : {}) },
    ],
    bands: [{ series: [first + 2, first + 1], fill: "rgba(176,48,32,0.18)" }],
  };
}

export function drawCharts(columns, reference = null, options = {}) {
  yearDays = options.yearDays;
  const filter = options.filter ?? null;
  const [currentDay, temperature, , declination, , radiation] = columns;
  const referenceColumns = reference ? reference.columns : null;
  // The longer run's days are the time axis (both runs count hours from 0).
  const day = referenceColumns && referenceColumns[0].length > currentDay.length ? referenceColumns[0] : currentDay;
  const n = day.length;
  const lastDay = day[n - 1];
  const run = [0, lastDay];
  const firstDays = [0, Math.min(3, lastDay)];
  const temperatureStyle = { label: "temperature (K)", stroke: "#b03020", width: 1, value: readout(3) };
  const temperatures = compared(temperature, referenceColumns && referenceColumns[1], n, temperatureStyle);
  const firstTemperatures = compared(temperature, referenceColumns && referenceColumns[1], n,
                                     { ...temperatureStyle, width: 2, scale: "K", points: { show: false } });
  const declinations = compared(declination, referenceColumns && referenceColumns[3], n,
                                { label: "declination (degrees)", stroke: "#208040", width: 1, value: readout(3) });
  const overRun = filter ? filtered(temperature, filter, n, temperatures.series.length, null) : null;
  const overFirstDays = filter ? filtered(temperature, filter, n, firstTemperatures.series.length + 1, "K") : null;
  const data = [
    [day, ...temperatures.data, ...(overRun ? overRun.data : [])],
    [day, ...firstTemperatures.data, padded(radiation, n), ...(overFirstDays ? overFirstDays.data : [])],
    [day, ...declinations.data],
  ];
  const ranges = [run, firstDays, run];
  // The same charts for a run of the same shape (the slider's next value):
  // new values into them, which redraws their canvases only, instead of
  // new charts, whose making and laying out cost more than the run.
  const shape = JSON.stringify([n, lastDay, firstDays, yearDays, Boolean(referenceColumns), Boolean(filter)]);
  if (shape === chartsShape && charts.length === data.length) {
    charts.forEach((chart, i) => chart.batch(() => {
      chart.setData(data[i]);
      chart.setScale("x", { min: ranges[i][0], max: ranges[i][1] });
    }));
    return;
  }
  chartsShape = shape;
  for (const chart of charts.splice(0)) chart.destroy();
  charts.push(
    makeChart("temperature", "Surface temperature over the run", data[0],
              [...temperatures.series, ...(overRun ? overRun.series : [])], [axis("temperature (K)")], {}, [yearMarks],
              run, overRun ? overRun.bands : []),
    makeChart("first-days", "First days: temperature and net radiation", data[1],
              [...firstTemperatures.series,
               { label: "net radiation (W/m²)", stroke: "#2060b0", width: 1, scale: "W", value: readout(1), points: { show: false } },
               ...(overFirstDays ? overFirstDays.series : [])],
              [{ ...axis("temperature (K)"), scale: "K" }, { ...axis("net radiation (W/m²)", 1), scale: "W", grid: { show: false } }],
              { K: {}, W: {} }, [zeroLine("W")], firstDays, overFirstDays ? overFirstDays.bands : []),
    makeChart("declination", "Solar declination over the run", data[2],
              declinations.series, [axis("declination (degrees)")], {}, [yearMarks], run),
  );
}

// No charts: a run too short to draw, or none yet.
export function clearCharts() {
  for (const chart of charts.splice(0)) chart.destroy();
  chartsShape = null;
  for (const id of ["temperature", "first-days", "declination"]) {
    const element = document.getElementById(id);
    if (element) element.replaceChildren();
  }
}

// The charts follow the width of their column.
let resizeQueued = false;
window.addEventListener("resize", () => {
  if (resizeQueued) return;
  resizeQueued = true;
  requestAnimationFrame(() => {
    resizeQueued = false;
    for (const chart of charts) {
      const width = chart.root.parentElement.clientWidth;
      chart.setSize({ width, height: heightFor(width) });
    }
  });
});

// A sweep's chart: the lowest, mean and highest temperature of each run,
// and its mean net radiation on an axis of its own, against the swept
// parameter; points as the runs come in. onPick(index) opens a run.
let sweepChart = null;
// facts: the library's descriptions of the summary's fields and of the
// parameters by their columns ({ summary, parameters }), whose units
// label the axes.
export function drawSweep(id, name, facts, points, onPick) {
  const element = document.getElementById(id);
  const xs = points.map((p) => p.value);
  const shown = ["lowest temperature", "mean temperature", "highest temperature", "mean net radiation"];
  const data = [xs, ...shown.map((column) => points.map((p) => p.summary[column]))];
  const unitOf = (column) => facts.summary[column].unit.replace("^2", "²");
  const [kelvin, radiation] = [unitOf("mean temperature"), unitOf("mean net radiation")];
  const parameterUnit = facts.parameters[name]?.unit;
  const label = parameterUnit && parameterUnit !== "1" ? `${name} (${parameterUnit.replace("^2", "²")})` : name;
  if (sweepChart) sweepChart.destroy();
  element.replaceChildren();
  const width = element.clientWidth;
  const dots = (stroke) => ({ stroke, width: 1, points: { show: true, size: 6 } });
  sweepChart = new uPlot({
    title: `The runs of the sweep against ${name}`,
    width,
    height: heightFor(width),
    scales: { x: { time: false }, K: {}, W: {} },
    series: [
      { label, value: (u, v) => (v == null ? "–" : String(v)) },
      { ...dots("#2060b0"), label: `lowest (${kelvin})`, scale: "K", value: readout(3) },
      { ...dots("#b03020"), label: `mean (${kelvin})`, scale: "K", value: readout(3) },
      { ...dots("#e08020"), label: `highest (${kelvin})`, scale: "K", value: readout(3) },
      { ...dots("#208040"), label: `mean net radiation (${radiation})`, scale: "W", dash: [4, 3], value: readout(2) },
    ],
    axes: [{ label, labelSize: 20, values: tickLabels, incrs: kIncrements, space: tickSpace },
           { ...axis(`temperature (${kelvin})`), scale: "K" },
           { ...axis(`net radiation (${radiation})`, 1), scale: "W", grid: { show: false } }],
    cursor: { drag: { x: false, y: false } },
  }, data, element);
  element.chart = sweepChart;  // for the page's test
  sweepChart.over.addEventListener("click", () => {
    const index = sweepChart.cursor.idx;
    if (index != null) onPick(index);
  });
  return sweepChart;
}
