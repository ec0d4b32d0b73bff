// The page: the model's parameters as a panel, each change run at once by
// sunheat-model.wasm in a worker; the run's facts, its SHA-256 (beside the
// published one for the exact run's parameters), its table to download,
// its charts (over a kept reference run where there is one), its command
// line and its link; and "Compare a file" against the table of the same
// parameters, by sunheat-compare.wasm.
import { clearCharts, drawCharts } from "./charts.js";
import { prepareSweep, runSweep, sweepTable } from "./sweep.js";

const $ = (id) => document.getElementById(id);

// ---- Running the programs -------------------------------------------------

const modules = new Map();  // url -> compiled WebAssembly.Module
function moduleOf(url) {
  if (!modules.has(url)) modules.set(url, WebAssembly.compileStreaming(fetch(url)));
  return modules.get(url);
}

// Two lanes, each a worker running one thing at a time: the columns
// entry, which the charts are drawn from, and the programs (the table's
// text, a compare, the parameters' list). A run that a newer change
// replaces is stopped by dropping its lane's worker; the columns lane's
// worker, with the library instantiated in it, stays while runs end in
// turn, so that the next change's values do not wait for a worker to
// start. While the latitude slider moves, the columns run under way is let
// finish and drawn, and the slider's latest value runs next, so the charts
// follow the slider.
function lane() {
  const state = { worker: null, running: null };  // running: { id, resolve, reject }
  state.start = (message) => {
    if (state.running) state.stop();
    if (!state.worker) {
      state.worker = new Worker("worker.js", { type: "module" });
      state.worker.onmessage = ({ data }) => {
        if (!state.running || data.id !== state.running.id) return;
        const { resolve, reject } = state.running;
        state.running = null;
        if (data.failure) reject(new Error(data.failure));
        else resolve(data);
      };
    }
    return new Promise((resolve, reject) => {
      state.running = { id: ++nextId, resolve, reject };
      state.worker.postMessage({ id: state.running.id, ...message });
    });
  };
  state.stop = () => {
    if (!state.running) return;
    state.worker.terminate();
    state.worker = null;
    state.running.reject(new Error("replaced"));
    state.running = null;
  };
  return state;
}
let nextId = 0;
const programs = lane();
const columnRuns = lane();
// stillWanted: whether the caller still wants the run once the module is
// ready; a caller that a newer change has replaced starts nothing, so that
// it cannot stop the newer one's program.
async function startProgram(url, args, input = null, stillWanted = () => true) {
  const module = await moduleOf(url);
  if (!stillWanted()) throw new Error("replaced");
  return programs.start({ module, args, input });
}
// The library's columns entry for the parameters' texts, in its own lane:
// the run's values, or the reason a value is refused. The program run of
// the change it replaces is stopped too.
async function startColumns(settings, stillWanted, record = null) {
  const module = await moduleOf("sunheat-library.wasm");
  if (!stillWanted()) throw new Error("replaced");
  programs.stop();
  return columnRuns.start({ kind: "columns", module, settings, measurements: record });
}

const text = (bytes) => new TextDecoder().decode(bytes);

// ---- The parameters -------------------------------------------------------

// From the command itself: name, meaning, what it accepts, the exact run's.
let parameters = [];
const field = (name) => $(`p-${name}`);
const errorOf = (name) => $(`p-${name}-error`);

function buildPanel(listed) {
  parameters = listed.trim().split("\n").map((line) => {
    const [name, meaning, accepted, exact] = line.split("\t");
    return { name, meaning, accepted, exact };
  });
  for (const p of parameters) {
    const id = `p-${p.name}`;
    const box = document.createElement("div");
    box.className = "parameter";
    box.innerHTML = `<label for="${id}"></label> <input id="${id}" type="text" inputmode="decimal"
      autocomplete="off" spellcheck="false" aria-describedby="${id}-help ${id}-error">
      <small id="${id}-help"></small> <span id="${id}-error" class="field-error" role="alert"></span>`;
    box.querySelector("label").textContent = `${p.name} (${p.meaning})`;
    box.querySelector("small").textContent = `accepted: ${p.accepted}; the exact run's: ${p.exact}`;
    box.querySelector("input").value = p.exact;
    if (p.name === "latitude") {
      // One label for the slider and its field: the slider's, above both;
      // the range the slider shows.
      box.querySelector("label").remove();
      box.querySelector("small").remove();
      box.querySelector("input").setAttribute("aria-labelledby", "latitude-label");
      box.querySelector("input").setAttribute("aria-describedby", `${id}-error`);
    }
    const place = p.name === "latitude" ? "latitude-field" : p.name === "hours" ? "main-fields" : "more-fields";
    $(place).appendChild(box);
    box.querySelector("input").addEventListener("input", () => changed({ typed: true }));
  }
}

const currentTexts = () => parameters.map((p) => [p.name, field(p.name).value.trim()]);
const differing = () => currentTexts().filter(([name, value]) => value !== parameters.find((p) => p.name === name).exact);
const optionArguments = () => differing().map(([name, value]) => `--${name}=${value}`);

// The latitude's slider follows its field where the field holds degrees.
function sliderFromField() {
  const value = field("latitude").value.trim();
  const degrees = value.endsWith("rad") ? (parseFloat(value) * 180) / Math.PI : parseFloat(value);
  if (Number.isFinite(degrees)) $("latitude-slider").value = String(Math.max(-90, Math.min(90, degrees)));
}

function commandLine() {
  return ["sunheat-model", ...differing().map(([name, value]) => `--${name} ${value}`),
          ...(measurements ? ["--measurements", measurements.name] : [])].join(" ");
}

// ---- The measurements -------------------------------------------------------
// The record the filter takes: { name, text }, or null for the classic run.
// The address carries it when it is short; a longer one stays with the page.
let measurements = null;
const kMostAddressMeasurements = 50;
function addressOfMeasurements() {
  if (!measurements) return null;
  const lines = measurements.text.split(/\r?\n/).map((line) => line.trim())
    .filter((line) => line && !line.startsWith("#"));
  const pairs = lines.map((line) => line.split(/[;,]/).map((field) => field.trim()))
    .filter((fields) => fields.length === 2 && fields[0] !== "" && !Number.isNaN(Number(fields[0])));
  return pairs.length <= kMostAddressMeasurements ? pairs.map(([hour, value]) => `${hour}:${value}`).join(",") : null;
}
function setMeasurements(record) {
  measurements = record;
  $("measurements-clear").hidden = !record;
  $("measurements-status").textContent = record ? `${record.name}: taken by the filter.` : "";
  $("measurements-status").className = "";
  if (record) $("measurements-box").open = true;
}

// The address carries the parameters that differ from the exact run's,
// replaced in place (no history entry per change).
let sweepAddress = null;  // "NAME,FROM,TO,STEP" of the sweep the page shows
function updateAddress() {
  const parts = new URLSearchParams(differing());
  if (sweepAddress) parts.set("sweep", sweepAddress);
  const carried = addressOfMeasurements();
  if (carried !== null) parts.set("measurements", carried);
  $("measurements-note").textContent = measurements && carried === null
    ? `The link does not carry the measurements (more than ${kMostAddressMeasurements}): choose the file again after opening it.`
    : "";
  const query = parts.toString();
  history.replaceState(null, "", query ? `?${query}` : location.pathname);
}

// As on the command line, a name given twice takes its last value; a name
// that is no parameter is said, not silently dropped.
function applyAddress() {
  const query = new URLSearchParams(location.search);
  let any = false;
  for (const p of parameters) {
    const values = query.getAll(p.name);
    if (values.length > 0) {
      field(p.name).value = values[values.length - 1];
      any = true;
    }
  }
  const carried = query.get("measurements");
  if (carried !== null) {
    // "hour:temperature,..." as the record's text, read by the library.
    setMeasurements({ name: "the address", text: carried.split(",").filter(Boolean).map((pair) => pair.replace(":", ";")).join("\n") });
  }
  const sweep = query.get("sweep");
  if (sweep) {
    const [name, from, to, step] = sweep.split(",");
    if (parameters.some((p) => p.name === name)) {
      $("sweep-parameter").value = name;
      [$("sweep-from").value, $("sweep-to").value, $("sweep-step").value] = [from ?? "", to ?? "", step ?? ""];
      sweepAddress = sweep;
    }
  }
  const unknown = [...new Set(query.keys())]
    .filter((key) => key !== "sweep" && key !== "measurements" && !parameters.some((p) => p.name === key));
  $("address-note").textContent = unknown.length === 0 ? ""
    : `Not parameters of the model, so ignored: ${unknown.join(", ")} ` +
      "(the names are sunheat-model's options without their dashes, such as latitude or hours).";
  sliderFromField();
  return any;
}

// A refused value: the command's own line (what sunheat-model says of
// it) under the field it names first, or under the charts.
function clearRefusals() {
  for (const p of parameters) errorOf(p.name).textContent = "";
  for (const p of parameters) field(p.name).removeAttribute("aria-invalid");
}
function showRefusal(reason, by = "sunheat-model") {
  const message = `${by}: ${reason}`;
  let first = null;
  for (const p of parameters) {
    const at = message.indexOf(`--${p.name}`);
    if (at >= 0 && (first === null || at < first.at)) first = { at, name: p.name };
  }
  if (first) {
    errorOf(first.name).textContent = message;
    field(first.name).setAttribute("aria-invalid", "true");
    const settings = field(first.name).closest("details");
    if (settings) settings.open = true;  // a refused value under the folded settings is shown
  } else {
    $("messages").textContent = message;
  }
}

// ---- A run and what it shows ---------------------------------------------

let table = null;       // the bytes of the last run drawn
let columns = null;     // its columns
let filter = null;      // its filter's variance, measurements and likelihood, with measurements
let drawn = null;       // its command line and its download's name
let reference = null;   // { columns, label } kept to draw under the next runs
let drawnId = 0;        // the newest run drawn: an older one never replaces it
let runId = 0;

async function sha256Hex(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

// The model year in days, for the charts' year marks: the field's, or the
// exact run's as the program lists it.
const yearDays = () => {
  const hours = parseFloat(field("year-hours")?.value);
  return (Number.isFinite(hours) ? hours : Number(parameters.find((p) => p.name === "year-hours").exact)) / 24;
};

// A run: the values first, from the library's columns entry, drawn at
// once; then, off the drawing path, the table's text from the program
// itself, for its SHA-256, its download and its exit status.
async function run() {
  const id = ++runId;
  $("status").textContent = "Running…";
  $("status").className = "";
  $("messages").textContent = "";
  updateAddress();
  $("command-line").textContent = commandLine();
  const current = () => id === runId;
  clearRefusals();
  // The run's own parameters, taken now: the fields may move on while it runs.
  const settings = differing();
  const record = measurements;
  const args = ["sunheat-model", ...settings.map(([name, value]) => `--${name}=${value}`),
                ...(record ? ["--measurements", "-"] : [])];
  try {
    const started = performance.now();
    const values = await startColumns(settings, current, record);
    if (!current()) return;
    if (values.refused && values.by === "the record") {
      // The record's line and reason, as sunheat-model gives them; nothing new is drawn.
      $("measurements-status").textContent = values.refused;
      $("measurements-status").className = "refused";
      $("measurements-box").open = true;
      $("status").textContent = "Not run: the measurements are refused (see Measurements).";
      return;
    }
    if (values.refused) {
      showRefusal(values.refused, values.by);
      $("status").textContent = "Not run: a value is refused (see the field).";
      return;
    }
    columns = values.values;
    filter = values.filter;
    const rows = values.rows;
    if (rows >= 2) {
      drawCharts(columns, reference, { yearDays: yearDays(), filter });
    } else {
      clearCharts();
    }
    $("likelihood").textContent = filter
      ? `ln L = ${filter.logLikelihood.toPrecision(15)} of ${filter.used.toLocaleString("en")} measurements ` +
        `(${filter.count.toLocaleString("en")} in the record)`
      : "– (no measurements)";
    $("gestures").hidden = rows < 2;
    $("status").dataset.drawn = String(performance.now() - started);
    // Which run the charts show, by its address: for the page's test.
    $("status").dataset.charted = location.search;
    $("run-time").textContent = `${values.milliseconds.toFixed(0)} ms`;
    // The slider has moved on: its latest value's charts come before this
    // value's table text, which nobody waits for now.
    if (pendingSlide) return;

    const result = await startProgram("sunheat-model.wasm", args, record ? new TextEncoder().encode(record.text) : null,
                                      current);
    if (id !== runId || id < drawnId) return;  // a newer change has its own run
    drawnId = id;
    table = result.output;
    drawn = { command: args.join(" ").replace(/--([a-z-]+)=/g, "--$1 "),
              name: args.length === 1 ? "sunheat.csv" : "sunheat-model.csv" };
    $("exit-status").textContent = String(result.status);
    $("table-size").textContent = `${table.byteLength.toLocaleString("en")} bytes`;
    const hash = await sha256Hex(table);
    if (id !== drawnId) return;
    $("hash").textContent = hash;
    // The run's own parameters, which the fields may have left since.
    await showVerdict(hash, args.slice(1).map((option) => /^--([^=]+)=(.*)$/s.exec(option).slice(1)));
    if (result.errors.byteLength) $("messages").textContent = text(result.errors);
    $("download").disabled = false;
    $("keep").disabled = false;
    $("status").textContent = statusOf(result, rows);
    $("status").className = result.status === 0 ? "" : "ended";
  } catch (error) {
    if (error.message === "replaced") return;
    $("status").textContent = "Failed.";
    $("messages").textContent = errorText(error);
  } finally {
    // The slider moved on while this run was under way: its latest value now.
    if (pendingSlide && id === runId) {
      pendingSlide = false;
      setTimeout(run, 0);
    }
  }
}

// What the status line says of a finished run: "Done." only for a
// complete one; a run that ended early says where and in the program's
// own words, its report (the lines after its last row) or its standard
// error; a run too short to chart says so.
function statusOf(result, rows) {
  const charted = rows >= 2 ? "" : rows === 1 ? " One row: too short to chart." : " No row to chart.";
  if (result.status === 0) return rows >= 2 ? "Done." : `Done.${charted}`;
  const output = text(result.output);
  const at = output.search(/Exception E|Runtime error /);
  let words = (at >= 0 ? output.slice(at) : text(result.errors)).trim().split(/\r?\n/).join(" ");
  // The report's class and message; its module and address, which say
  // nothing in a page, left out.
  const report = /^Exception (E\w+) in module \S+ at [0-9A-F]+\. (.*?)\.?$/.exec(words);
  if (report) words = `${report[2]} (${report[1]}).`;
  const drawnRows = rows >= 2 ? ` The ${rows.toLocaleString("en")} rows before it are drawn.` : charted;
  return `Ended at hour ${rows.toLocaleString("en")}, exit status ${result.status}: ${words}${drawnRows}`;
}

let published = null;
async function showVerdict(hash, differences) {
  published ??= (await (await fetch("table.sha256")).text()).trim();
  if (differences.length === 0) {
    $("expected-hash").textContent = published;
    const match = hash === published;
    $("verdict").textContent = match ? "the same" : "different";
    $("verdict").className = match ? "match" : "mismatch";
    $("exactness").textContent = "The exact run's parameters: this is the exact table's run.";
  } else {
    $("expected-hash").textContent = "–";
    $("verdict").textContent = "";
    $("verdict").className = "";
    const list = differences.map(([name, value]) =>
      `${name} ${value} (the exact run: ${parameters.find((p) => p.name === name).exact})`).join(", ");
    $("exactness").textContent = hash === published
      ? `Written differently from the exact run's parameters (${list}), with the same table.`
      : `Not the exact run: ${list}.`;
  }
}

// Each change runs at once; typing waits for a pause.
let typingTimer = null;
let pendingSlide = false;  // the slider moved while a run was under way
function changed({ typed = false, sliding = false } = {}) {
  clearTimeout(typingTimer);
  // The names the address carried and the page ignored left it with the
  // first run; once the values change, the note about them goes too.
  $("address-note").textContent = "";
  if (typed) {
    typingTimer = setTimeout(() => { sliderFromField(); run(); }, 250);
  } else if (sliding && columnRuns.running) {
    pendingSlide = true;  // the values under way are drawn, then the slider's latest value runs
  } else {
    run();
  }
}

// Bytes or text offered as a download under the name.
function offer(contents, name) {
  const url = URL.createObjectURL(new Blob([contents], { type: "text/csv" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// An error as the page shows it: its stack where it has one.
const errorText = (error) => String(error && error.stack ? error.stack : error);

function download() {
  if (table) offer(table, drawn.name);
}

// The file given to "Compare a file" as the standard input of
// sunheat-compare.wasm with the current parameters, the same program as
// the command; its summary and exit status, shown as they are.
async function compareFile(file) {
  $("compare-status").textContent = `Comparing ${file.name}…`;
  $("compare-status").className = "";
  $("compare-result").textContent = "";
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const { status, output, errors } =
        await startProgram("sunheat-compare.wasm", ["sunheat-compare", ...optionArguments(), "-"], bytes);
    // The command names standard input; here it is the chosen file.
    $("compare-result").textContent = (text(output) + text(errors)).replaceAll("standard input", file.name);
    const same = optionArguments().length === 0 ? "the exact table" : "the table of these parameters";
    const verdict = [same, "different", "not comparable"][status] ?? `status ${status}`;
    $("compare-status").textContent = `${file.name}: ${verdict} (exit status ${status})`;
    $("compare-status").className = ["same", "different", "trouble"][status] ?? "trouble";
  } catch (error) {
    $("compare-status").textContent = "Failed.";
    $("compare-status").className = "trouble";
    $("compare-result").textContent = errorText(error);
  }
}

// ---- Wiring ---------------------------------------------------------------

$("compare-file").addEventListener("change", (event) => {
  const [file] = event.target.files;
  if (file) compareFile(file);
});
const drop = $("compare-drop");
drop.addEventListener("dragover", (event) => {
  event.preventDefault();
  drop.classList.add("over");
});
drop.addEventListener("dragleave", () => drop.classList.remove("over"));
drop.addEventListener("drop", (event) => {
  event.preventDefault();
  drop.classList.remove("over");
  const [file] = event.dataTransfer.files;
  if (file) compareFile(file);
});

// A record of measurements, chosen or dropped: read here, checked by the
// library in the run.
async function takeMeasurements(file) {
  setMeasurements({ name: file.name, text: await file.text() });
  changed();
}
$("measurements-file").addEventListener("change", (event) => {
  const [file] = event.target.files;
  if (file) takeMeasurements(file);
});
const measurementsDrop = $("measurements-drop");
measurementsDrop.addEventListener("dragover", (event) => {
  event.preventDefault();
  measurementsDrop.classList.add("over");
});
measurementsDrop.addEventListener("dragleave", () => measurementsDrop.classList.remove("over"));
measurementsDrop.addEventListener("drop", (event) => {
  event.preventDefault();
  measurementsDrop.classList.remove("over");
  const [file] = event.dataTransfer.files;
  if (file) takeMeasurements(file);
});
$("measurements-clear").addEventListener("click", () => {
  setMeasurements(null);
  $("measurements-file").value = "";
  changed();
});

$("run").addEventListener("click", () => run());
$("download").addEventListener("click", download);
$("latitude-slider").addEventListener("input", () => {
  field("latitude").value = $("latitude-slider").value;
  changed({ sliding: true });
});
$("restore").addEventListener("click", () => {
  $("address-note").textContent = "";
  for (const p of parameters) field(p.name).value = p.exact;
  sliderFromField();
  run();
});
$("keep").addEventListener("click", () => {
  if (!columns) return;
  reference = { columns, label: `reference: ${drawn.command}` };
  $("reference").textContent = reference.label;
  $("drop-reference").hidden = false;
  drawCharts(columns, reference, { yearDays: yearDays(), filter });
});
$("drop-reference").addEventListener("click", () => {
  reference = null;
  $("reference").textContent = "";
  $("drop-reference").hidden = true;
  if (columns) drawCharts(columns, null, { yearDays: yearDays(), filter });
});

// The controls wait for the panel, which the command's own list makes.
const controls = ["run", "restore", "latitude-slider"];
for (const id of controls) $(id).disabled = true;
const listed = await startProgram("sunheat-model.wasm", ["sunheat-model", "--list-parameters"]);
buildPanel(text(listed.output));
// Beside the charts there is room for the parameters; on a phone they
// stay folded under the slider and the charts.
if (matchMedia("(min-width: 1000px)").matches) $("settings").open = true;
for (const id of controls) $(id).disabled = false;
$("command-line").textContent = commandLine();
for (const p of parameters) {
  const option = document.createElement("option");
  option.value = p.name;
  option.textContent = p.name;
  $("sweep-parameter").appendChild(option);
}
$("sweep-parameter").value = "latitude";
prepareSweep(moduleOf);
const startSweep = () => {
  sweepAddress = [$("sweep-parameter").value, $("sweep-from").value.trim(), $("sweep-to").value.trim(),
                  $("sweep-step").value.trim()].join(",");
  updateAddress();
  runSweep({
    moduleOf,
    settings: differing,
    onPick: (name, value) => {
      field(name).value = value;
      if (name === "latitude") sliderFromField();
      changed();
      document.querySelector(".instrument").scrollIntoView({ behavior: "smooth" });
    },
  });
};
$("sweep-start").addEventListener("click", startSweep);
$("sweep-download").addEventListener("click", () => {
  const table = sweepTable();
  if (table) offer(table, `sweep-${$("sweep-parameter").value}.csv`);
});
// The address's run, or the exact run: something is drawn at once.
applyAddress();
run();
if (sweepAddress) startSweep();
