// A sweep across runs: one parameter from one value to another by a step,
// the others as the panel has them, each run's summary made by
// sunheat-model.wasm --summary on as many workers as the machine has
// cores, charted as the runs come in. Its table, the summaries' lines under
// one header, is what the README's parallel study writes for the same
// runs. The address carries it (sweep=NAME,FROM,TO,STEP).
import { drawSweep } from "./charts.js";

const $ = (id) => document.getElementById(id);

// The values from..to by step as decimal texts, each exact: as many
// decimals as from and step have, so no binary rounding shows.
export function sweepValues(fromText, toText, stepText) {
  const from = Number(fromText);
  const to = Number(toText);
  const step = Number(stepText);
  if (![from, to, step].every(Number.isFinite) || step <= 0) return null;
  const decimals = Math.max(...[fromText, stepText].map((t) => (t.split(".")[1] ?? "").replace(/e.*$/i, "").length));
  const count = Math.floor((Math.abs(to - from) + step * 1e-9) / step) + 1;
  if (count > 1000) return null;
  const sign = to >= from ? 1 : -1;
  return Array.from({ length: count }, (_, k) => (from + sign * k * step).toFixed(decimals));
}

let generation = 0;
let lines = null;  // the sweep's summary lines, in its order, once all came in
let header = null;

export async function runSweep({ moduleOf, settings, onPick }) {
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
  const argumentsOf = (value) =>
    ["sunheat-model", "--summary", ...others.map(([n, v]) => `--${n}=${v}`), `--${name}=${value}`];
  const module = await moduleOf("sunheat-model.wasm");
  const started = performance.now();
  const points = new Array(values.length).fill(null);
  const found = new Array(values.length).fill(null);
  let done = 0;
  let failed = null;
  $("sweep-status").textContent = `Running ${values.length} runs…`;
  const workers = Array.from({ length: Math.max(1, Math.min(navigator.hardwareConcurrency || 2, values.length)) },
                             () => new Worker("worker.js", { type: "module" }));
  let next = 0;
  const draw = () => drawSweep("sweep-chart", name, points.filter(Boolean), (index) => {
    onPick(name, points.filter(Boolean)[index].text);
  });
  await Promise.all(workers.map((worker) => new Promise((resolve) => {
    const take = () => {
      if (mine !== generation || failed || next >= values.length) {
        worker.terminate();
        resolve();
        return;
      }
      const index = next++;
      worker.onmessage = ({ data }) => {
        const out = new TextDecoder().decode(data.output ?? new Uint8Array());
        if (data.failure || data.status !== 0) {
          failed = `${name} ${values[index]}: ${data.failure ?? new TextDecoder().decode(data.errors).trim()}`;
        } else {
          const [head, line] = out.split("\r\n");
          header ??= head;
          found[index] = line;
          const fields = line.split(";");
          const summary = Object.fromEntries(head.split(";").map((column, i) => [column, Number(fields[i])]));
          points[index] = { value: Number(values[index]), text: values[index], summary };
          done++;
          if (mine === generation) {
            draw();
            $("sweep-status").textContent = `${done} of ${values.length} runs`;
          }
        }
        take();
      };
      worker.postMessage({ id: index, module, args: argumentsOf(values[index]), input: null });
    };
    take();
  })));
  if (mine !== generation) return;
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
