// A sweep across runs: one parameter from one value to another by a step,
// the others as the panel has them, each run's summary made by the
// library (sunheat_run_summary_text, the bytes sunheat-model --summary
// writes) on as many workers as the machine has cores, charted as the
// runs come in. Its table, the summaries' lines under one header, is what
// the README's parallel study writes for the same runs. The address
// carries it (sweep=NAME,FROM,TO,STEP).
import { drawSweep } from "./charts.js";

const $ = (id) => document.getElementById(id);

// A decimal as the options read it (an optional sign, digits with an
// optional point, an optional exponent) held exactly: digits * 10^exponent,
// digits a BigInt. Null for any other text, or an exponent so large that
// its plain text would not be one a user types.
const kMostDecimals = 2000;
function exactDecimal(text) {
  const form = /^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/.exec(text);
  if (!form || (form[2] + (form[3] ?? "")).length === 0) return null;
  const fraction = form[3] ?? "";
  const exponent = Number(form[4] ?? "0") - fraction.length;
  if (!Number.isSafeInteger(exponent) || Math.abs(exponent) > kMostDecimals) return null;
  const digits = BigInt(form[2] + fraction || "0");
  return { digits: form[1] === "-" ? -digits : digits, exponent };
}

// digits * 10^-decimals as a plain decimal text with that many decimals.
function plainText(digits, decimals) {
  const negative = digits < 0n;
  const text = (negative ? -digits : digits).toString().padStart(decimals + 1, "0");
  const whole = decimals === 0 ? text : `${text.slice(0, -decimals)}.${text.slice(-decimals)}`;
  return negative ? `-${whole}` : whole;
}

// The values from..to by step as decimal texts, each exact, however the
// bounds and the step are written ("5e-8", "0.25", "-90"): worked out in
// whole numbers of the finest unit among them, and written with as many
// decimals as from and step have, so no binary rounding shows. Null for
// texts that are not such decimals, a step not above 0, or more than
// 1,000 values.
export function sweepValues(fromText, toText, stepText) {
  const [from, to, step] = [fromText, toText, stepText].map(exactDecimal);
  if (!from || !to || !step) return null;
  const unit = Math.min(from.exponent, to.exponent, step.exponent, 0);
  const scaled = (d) => d.digits * 10n ** BigInt(d.exponent - unit);
  const [a, b, c] = [scaled(from), scaled(to), scaled(step)];
  if (c <= 0n) return null;
  const span = b >= a ? b - a : a - b;
  const count = span / c + 1n;
  if (count > 1000n) return null;
  const shown = -Math.min(from.exponent, step.exponent, 0);
  const sign = b >= a ? 1n : -1n;
  return Array.from({ length: Number(count) }, (_, k) => {
    const value = a + sign * BigInt(k) * c;
    // A multiple of the unit of from and step: exact in their decimals.
    return plainText(value / 10n ** BigInt(-unit - shown), shown);
  });
}

// The sweep's workers, kept between sweeps with the library instantiated
// in each, so that a sweep starts on ready workers (a new one takes about
// a tenth of a second to start). A sweep takes them and gives them back;
// one superseded mid-run ends its workers, and new ones take their places
// at once, so that the pool is as many as the cores between sweeps.
const kWorkers = Math.max(1, navigator.hardwareConcurrency || 2);
let idle = [];
let library = null;  // the compiled library's promise, once the page has asked for it

// Brings the idle workers up to the pool's size, each new one told to
// instantiate the library once it is compiled (a run's own message names
// the module too, so a sweep need not wait for this).
function refill() {
  const started = [];
  while (idle.length < kWorkers) {
    const worker = new Worker("worker.js", { type: "module" });
    idle.push(worker);
    started.push(worker);
  }
  if (started.length === 0) return;
  library?.then((module) => {
    for (const worker of started) worker.postMessage({ kind: "library", module });
  }, () => {});
}

function takeWorkers(count) {
  refill();
  return idle.splice(0, count);
}

// Starts the sweep's workers before any sweep.
export function prepareSweep(moduleOf) {
  library = moduleOf("sunheat-library.wasm");
  refill();
}

let generation = 0;
let lines = null;  // the sweep's summary lines, in its order, once all came in
let header = null;
// Stops the sweep under way: its workers ended at once, mid-run, and its
// waiting let go.
let stopRunning = () => {};

export async function runSweep({ moduleOf, settings, onPick }) {
  stopRunning();
  const mine = ++generation;
  const name = $("sweep-parameter").value;
  const values = sweepValues($("sweep-from").value.trim(), $("sweep-to").value.trim(), $("sweep-step").value.trim());
  $("sweep-download").disabled = true;
  lines = null;
  if (!values) {
    $("sweep-status").textContent = "Not run: from, to and a step above 0 as numbers, at most 1,000 runs.";
    return;
  }
  const others = settings().filter(([other]) => other !== name);
  if (others.some(([, value]) => value.includes("\0"))) {
    $("sweep-status").textContent = "Not run: a value holds a NUL character.";
    return;
  }
  const settingsOf = (value) => [...others, [name, value]];
  const module = await moduleOf("sunheat-library.wasm");
  const started = performance.now();
  const points = new Array(values.length).fill(null);
  const found = new Array(values.length).fill(null);
  let done = 0;
  let failed = null;
  $("sweep-status").textContent = `Running ${values.length} runs…`;
  const workers = takeWorkers(Math.min(kWorkers, values.length));
  const waiting = [];
  let superseded = false;
  stopRunning = () => {
    superseded = true;
    for (const worker of workers) worker.terminate();
    refill();
    for (const resolve of waiting) resolve();
  };
  let next = 0;
  let facts = null;  // the library's descriptions, with the first result
  const draw = () => facts && drawSweep("sweep-chart", name, facts, points.filter(Boolean), (index) => {
    onPick(name, points.filter(Boolean)[index].text);
  });
  // The chart is redrawn at most every tenth of a second while runs come
  // in, and once at the end: a redraw takes the page's thread, which on a
  // machine of few cores the workers need (a redraw for each of 37 runs
  // made the sweep 1.8 times as long).
  let drawnAt = -Infinity;
  const drawSoon = () => {
    if (performance.now() - drawnAt < 100) return;
    draw();
    drawnAt = performance.now();
  };
  // Each worker holds two runs at a time, the next waiting in its queue,
  // so that it never idles while the page's thread, busy drawing, has not
  // yet handed it another.
  const kQueued = 2;
  await Promise.all(workers.map((worker) => new Promise((resolve) => {
    waiting.push(resolve);
    let given = 0;
    const give = () => {
      while (given < kQueued && mine === generation && !failed && next < values.length) {
        const index = next++;
        given++;
        worker.postMessage({ id: index, kind: "summary", module, settings: settingsOf(values[index]), header: true });
      }
      if (given === 0) resolve();
    };
    worker.onmessage = ({ data }) => {
      given--;
      const index = data.id;
      if (data.failure || data.refused !== undefined) {
        failed ??= `${name} ${values[index]}: ${data.failure ?? data.refused}`;
      } else {
        const [head, line] = data.text.split("\r\n");
        header ??= head;
        facts ??= data.facts;
        found[index] = line;
        const fields = line.split(";");
        const summary = Object.fromEntries(head.split(";").map((column, i) => [column, Number(fields[i])]));
        points[index] = { value: Number(values[index]), text: values[index], summary };
        done++;
        if (mine === generation) {
          drawSoon();
          $("sweep-status").textContent = `${done} of ${values.length} runs`;
        }
      }
      give();
    };
    give();
  })));
  if (superseded) return;
  // Done or stopped by a failure: the workers are idle, and kept.
  for (const worker of workers) worker.onmessage = null;
  idle.push(...workers);
  stopRunning = () => {};
  if (mine !== generation) return;
  draw();
  if (failed) {
    $("sweep-status").textContent = `Stopped: ${failed}`;
    return;
  }
  lines = found;
  const seconds = (performance.now() - started) / 1000;
  $("sweep-status").textContent = `${values.length} runs in ${seconds.toFixed(2)} s on ${workers.length} workers.`;
  $("sweep-status").dataset.seconds = String(seconds);
  $("sweep-download").disabled = false;
}

// The sweep's table: the header and each run's line, CR LF ended as the
// program writes them, in the sweep's order.
export function sweepTable() {
  if (!lines) return null;
  return [header, ...lines].map((line) => `${line}\r\n`).join("");
}
