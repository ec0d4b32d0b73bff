// Runs sunheat.wasm in the page under a WASI shim, shows the run time and
// the table's SHA-256 beside the expected one, offers the exact bytes as
// sunheat.csv, and draws the three views of sunheat-plot.
import { WASI, Fd, File, Inode, OpenFile, wasi } from "./vendor/browser_wasi_shim/index.js";
import { drawCharts } from "./charts.js";

const $ = (id) => document.getElementById(id);

// Standard output as a file that collects every block written to it: a
// regular file, so the program writes its 128-byte blocks, as into a file.
class CollectedOutput extends Fd {
  constructor() {
    super();
    this.ino = Inode.issue_ino();
    this.chunks = [];
    this.size = 0;
  }
  fd_fdstat_get() {
    const fdstat = new wasi.Fdstat(wasi.FILETYPE_REGULAR_FILE, 0);
    fdstat.fs_rights_base = BigInt(wasi.RIGHTS_FD_WRITE);
    return { ret: 0, fdstat };
  }
  fd_filestat_get() {
    return { ret: 0, filestat: new wasi.Filestat(this.ino, wasi.FILETYPE_REGULAR_FILE, BigInt(this.size)) };
  }
  fd_write(data) {
    this.chunks.push(data.slice());
    this.size += data.byteLength;
    return { ret: 0, nwritten: data.byteLength };
  }
  bytes() {
    const all = new Uint8Array(this.size);
    let at = 0;
    for (const chunk of this.chunks) {
      all.set(chunk, at);
      at += chunk.byteLength;
    }
    return all;
  }
}

let table = null;  // the bytes of the last run

// One of the page's programs, started under the WASI shim with its
// arguments and a standard input (an Fd that reads nothing, or a file):
// its exit status, standard output and standard error, and how long the
// run itself took.
async function startProgram(url, args, input = new Fd()) {
  const module = await WebAssembly.compileStreaming(fetch(url));
  const output = new CollectedOutput();
  const errorOutput = new CollectedOutput();
  const shim = new WASI(args, [], [input, output, errorOutput], { debug: false });
  const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: shim.wasiImport });
  const start = performance.now();
  const status = shim.start(instance);
  const milliseconds = performance.now() - start;
  return { status, output: output.bytes(), errors: errorOutput.bytes(), milliseconds };
}

async function sha256Hex(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

// The table's rows as columns of numbers: day, temperature, sine of the
// elevation, declination, sine of the hour angle, net radiation.
function parseTable(bytes) {
  const text = new TextDecoder("ascii").decode(bytes);
  const lines = text.split("\r\n");
  const columns = [[], [], [], [], [], []];
  for (let i = 1; i < lines.length; i++) {
    const fields = lines[i].split(";");
    if (fields.length !== 6) continue;  // the end, or a row cut short
    for (let c = 0; c < 6; c++) columns[c].push(parseFloat(fields[c]));
  }
  return columns.map((column) => Float64Array.from(column));
}

async function run() {
  $("run").disabled = true;
  $("status").textContent = "Running…";
  $("messages").textContent = "";
  try {
    const { status, output, errors: errorBytes, milliseconds } = await startProgram("sunheat.wasm", ["sunheat.wasm"]);
    const errors = new TextDecoder().decode(errorBytes);  // a failure report, if any
    table = output;
    $("run-time").textContent = `${milliseconds.toFixed(0)} ms`;
    $("exit-status").textContent = String(status);
    $("table-size").textContent = `${table.byteLength.toLocaleString("en")} bytes`;
    const hash = await sha256Hex(table);
    $("hash").textContent = hash;
    const expected = (await (await fetch("table.sha256")).text()).trim();
    $("expected-hash").textContent = expected;
    const match = hash === expected;
    $("verdict").textContent = match ? "the same" : "different";
    $("verdict").className = match ? "match" : "mismatch";
    if (errors) $("messages").textContent = errors;
    $("download").disabled = false;
    drawCharts(parseTable(table));
    $("status").textContent = "Done.";
  } catch (error) {
    $("status").textContent = "Failed.";
    $("messages").textContent = String(error && error.stack ? error.stack : error);
  } finally {
    $("run").disabled = false;
  }
}

function download() {
  if (!table) return;
  const url = URL.createObjectURL(new Blob([table], { type: "text/csv" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = "sunheat.csv";
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The file given to "Compare a file" as the standard input of
// sunheat-compare.wasm, the same program as the command; its summary and
// exit status, shown as they are.
async function compareFile(file) {
  $("compare-status").textContent = `Comparing ${file.name}…`;
  $("compare-status").className = "";
  $("compare-result").textContent = "";
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const input = new OpenFile(new File(bytes, { readonly: true }));
    const { status, output, errors } = await startProgram("sunheat-compare.wasm", ["sunheat-compare", "-"], input);
    const text = new TextDecoder().decode(output) + new TextDecoder().decode(errors);
    // The command names standard input; here it is the chosen file.
    $("compare-result").textContent = text.replaceAll("standard input", file.name);
    const verdict = ["the exact table", "different", "not comparable"][status] ?? `status ${status}`;
    $("compare-status").textContent = `${file.name}: ${verdict} (exit status ${status})`;
    $("compare-status").className = ["same", "different", "trouble"][status] ?? "trouble";
  } catch (error) {
    $("compare-status").textContent = "Failed.";
    $("compare-status").className = "trouble";
    $("compare-result").textContent = String(error && error.stack ? error.stack : error);
  }
}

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

$("run").addEventListener("click", run);
$("download").addEventListener("click", download);
