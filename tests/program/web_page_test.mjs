// The page in a real browser: Debian's chromium, headless, driven by
// playwright-core, with the page served from the loopback by
// python3 -m http.server. At a desktop's size and at a phone's (400 x 900,
// pixel ratio 2, touch) it presses Run and checks that the page shows the
// expected SHA-256 as the table's, that the Download button's bytes are the
// pinned table, that nothing is wider than the screen, that every chart has
// drawn at the screen's pixel ratio, that the values under the pointer are
// read out, and that the time axis zooms (by the wheel, by a pinch); it
// keeps a screenshot of each size. It also checks the list of files the
// folder serves, that no request fails, and what the page says when it is
// opened from a file. "Compare a file" is given fixtures made from the
// downloaded table and must give sunheat-compare's verdicts.
//
// The explorer: a link with parameters runs them, and its SHA-256 and
// download are those of the native sunheat-model's table for the same
// options (SUNHEAT_NATIVE_MODEL names that program; without it, the
// WebAssembly program under Node stands in, and says so); the exact run's
// button gives the exact table's verdict; the slider moved by keyboard
// and by a pointer changes the charts and the address; a burst of changes
// ends with the last value's run; a refused value shows the command's own
// line and runs nothing; a kept reference is drawn under the next run and
// read out with it; a link with markup in a value shows it as text and runs
// nothing of it; and the time from a change to the redrawn charts.
//   node web_page_test.mjs PAGE_DIR NODE_MODULES CHROMIUM PYTHON3 SCREENSHOT_PREFIX PINNED_SHA256_FILE
import { spawn, spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { readFileSync, readdirSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, relative } from "node:path";

const [pageDir, nodeModules, chromium, python, screenshotPrefix, pinnedFile] = process.argv.slice(2);
const { chromium: launcher } = createRequire(join(nodeModules, "noop.js"))("playwright-core");

let failures = 0;
function check(description, ok, detail = "") {
  console.log(`${ok ? "ok" : "FAILED"}: ${description}${ok || !detail ? "" : ` (${detail})`}`);
  if (!ok) failures++;
}

// What the folder serves, and nothing else: no build files, no paths of
// the machine that built it.
function filesUnder(folder) {
  return readdirSync(folder, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => relative(folder, join(entry.path ?? entry.parentPath, entry.name)))
    .sort();
}
const servedFiles = [
  "app.js", "charts.js", "index.html", "style.css", "sweep.js", "sunheat-compare.wasm", "sunheat-library.wasm", "sunheat-model.wasm",
  "table.sha256",
  "worker.js",
  "vendor/browser_wasi_shim/LICENSE-APACHE", "vendor/browser_wasi_shim/LICENSE-MIT",
  "vendor/browser_wasi_shim/debug.js", "vendor/browser_wasi_shim/fd.js", "vendor/browser_wasi_shim/fs_mem.js",
  "vendor/browser_wasi_shim/fs_opfs.js", "vendor/browser_wasi_shim/index.js", "vendor/browser_wasi_shim/strace.js",
  "vendor/browser_wasi_shim/wasi.js", "vendor/browser_wasi_shim/wasi_defs.js",
  "vendor/uplot/LICENSE", "vendor/uplot/uPlot.esm.js", "vendor/uplot/uPlot.min.css",
].sort();
const found = filesUnder(pageDir);
check("the page folder holds exactly the files it serves", JSON.stringify(found) === JSON.stringify(servedFiles),
      `found ${found.join(", ")}`);

// The server on a free port of the loopback; it says which on its first line.
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn(python, ["-u", "-m", "http.server", "--bind", "127.0.0.1", "-d", pageDir, "0"],
                         { stdio: ["ignore", "pipe", "pipe"] });
    server.stdout.on("data", (chunk) => {
      const match = /port (\d+)/.exec(chunk.toString());
      if (match) resolve({ server, port: Number(match[1]) });
    });
    server.on("error", reject);
    setTimeout(() => reject(new Error("the server did not start")), 10000);
  });
}

// The pinned hash from the source tree, not the copy the page fetches.
const expected = readFileSync(pinnedFile, "ascii").trim();

async function sha256OfDownload(page) {
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
  const stream = await download.createReadStream();
  const hash = createHash("sha256");
  const chunks = [];
  for await (const chunk of stream) {
    hash.update(chunk);
    chunks.push(chunk);
  }
  return { name: download.suggestedFilename(), hash: hash.digest("hex"), bytes: Buffer.concat(chunks) };
}

const noHorizontalScroll = (page) =>
  page.evaluate(() => ({ scroll: document.documentElement.scrollWidth, inner: window.innerWidth }));

// The visible time range of a chart.
const rangeOf = (page, id) =>
  page.evaluate((chartId) => {
    const x = document.getElementById(chartId).chart.scales.x;
    return [x.min, x.max];
  }, id);

async function atSize(browser, port, name, context) {
  console.log(`-- ${name}: ${context.viewport.width} x ${context.viewport.height}, pixel ratio ${context.deviceScaleFactor}`);
  const page = await (await browser.newContext({ acceptDownloads: true, ...context })).newPage();
  const errors = [];
  const logs = [];
  const failedRequests = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => logs.push(message.text()));
  page.on("response", (response) => { if (response.status() >= 400) failedRequests.push(`${response.status()} ${response.url()}`); });
  await page.goto(`http://127.0.0.1:${port}/`);
  // The exact run drawn at once, without a click; the slider, Run and the
  // first chart on the first screen.
  await settled(page);
  await page.waitForFunction((hash) => document.getElementById("hash").textContent === hash, expected,
                             { timeout: 60000 }).catch(() => {});
  check("the first load draws the exact run at once",
        (await page.textContent("#status")) === "Done." && (await page.textContent("#hash")) === expected &&
        (await page.evaluate(() => document.getElementById("temperature").chart?.data[0].length)) === 26300,
        await page.textContent("#status"));
  const first = await page.evaluate(() => {
    const box = (selector) => document.querySelector(selector).getBoundingClientRect().toJSON();
    return { slider: box("#latitude-slider"), run: box("#run"), chart: box("#temperature canvas"),
             height: window.innerHeight };
  });
  check("the slider, Run and the first chart on the first screen",
        first.slider.bottom <= first.height && first.run.bottom <= first.height && first.chart.bottom <= first.height,
        JSON.stringify(first));
  let width = await noHorizontalScroll(page);
  check("no horizontal scrolling at the first load", width.scroll <= width.inner, JSON.stringify(width));

  await page.click("#run");
  await page.waitForFunction(() => document.getElementById("status").textContent !== "Running…", null,
                             { timeout: 120000 });
  const status = await page.textContent("#status");
  check("the run ends", status === "Done.", `${status}: ${await page.textContent("#messages")}`);
  check("exit status 0", (await page.textContent("#exit-status")) === "0");
  const shown = await page.textContent("#hash");
  check("the page shows the expected SHA-256 as the table's", shown === expected, shown);
  check("and says they are the same", (await page.textContent("#verdict")) === "the same");
  console.log(`run time in the page: ${await page.textContent("#run-time")}`);
  const download = await sha256OfDownload(page);
  check("the download is named sunheat.csv", download.name === "sunheat.csv");
  check("the download's bytes are the pinned table", download.hash === expected);
  width = await noHorizontalScroll(page);
  check("no horizontal scrolling after Run", width.scroll <= width.inner, JSON.stringify(width));
  if (!context.hasTouch) await compareFixtures(page, download.bytes);

  for (const id of ["temperature", "first-days", "declination"]) {
    const canvas = await page.evaluate((chartId) => {
      const element = document.querySelector(`#${chartId} canvas`);
      const box = element.getBoundingClientRect();
      const data = element.getContext("2d").getImageData(0, 0, element.width, element.height).data;
      let coloured = 0;
      for (let i = 0; i < data.length; i += 4) {
        const [r, g, b, a] = [data[i], data[i + 1], data[i + 2], data[i + 3]];
        if (a > 128 && Math.max(r, g, b) - Math.min(r, g, b) > 60) coloured++;  // a line, not grey
      }
      return { pixels: element.width, css: box.width, ratio: window.devicePixelRatio, right: box.right, coloured };
    }, id);
    check(`the chart ${id} is drawn at the screen's pixel ratio`,
          Math.abs(canvas.pixels - canvas.css * canvas.ratio) <= 2, JSON.stringify(canvas));
    check(`the chart ${id} fits the screen`, canvas.right <= context.viewport.width, JSON.stringify(canvas));
    check(`the chart ${id} has drawn its lines`, canvas.coloured > 1000 * canvas.ratio, `${canvas.coloured} coloured pixels`);
  }

  // The pointer over the first chart, or a finger's tap on it: its readout
  // shows the hour's values.
  // In view first: a tap is made at a point of the screen.
  await page.locator("#temperature").scrollIntoViewIfNeeded();
  const over = await page.locator("#temperature .u-over").boundingBox();
  const readoutOf = () => page.evaluate(() =>
    Array.from(document.querySelectorAll("#temperature .u-legend .u-value"), (cell) => cell.textContent));
  const readOut = (values) => values.length === 2 && values.every((v) => /^-?\d+\.\d+$/.test(v));
  if (context.hasTouch) {
    check("before a tap, nothing is read out", !readOut(await readoutOf()), JSON.stringify(await readoutOf()));
    await page.touchscreen.tap(over.x + over.width / 3, over.y + over.height / 2);
    await page.waitForFunction(() => /\d/.test(document.querySelector("#temperature .u-legend .u-value").textContent),
                               null, { timeout: 2000 }).catch(() => {});
    const tapped = await readoutOf();
    check("a tap's values are read out", readOut(tapped), JSON.stringify(tapped));
  } else {
    await page.mouse.move(over.x + over.width / 3, over.y + over.height / 2);
    const pointed = await readoutOf();
    check("the pointer's values are read out", readOut(pointed), JSON.stringify(pointed));
  }

  const full = await rangeOf(page, "temperature");
  if (context.hasTouch) {
    // A pinch: two fingers on the plot area move apart.
    const cdp = await page.context().newCDPSession(page);
    const y = over.y + over.height / 2;
    const middle = over.x + over.width / 2;
    const fingers = (spread) => [{ x: middle - spread, y, id: 1 }, { x: middle + spread, y, id: 2 }];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(20) });
    for (let spread = 30; spread <= 150; spread += 20) {
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers(spread) });
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    const pinched = await rangeOf(page, "temperature");
    check("a pinch zooms the time axis", pinched[1] - pinched[0] < (full[1] - full[0]) / 3,
          `${JSON.stringify(full)} to ${JSON.stringify(pinched)}`);
    // One finger drags the narrowed axis.
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: middle, y, id: 1 }] });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: middle - 100, y, id: 1 }] });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    const moved = await rangeOf(page, "temperature");
    check("a finger moves it", moved[0] > pinched[0] && Math.abs((moved[1] - moved[0]) - (pinched[1] - pinched[0])) < 1e-6,
          `${JSON.stringify(pinched)} to ${JSON.stringify(moved)}`);
    // A finger drags the latitude's slider: the run follows it.
    await page.locator("#latitude-slider").scrollIntoViewIfNeeded();
    const slider = await page.locator("#latitude-slider").boundingBox();
    const sliderY = slider.y + slider.height / 2;
    const at = (fraction) => [{ x: slider.x + slider.width * fraction, y: sliderY, id: 1 }];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(0.78) });
    for (let step = 1; step <= 8; step++) {
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(0.78 - step * 0.03) });
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await settled(page);
    const touched = Number(new URLSearchParams(await page.evaluate(() => location.search)).get("latitude"));
    check("a finger drags the latitude's slider and the run follows", Math.abs(touched - 9) < 3 &&
          (await page.inputValue("#p-latitude")) === String(touched), `latitude ${touched}`);
    width = await noHorizontalScroll(page);
    check("no horizontal scrolling with another run", width.scroll <= width.inner, JSON.stringify(width));
  } else {
    await page.mouse.move(over.x + over.width / 2, over.y + over.height / 2);
    for (let i = 0; i < 8; i++) await page.mouse.wheel(0, -100);
    const zoomed = await rangeOf(page, "temperature");
    check("the wheel zooms the time axis", zoomed[1] - zoomed[0] < 400, JSON.stringify(zoomed));
    await page.mouse.dblclick(over.x + over.width / 2, over.y + over.height / 2);
    const again = await rangeOf(page, "temperature");
    check("a double click shows it all again", again[1] - again[0] > 1000, JSON.stringify(again));
  }

  check("no error in the page", errors.length === 0, errors.join("; "));
  check("nothing logged by the page", logs.length === 0, logs.join("; "));
  check("no request fails", failedRequests.length === 0, failedRequests.join("; "));
  await page.evaluate(() => window.scrollTo(0, 0));
  // A layout for looking: on a phone the latitude's slider and the first
  // chart both on the first screen; on a desktop the charts beside the
  // controls.
  await page.evaluate(() => window.scrollTo(0, 0));
  const layout = await page.evaluate(() => {
    const box = (selector) => document.querySelector(selector).getBoundingClientRect().toJSON();
    return { slider: box("#latitude-slider"), chart: box("#temperature canvas"), panel: box(".panel"),
             height: window.innerHeight };
  });
  if (context.viewport.width < 1000) {
    check("the slider and the temperature chart on the first screen",
          layout.slider.bottom <= layout.height && layout.chart.bottom <= layout.height, JSON.stringify(layout));
  } else {
    check("the charts beside the controls", layout.chart.left >= layout.panel.right && layout.chart.top < 300,
          JSON.stringify(layout));
  }
  const screenshot = `${screenshotPrefix}-${name}.png`;
  await page.screenshot({ path: screenshot, fullPage: true });
  console.log(`screenshot: ${screenshot}`);
  await page.context().close();
}

// "Compare a file", given fixtures made from the exact table: the verdicts
// of sunheat-compare (tests/program/compare_test.sh checks the same ones).
async function compareFixtures(page, table) {
  const text = table.toString("latin1");
  const lines = text.split("\r\n");
  const withField = (line, column, change) => {
    const rows = [...lines];
    const fields = rows[line - 1].split(";");
    fields[column] = change(fields[column]);
    rows[line - 1] = fields.join(";");
    return rows.join("\r\n");
  };
  const lastDigitUp = (field) => field.slice(0, 16) + String((Number(field[16]) + 1) % 10) + field.slice(17);
  const column = [...lines];
  for (let i = 1; i < column.length - 1; i++) {
    const fields = column[i].split(";");
    fields[3] = fields[3].slice(0, 15) + (fields[3][15] === "0" ? "1" : "0") + fields[3].slice(16);
    column[i] = fields.join(";");
  }
  const utf16 = Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(text, "utf16le")]);
  const cases = [
    ["exact.csv", table, 0, `the exact table: 3,813,555 bytes, SHA-256 ${expected}`],
    ["digit.csv", withField(13, 1, lastDigitUp), 1, "first difference: line 13 (hour 11), Teplota:"],
    ["sign.csv", withField(101, 2, (f) => (f[0] === "-" ? " " : "-") + f.slice(1)), 1, "sign differs"],
    ["digits15.csv", lines.map((line, i) => (i === 0 || line === "" ? line : line.split(";").map((f) => (Object.is(Number(f), -0) ? "-0" : String(Number(f)))).join(";"))).join("\r\n"),
     1, "only how they are written differs"],
    ["prefix.csv", table.subarray(0, 100000), 1, "a prefix of the exact table: its 689 rows are the table's first"],
    ["report.csv", Buffer.concat([table.subarray(0, 100000),
                                  Buffer.from("Exception EInOutError in module sunheat at 00001A2B.\nDisk full.\r\n")]),
     1, "then sunheat's failure report: \"Exception EInOutError in module sunheat at 00001A2B. / Disk full.\""],
    ["lf.csv", text.replaceAll("\r\n", "\n"), 1, "LF line ends instead of CR LF (26,301 lines)"],
    ["utf16.csv", utf16, 1, "UTF-16 text with a byte-order mark"],
    ["comma.csv", text.replaceAll(".", ","), 1, "a comma as the decimal mark"],
    ["column.csv", column.join("\r\n"), 1, "dec sun          26,300"],
    ["binary.bin", Buffer.from(Array.from({ length: 4096 }, (_, i) => i % 256)), 2, "not text: not a sunheat table"],
  ];
  for (const [name, content, status, says] of cases) {
    const buffer = Buffer.isBuffer(content) ? content : Buffer.from(content, "latin1");
    await page.setInputFiles("#compare-file", { name, mimeType: "text/csv", buffer });
    await page.waitForFunction(() => !document.getElementById("compare-status").textContent.startsWith("Comparing"),
                               null, { timeout: 60000 });
    const shown = await page.textContent("#compare-status");
    const result = await page.textContent("#compare-result");
    const word = ["the exact table", "different", "not comparable"][status];
    check(`compare ${name}: "${word}", exit status ${status}`, shown === `${name}: ${word} (exit status ${status})`, shown);
    check(`compare ${name}: "${says}"`, result.includes(says), result);
  }
}


// The table of sunheat-model for the same options, made outside the page:
// by the native program (every build writes the same bytes for any
// parameters), or by the page's own WebAssembly program under Node.
const nativeModel = process.env.SUNHEAT_NATIVE_MODEL;
const runWasi = join(dirname(dirname(pinnedFile)), "tools", "run-wasi");
function modelRun(args, input = undefined) {
  const [command, commandArgs] = nativeModel
    ? [nativeModel, args]
    : [process.execPath, [runWasi, join(pageDir, "sunheat-model.wasm"), ...args]];
  const result = spawnSync(command, commandArgs, { maxBuffer: 1 << 30, input });
  return { bytes: result.stdout, errors: result.stderr.toString(), status: result.status };
}
if (!nativeModel) console.log("SUNHEAT_NATIVE_MODEL is not set: the WebAssembly program under Node stands in for the native one");
const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

// Waits for the run that the last change started to be drawn.
async function settled(page) {
  await page.waitForFunction(() => {
    const status = document.getElementById("status").textContent;
    return status !== "Running…" && status !== "Not run yet.";
  }, null, { timeout: 120000 });
  // A slider's latest value may run after the run under way is drawn.
  await page.waitForTimeout(300);
  await page.waitForFunction(() => document.getElementById("status").textContent !== "Running…", null,
                             { timeout: 120000 });
}
const chartSum = (page) => page.evaluate(() => {
  const data = document.getElementById("temperature").chart.data[1];
  let sum = 0;
  for (const v of data) sum += v ?? 0;
  return sum;
});

// Measurements: a record chosen for the filter is drawn as points with
// the filter's band, its table and likelihood are sunheat-model's for the
// same record, a short one travels in the address, and a bad one shows
// its line and reason and draws nothing new.
async function measurementsOnThePage(browser, port) {
  console.log("-- measurements");
  const page = await (await browser.newContext({ viewport: { width: 1280, height: 900 } })).newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  const base = `http://127.0.0.1:${port}/`;
  await page.goto(`${base}?latitude=40.7&hours=300`);
  await settled(page);
  const record = "hour;temperature\n# a test panel\n3;301.5\n10;299\n30;303.25\n77;298.5\n";
  await page.setInputFiles("#measurements-file", { name: "panel.csv", mimeType: "text/csv", buffer: Buffer.from(record) });
  await page.waitForFunction(() => document.getElementById("likelihood").textContent.startsWith("ln L"), null,
                             { timeout: 120000 });
  await settled(page);
  await page.waitForFunction(() => /^[0-9a-f]{64}$/.test(document.getElementById("hash").textContent), null,
                             { timeout: 120000 });
  const native = modelRun(["--latitude", "40.7", "--hours", "300", "--measurements", "-"], record);
  check("a record's table is sunheat-model --measurements' (its SHA-256)",
        (await page.textContent("#hash")) === sha256(native.bytes), `${await page.textContent("#hash")}`);
  const summary = modelRun(["--latitude", "40.7", "--hours", "300", "--measurements", "-", "--summary"], record)
    .bytes.toString().trim().split(/\r?\n/).map((line) => line.split(";"));
  const likelihood = Number(summary[1][summary[0].indexOf("log likelihood")]);
  const shown = await page.textContent("#likelihood");
  const shownValue = Number(/ln L = (\S+)/.exec(shown)?.[1]);
  check("  its likelihood is the summary's", Math.abs(shownValue - likelihood) <= Math.abs(likelihood) * 1e-14,
        `${shown} against ${likelihood}`);
  check("  and says how many were used", shown.includes("of 4 measurements"), shown);
  const drawn = await page.evaluate(() => {
    const chart = document.getElementById("temperature").chart;
    const labels = chart.series.map((series) => series.label);
    const points = chart.data[labels.indexOf("measurements (K)")] ?? [];
    return { labels, points: points.map((v, i) => (v == null ? null : [i, v])).filter(Boolean), bands: chart.bands.length };
  });
  check("  the measurements are points on the temperature chart, at their hours",
        JSON.stringify(drawn.points) === JSON.stringify([[3, 301.5], [10, 299], [30, 303.25], [77, 298.5]]),
        JSON.stringify(drawn.points));
  check("  with a band of two standard deviations", drawn.bands === 1 && drawn.labels.includes("+2σ (K)"),
        JSON.stringify(drawn.labels));
  const address = new URLSearchParams(await page.evaluate(() => location.search));
  check("  a short record travels in the address", address.get("measurements") === "3:301.5,10:299,30:303.25,77:298.5",
        String(address.get("measurements")));
  // The address alone, in a new page: the same run.
  const again = await (await browser.newContext({ viewport: { width: 1280, height: 900 } })).newPage();
  await again.goto(`${base}?${address.toString()}`);
  await again.waitForFunction(() => /^[0-9a-f]{64}$/.test(document.getElementById("hash").textContent), null,
                              { timeout: 120000 });
  check("  and the address's record gives the same table", (await again.textContent("#hash")) === sha256(native.bytes));
  // A bad record: its line and reason; the charts stay as they were.
  const before = await chartSum(page);
  await page.setInputFiles("#measurements-file", { name: "bad.csv", mimeType: "text/csv",
                                                    buffer: Buffer.from("0;290\n4;291\n4;292\n") });
  await page.waitForFunction(() => document.getElementById("measurements-status").className === "refused", null,
                             { timeout: 120000 });
  check("a bad record shows its line and reason", (await page.textContent("#measurements-status")) ===
        'bad.csv:3: the hour "4": given twice', await page.textContent("#measurements-status"));
  check("  and draws nothing new", (await chartSum(page)) === before);
  // None: the classic run again.
  await page.click("#measurements-clear");
  await settled(page);
  await page.waitForFunction(() => document.getElementById("likelihood").textContent.startsWith("–"), null,
                             { timeout: 120000 });
  check("no measurements: the classic run's chart, without points",
        !(await page.evaluate(() => document.getElementById("temperature").chart.series.some((s) => s.label === "measurements (K)"))));
  check("no error on the page", errors.length === 0, errors.join("; "));
  await page.screenshot({ path: `${screenshotPrefix}-measurements.png` });
}

async function explorer(browser, port) {
  console.log("-- the explorer");
  const page = await (await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 900 } })).newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  // The page's workers counted: made and not yet terminated.
  await page.addInitScript(() => {
    const Native = window.Worker;
    window.workersAlive = 0;
    window.Worker = class extends Native {
      constructor(...given) {
        super(...given);
        this.counted = true;
        window.workersAlive++;
      }
      terminate() {
        if (this.counted) window.workersAlive--;
        this.counted = false;
        super.terminate();
      }
    };
  });
  const base = `http://127.0.0.1:${port}/`;

  // A link is the run.
  await page.goto(`${base}?latitude=0&hours=8766`);
  await settled(page);
  const native = modelRun(["--latitude", "0", "--hours", "8766"]);
  const nativeHash = sha256(native.bytes);
  check("a link with ?latitude=0&hours=8766 runs it: the native sunheat-model's SHA-256",
        (await page.textContent("#hash")) === nativeHash, `${await page.textContent("#hash")} against ${nativeHash}`);
  check("  its fields show the link's values",
        (await page.inputValue("#p-latitude")) === "0" && (await page.inputValue("#p-hours")) === "8766");
  check("  its command line", (await page.textContent("#command-line")) === "sunheat-model --latitude 0 --hours 8766",
        await page.textContent("#command-line"));
  const exactness = await page.textContent("#exactness");
  check("  the page says it is not the exact run, and which parameters differ",
        exactness.startsWith("Not the exact run") && exactness.includes("latitude 0") && exactness.includes("hours 8766"),
        exactness);
  check("  and shows no published hash or verdict",
        (await page.textContent("#expected-hash")) === "–" && (await page.textContent("#verdict")) === "");
  const download = await sha256OfDownload(page);
  check("  its download is the native table, byte for byte",
        download.hash === nativeHash && download.name === "sunheat-model.csv", `${download.name} ${download.hash}`);
  // A name twice takes its last value, as the command line does; a name
  // that is no parameter is said.
  await page.goto(`${base}?lat=40&latitude=10&hours=8766&latitude=0`);
  await settled(page);
  check("?lat=40&latitude=10&hours=8766&latitude=0: the last latitude taken, the same run",
        (await page.inputValue("#p-latitude")) === "0" && (await page.textContent("#hash")) === nativeHash,
        await page.inputValue("#p-latitude"));
  check("  and lat said to be no parameter, ignored",
        (await page.textContent("#address-note")).startsWith("Not parameters of the model, so ignored: lat "),
        await page.textContent("#address-note"));
  await page.fill("#p-hours", "8760");
  await settled(page);
  check("  the note goes once the values change", (await page.textContent("#address-note")) === "",
        await page.textContent("#address-note"));

  // Failures as failures: a run whose arithmetic fails says where, in the
  // program's own words, and draws no "Done."; a run too short to chart
  // says so.
  await page.goto(`${base}?initial-temperature=1e300&hours=10`);
  await settled(page);
  const ended = await page.textContent("#status");
  check("?initial-temperature=1e300: the status names the hour and the report's words, not Done.",
        ended.startsWith("Ended at hour 1, exit status 1: Floating point overflow (EOverflow).") &&
        !ended.includes("00000000") && !ended.includes("Done."), ended);
  check("  in the colour of a failure", (await page.getAttribute("#status", "class")) === "ended");

  // A run that overflows at hour 43: its charts hold the 43 rows made and
  // no more, and every value axis has labels that read as numbers and
  // fit (its values reach about 1e157).
  await page.goto(`${base}?transition=1.7`);
  await settled(page);
  const overflowed = await page.evaluate(() => ["temperature", "first-days", "declination"].map((id) => {
    const chart = document.getElementById(id).chart;
    return { id, rows: chart.data[1].filter((v) => v != null).length,
             labels: chart.axes.slice(1).map((axis) => axis._values ?? []) };
  }));
  check("?transition=1.7: it ends at hour 43", (await page.textContent("#status")).startsWith("Ended at hour 43,"),
        await page.textContent("#status"));
  check("  each chart holds the 43 rows made", overflowed.every((c) => c.rows === 43), JSON.stringify(overflowed));
  check("  every value axis has labels, each a number of at most 12 characters",
        overflowed.every((c) => c.labels.every((labels) => labels.length >= 2 &&
          labels.every((label) => label.length <= 12 && Number.isFinite(Number(label))))),
        JSON.stringify(overflowed.map((c) => c.labels)));
  // One name for each quantity: the legend's as the axis's.
  const legends = await page.evaluate(() =>
    Array.from(document.querySelectorAll(".u-legend .u-label"), (cell) => cell.textContent));
  check("  the legends name the quantities as the axes do",
        legends.includes("temperature (K)") && legends.includes("net radiation (W/m²)") &&
        legends.includes("declination (degrees)") && !legends.some((l) => /Teplota|zareni|dec sun/.test(l)),
        JSON.stringify(legends));
  await page.goto(`${base}?hours=1`);
  await settled(page);
  check("?hours=1: too short to chart, and said so",
        (await page.textContent("#status")) === "Done. One row: too short to chart." &&
        (await page.evaluate(() => document.getElementById("temperature").childElementCount)) === 0,
        await page.textContent("#status"));
  check("  and the charts' gestures are not offered", !(await page.isVisible("#gestures")));

  // More hours than the page holds (their table's text past 2 GiB, and
  // 536,870,913, whose values' size once wrapped in the module's 32-bit
  // allocator): refused in words under the field, naming the most it
  // holds, 14,810,231 ((2^31 - 56) / 145, worked out here), and nothing
  // run.
  for (const hours of ["14810232", "536870913"]) {
    await page.goto(`${base}?hours=${hours}`);
    await settled(page);
    const shown = await page.textContent("#p-hours-error");
    const most = Math.floor((2 ** 31 - 56) / 145).toLocaleString("en");
    check(`?hours=${hours}: refused under the field, the most the page holds named`,
          shown === `the page: --hours ${hours}: more than the page holds; accepted here: 1 to ${most} ` +
                    "(their table's text fills 2 GiB; sunheat-model runs any number)", shown);
    check("  and nothing run", (await page.textContent("#status")) === "Not run: a value is refused (see the field).",
          await page.textContent("#status"));
  }

  // Axes that read true: at latitude 66.5 the first days' temperature
  // ticks are a quarter of a kelvin apart; their labels say so.
  await page.goto(`${base}?latitude=66.5`);
  await settled(page);
  const ticks = await page.evaluate(() => document.getElementById("first-days").chart.axes
    .map((axis) => axis._values ?? []));
  const labelsDistinct = ticks.every((labels) => new Set(labels).size === labels.length);
  const temperatureLabels = ticks[1];
  const spacing = Math.abs(Number(temperatureLabels[1]) - Number(temperatureLabels[0]));
  const decimals = (temperatureLabels[0].split(".")[1] ?? "").length;
  check("?latitude=66.5: every axis's tick labels distinct", labelsDistinct && temperatureLabels.length >= 3,
        JSON.stringify(ticks));
  check("  the temperature's as precise as their spacing",
        spacing > 0 && Math.abs(spacing * 10 ** decimals - Math.round(spacing * 10 ** decimals)) < 1e-6,
        JSON.stringify(temperatureLabels));
  await page.goto(`${base}?latitude=0&hours=8766`);
  await settled(page);

  // Compare a file: against the table of the same parameters.
  await page.setInputFiles("#compare-file", { name: "latitude0.csv", mimeType: "text/csv", buffer: native.bytes });
  await page.waitForFunction(() => !document.getElementById("compare-status").textContent.startsWith("Comparing"),
                             null, { timeout: 60000 });
  check("  Compare a file compares with the table of the panel's parameters",
        (await page.textContent("#compare-status")) === "latitude0.csv: the table of these parameters (exit status 0)",
        await page.textContent("#compare-status"));

  // The exact run's button.
  await page.click("#restore");
  await settled(page);
  check("the exact run's button gives the exact table's SHA-256 and verdict",
        (await page.textContent("#hash")) === expected && (await page.textContent("#verdict")) === "the same");
  check("  and an address without parameters", await page.evaluate(() => location.search === ""));
  check("  and says it is the exact table's run", (await page.textContent("#exactness")).startsWith("The exact run's parameters"));

  // The verdict and the download's name are the run's that is drawn, not
  // those of fields that moved on while it ran (set here without an input
  // event, so no run of their own starts).
  await page.click("#restore");
  await page.evaluate(() => { document.getElementById("p-hours").value = "100"; });
  await settled(page);
  const drawnDownload = await sha256OfDownload(page);
  check("a run drawn after a field moved on: its own verdict and download's name",
        (await page.textContent("#verdict")) === "the same" && drawnDownload.name === "sunheat.csv" &&
        drawnDownload.hash === expected, `${await page.textContent("#verdict")} ${drawnDownload.name}`);
  await page.evaluate(() => { document.getElementById("p-hours").value = "26300"; });

  // The slider, by keyboard and by a pointer.
  const historyLength = await page.evaluate(() => history.length);
  let before = await chartSum(page);
  await page.focus("#latitude-slider");
  await page.keyboard.press("ArrowLeft");
  await settled(page);
  let address = await page.evaluate(() => location.search);
  check("the slider by keyboard: the address follows", address === "?latitude=50.9", address);
  check("  and the charts change", (await chartSum(page)) !== before);
  before = await chartSum(page);
  const slider = await page.locator("#latitude-slider").boundingBox();
  await page.mouse.move(slider.x + slider.width * 0.75, slider.y + slider.height / 2);
  await page.mouse.down();
  for (let step = 1; step <= 10; step++) {
    await page.mouse.move(slider.x + slider.width * (0.75 - step * 0.02), slider.y + slider.height / 2);
  }
  await page.mouse.up();
  await settled(page);
  address = await page.evaluate(() => location.search);
  const dragged = Number(new URLSearchParams(address).get("latitude"));
  check("the slider dragged by a pointer: the address follows", Math.abs(dragged - 9) < 2, address);
  check("  and the charts change", (await chartSum(page)) !== before);
  // The charts take a new run's values in place: each keeps its own span
  // of time (the first days' chart its three days) and ranges its values
  // over what it shows.
  const spans = await page.evaluate(() => ["temperature", "first-days", "declination"].map((id) => {
    const chart = document.getElementById(id).chart;
    return { min: chart.scales.x.min, max: chart.scales.x.max, rows: chart.data[0].length,
             connected: document.getElementById(id).contains(chart.root) };
  }));
  check("  and keep their time spans: the run, its first three days, the run",
        spans.every((span) => span.connected && span.min === 0 && span.rows === 26300) &&
        spans[1].max === 3 && spans[0].max > 1000 && spans[2].max === spans[0].max, JSON.stringify(spans));
  check("  no history entry for each step", (await page.evaluate(() => history.length)) === historyLength);

  // A burst of changes: the charts of the last value.
  await page.evaluate(() => {
    const slider = document.getElementById("latitude-slider");
    for (const value of [10, -20, 30, -40, 50, -60, 70, 66.5]) {
      slider.value = String(value);
      slider.dispatchEvent(new Event("input"));
    }
  });
  await settled(page);
  const native665 = modelRun(["--latitude", "66.5"]).bytes;
  const last = sha256(native665);
  check("a burst of changes ends with the last value's run drawn: the native table's SHA-256 at latitude 66.5",
        (await page.textContent("#hash")) === last && (await page.evaluate(() => location.search)) === "?latitude=66.5",
        await page.textContent("#hash"));
  await page.setInputFiles("#compare-file", { name: "native66.5.csv", mimeType: "text/csv", buffer: native665 });
  await page.waitForFunction(() => !document.getElementById("compare-status").textContent.startsWith("Comparing"),
                             null, { timeout: 60000 });
  check("  Compare a file calls the native table of latitude 66.5 the same",
        (await page.textContent("#compare-status")) === "native66.5.csv: the table of these parameters (exit status 0)",
        await page.textContent("#compare-status"));

  // A value refused: the command's own line, inline, and no run.
  const hashBefore = await page.textContent("#hash");
  for (const [name, value] of [["hours", "abc"], ["latitude", "95"], ["process-noise", "-1"]]) {
    // A field under "more settings" is typed into once they are open; its
    // refusal opens them too.
    if (!(await page.isVisible(`#p-${name}`))) await page.click("details summary");
    await page.fill(`#p-${name}`, value);
    await page.waitForFunction((id) => document.getElementById(id).textContent !== "", `p-${name}-error`,
                               { timeout: 20000 }).catch(() => {});
    const shown = await page.textContent(`#p-${name}-error`);
    const own = modelRun([`--${name}`, value]).errors.trim();
    check(`${name} ${value}: the field shows the command's own line`, shown === own, `${shown} against ${own}`);
    check(`  and nothing runs`, (await page.textContent("#hash")) === hashBefore &&
          (await page.textContent("#status")).startsWith("Not run"), await page.textContent("#status"));
    check(`  the field is marked invalid, and shown`, (await page.getAttribute(`#p-${name}`, "aria-invalid")) === "true" &&
          (await page.isVisible(`#p-${name}-error`)));
    await page.fill(`#p-${name}`, name === "latitude" ? "66.5" : name === "hours" ? "26300" : "0.5");
    await settled(page);
  }
  check("  corrected, the run is back", (await page.textContent("#hash")) === last);

  // Two runs overlaid: latitude 0 kept, 51 over it.
  await page.fill("#p-latitude", "0");
  await settled(page);
  await page.click("#keep");
  await page.fill("#p-latitude", "51");
  await settled(page);
  const series = await page.evaluate(() => {
    const chart = document.getElementById("temperature").chart;
    return { count: chart.series.length, drawn: chart.data.slice(1, 3).map((d) => d.filter((v) => v != null).length) };
  });
  check("a kept reference: this run and the reference both drawn",
        series.count === 4 && series.drawn[0] === 26300 && series.drawn[1] === 26300, JSON.stringify(series));
  await page.locator("#temperature").scrollIntoViewIfNeeded();
  const over = await page.locator("#temperature .u-over").boundingBox();
  await page.mouse.move(over.x + over.width / 3, over.y + over.height / 2);
  const values = await page.evaluate(() =>
    Array.from(document.querySelectorAll("#temperature .u-legend .u-value"), (cell) => Number(cell.textContent)));
  check("  the readout shows both values and their difference",
        values.length === 4 && values.every(Number.isFinite) && Math.abs(values[1] - values[2] - values[3]) < 0.0015,
        JSON.stringify(values));
  await page.screenshot({ path: `${screenshotPrefix}-explorer.png`, fullPage: true });
  console.log(`screenshot: ${screenshotPrefix}-explorer.png`);
  await page.click("#drop-reference");

  // A hostile link: markup in a value is a refused value, shown as text.
  let dialogs = 0;
  page.on("dialog", async (dialog) => { dialogs++; await dialog.dismiss(); });
  await page.goto(`${base}?latitude=${encodeURIComponent("<img src=x onerror=alert(1)>")}`);
  // (The field is made once the page has the command's list.)
  await page.waitForFunction(() => (document.getElementById("p-latitude-error")?.textContent ?? "") !== "", null,
                             { timeout: 20000 }).catch(() => {});
  check("a link with markup in a value: refused in words, nothing made of it",
        (await page.textContent("#p-latitude-error")).includes('--latitude "<img src=x onerror=alert(1)>": not a decimal number') &&
        (await page.evaluate(() => document.querySelectorAll("img").length)) === 0 && dialogs === 0,
        await page.textContent("#p-latitude-error"));
  await page.click("#restore");
  await settled(page);

  // A sweep: 37 latitudes of 8,766 hours on the machine's cores, from the
  // address; its table the README's parallel study's lines for the same
  // runs; a point opens its run.
  await page.goto(`${base}?hours=8766&sweep=latitude,-90,90,5`);
  await page.waitForFunction(() => /^37 runs in /.test(document.getElementById("sweep-status").textContent) ||
                                   document.getElementById("sweep-status").textContent.startsWith("Stopped"),
                             null, { timeout: 120000 });
  const sweepStatus = await page.textContent("#sweep-status");
  const sweepSeconds = Number(await page.getAttribute("#sweep-status", "data-seconds"));
  console.log(`a sweep of 37 latitudes, 8,766 hours each: ${sweepStatus}`);
  check("?sweep=latitude,-90,90,5: 37 runs, in seconds", sweepStatus.startsWith("37 runs in ") && sweepSeconds < 10,
        sweepStatus);
  // The same sweep again from its button, the page's own run long done
  // and the sweep's workers ready: the sweep's own time.
  await page.waitForTimeout(500);
  await page.click("#sweep-start");
  await page.waitForFunction(() => /^37 runs in /.test(document.getElementById("sweep-status").textContent) ||
                                   document.getElementById("sweep-status").textContent.startsWith("Stopped"),
                             null, { timeout: 120000 });
  const againStatus = await page.textContent("#sweep-status");
  console.log(`the same sweep on the ready page: ${againStatus}`);
  check("  again from its button on the ready page: 37 runs", againStatus.startsWith("37 runs in "), againStatus);
  const sweepDownload = page.waitForEvent("download");
  await page.click("#sweep-download");
  const sweepFile = await sweepDownload;
  const sweepBytes = readFileSync(await sweepFile.path());
  const studyLines = [];
  for (let latitude = -90; latitude <= 90; latitude += 5) {
    const [head, line] = modelRun(["--summary", "--hours", "8766", "--latitude", String(latitude)]).bytes
      .toString("latin1").split("\r\n");
    if (studyLines.length === 0) studyLines.push(head);
    studyLines.push(line);
  }
  const study = Buffer.from(studyLines.map((line) => `${line}\r\n`).join(""), "latin1");
  check("  its download is the parallel study's table for the same runs, byte for byte",
        sweepFile.suggestedFilename() === "sweep-latitude.csv" && Buffer.compare(sweepBytes, study) === 0,
        `${sweepFile.suggestedFilename()}, ${sweepBytes.length} bytes against ${study.length}`);
  check("  the address carries the sweep", (await page.evaluate(() => location.search)).includes("sweep=latitude%2C-90%2C90%2C5"),
        await page.evaluate(() => location.search));
  // The axes' units are the library's: the swept parameter's, the
  // temperatures' and the radiation's.
  const axisLabels = await page.evaluate(() => document.getElementById("sweep-chart").chart.axes.map((a) => a.label));
  check("  its axes carry the library's units", JSON.stringify(axisLabels) ===
        JSON.stringify(["latitude (degrees)", "temperature (K)", "net radiation (W/m²)"]), JSON.stringify(axisLabels));
  const point = await page.evaluate(() => {
    const chart = document.getElementById("sweep-chart").chart;
    const box = chart.over.getBoundingClientRect();
    const index = 25;  // latitude 35
    return { x: box.left + chart.valToPos(chart.data[0][index], "x"), y: box.top + chart.valToPos(chart.data[2][index], "K"),
             value: chart.data[0][index] };
  });
  await page.mouse.move(point.x, point.y);
  await page.mouse.click(point.x, point.y);
  await settled(page);
  check("  a point opens its run: the latitude's field and the address",
        (await page.inputValue("#p-latitude")) === String(point.value) &&
        (await page.evaluate(() => location.search)).includes(`latitude=${point.value}`),
        `${await page.inputValue("#p-latitude")} ${await page.evaluate(() => location.search)}`);
  await page.goto(`${base}`);
  await page.click("#restore");
  await settled(page);

  // Sweep values written with an exponent are the decimals they mean: 5e-8
  // to 6e-8 by 1e-9 is eleven runs of sigma 0.000000050 ... 0.000000060,
  // the decimals a user would type (each run's summary line the
  // program's for that text); bounds of 120 decimals sweep too.
  const sweepTable = async (address, count) => {
    await page.goto(`${base}?hours=200&${address}`);
    await page.waitForFunction((n) => {
      const status = document.getElementById("sweep-status").textContent;
      return status.startsWith(`${n} runs in `) || status.startsWith("Stopped") || status.startsWith("Not run");
    }, count, { timeout: 120000 });
    const status = await page.textContent("#sweep-status");
    if (!status.startsWith(`${count} runs in `)) return { status, bytes: Buffer.alloc(0) };
    const download = page.waitForEvent("download");
    await page.click("#sweep-download");
    return { status, bytes: readFileSync(await (await download).path()) };
  };
  const studyOf = (name, texts) => {
    const out = [];
    for (const text of texts) {
      const [head, line] = modelRun(["--summary", "--hours", "200", `--${name}`, text]).bytes.toString("latin1")
        .split("\r\n");
      if (out.length === 0) out.push(head);
      out.push(line);
    }
    return Buffer.from(out.map((line) => `${line}\r\n`).join(""), "latin1");
  };
  const sigmas = Array.from({ length: 11 }, (_, k) => `0.0000000${50 + k}`);
  const bySigma = await sweepTable("sweep=stefan-boltzmann,5e-8,6e-8,1e-9", 11);
  check("sweep=stefan-boltzmann,5e-8,6e-8,1e-9: eleven runs of the sigmas meant, each the program's",
        Buffer.compare(bySigma.bytes, studyOf("stefan-boltzmann", sigmas)) === 0,
        `${bySigma.status} ${bySigma.bytes.toString("latin1").split("\r\n")[1]} against ` +
        `${studyOf("stefan-boltzmann", sigmas).toString("latin1").split("\r\n")[1]}`);
  // Long tick labels (0.000000050 ...) do not run into each other: each
  // tick's neighbour is further than the two labels' half widths, at
  // 7 px a character (the axis font's is below that).
  const crowded = async () => page.evaluate(() => {
    const chart = document.getElementById("sweep-chart").chart;
    const axis = chart.axes[0];
    const at = axis._splits.map((v) => chart.valToPos(v, "x"));
    const widths = axis._values.map((label) => 7 * String(label).length);
    return at.slice(1).filter((x, i) => x - at[i] < (widths[i] + widths[i + 1]) / 2)
      .map((_, i) => `${axis._values[i]} ${axis._values[i + 1]}`);
  });
  const crowdedSigma = await crowded();
  check("  its axis's labels stand apart", crowdedSigma.length === 0, crowdedSigma.join(", "));
  const byFactor = await sweepTable("sweep=heat-factor,0.0005,0.002,0.0001", 16);
  const crowdedFactor = await crowded();
  check("sweep=heat-factor,0.0005,0.002,0.0001: its axis's labels stand apart",
        byFactor.status.startsWith("16 runs in ") && crowdedFactor.length === 0,
        `${byFactor.status} ${crowdedFactor.join(", ")}`);
  const tiny = (digit) => `0.${"0".repeat(119)}${digit}`;
  const byTiny = await sweepTable(`sweep=initial-variance,${tiny(1)},${tiny(3)},${tiny(1)}`, 3);
  check("  bounds of 120 decimals: three runs, each the program's",
        Buffer.compare(byTiny.bytes, studyOf("initial-variance", [tiny(1), tiny(2), tiny(3)])) === 0, byTiny.status);

  // Runs that finish out of order (the longest first in the sweep's
  // order): its table is still in the sweep's order.
  const byHours = await sweepTable("sweep=hours,40000,1000,13000", 4);
  check("sweep=hours,40000,1000,13000: the table in the sweep's order, whatever order the runs end in",
        Buffer.compare(byHours.bytes, studyOf("hours", ["40000", "27000", "14000", "1000"])) === 0, byHours.status);

  // A sweep superseded by another stops its workers at once, mid-run: once
  // the second (short) one is done, no worker of either is left beyond the
  // pool, which is as large as before (on a machine of any number of cores).
  await page.goto(`${base}?hours=100`);
  await settled(page);
  const aliveBefore = await page.evaluate(() => window.workersAlive);
  const startSweepOf = async (name, from, to, step) => {
    await page.selectOption("#sweep-parameter", name);
    await page.fill("#sweep-from", from);
    await page.fill("#sweep-to", to);
    await page.fill("#sweep-step", step);
    await page.click("#sweep-start");
  };
  await startSweepOf("hours", "5000000", "5000001", "1");
  await page.waitForTimeout(500);
  await startSweepOf("latitude", "0", "10", "5");
  await page.waitForFunction(() => /^3 runs in /.test(document.getElementById("sweep-status").textContent), null,
                             { timeout: 60000 });
  const aliveAfter = await page.evaluate(() => window.workersAlive);
  check("a superseded sweep's workers are stopped: none left once the next is done",
        aliveAfter === aliveBefore, `${aliveAfter} workers alive, ${aliveBefore} before the sweeps`);

  // A value holding a NUL character is refused, not run as the text
  // before it.
  await page.goto(`${base}?latitude=4%000&hours=100`);
  await settled(page);
  const nul = await page.textContent("#p-latitude-error");
  check("?latitude=4%000: refused under the field as a text with a NUL character, nothing run",
        nul.includes("a text with a NUL character") &&
        (await page.textContent("#status")) === "Not run: a value is refused (see the field).", nul);
  await page.goto(`${base}`);
  await page.click("#restore");
  await settled(page);

  // From a change to the redrawn charts, the median of several.
  for (const hours of ["26300", "8766"]) {
    await page.fill("#p-hours", hours);
    await settled(page);
    const times = [];
    for (const latitude of [10, 20, 30, 40, 50, 60, 70]) {
      times.push(await page.evaluate(async (value) => {
        const slider = document.getElementById("latitude-slider");
        const start = performance.now();
        slider.value = String(value);
        slider.dispatchEvent(new Event("input"));
        const status = document.getElementById("status");
        await new Promise((resolve) => {
          // Drawn: the charts show this run's values (the table's text,
          // its SHA-256 and the status's "Done." follow off the drawing path).
          const poll = () => (slider.value === String(value) && location.search.includes(`latitude=${value}`) &&
                              status.dataset.charted === location.search
            ? resolve() : requestAnimationFrame(poll));
          requestAnimationFrame(poll);
        });
        return performance.now() - start;
      }, latitude));
      await settled(page);
    }
    times.sort((a, b) => a - b);
    console.log(`from a change of the latitude to the redrawn charts, ${hours} hours: median ${times[3].toFixed(0)} ms ` +
                `(${times.map((t) => t.toFixed(0)).join(", ")})`);
  }
  check("no error in the explorer", errors.length === 0, errors.join("; "));
  await page.context().close();
}

const { server, port } = await serve();
// As root, with no sandbox; no background networking, which this machine's
// closed network would refuse.
const browser = await launcher.launch({
  executablePath: chromium,
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});
try {
  await atSize(browser, port, "desktop", { viewport: { width: 1280, height: 900 }, deviceScaleFactor: 1 });
  await atSize(browser, port, "phone",
               { viewport: { width: 400, height: 900 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await explorer(browser, port);
  await measurementsOnThePage(browser, port);

  // Opened from a file, as a browser opens it by default (its module is
  // refused): the page says how to serve it, and Run, Compare and the
  // sweep wait.
  const page = await browser.newPage();
  await page.goto(`file://${join(pageDir, "index.html")}`);
  check("opened from a file, the page says to serve it", await page.isVisible("#served-from-file"));
  check("and Run is disabled", await page.isDisabled("#run"));
  check("and the compare control is disabled", await page.isDisabled("#compare-file"));
  check("and the sweep's button is disabled", await page.isDisabled("#sweep-start"));
  check("and the status says why", (await page.textContent("#status")) === "Needs to be served over HTTP (see above).");
  await page.close();
} finally {
  await browser.close();
  server.kill();
}
console.log(`${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
