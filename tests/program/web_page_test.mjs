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
//   node web_page_test.mjs PAGE_DIR NODE_MODULES CHROMIUM PYTHON3 SCREENSHOT_PREFIX PINNED_SHA256_FILE
import { spawn } from "node:child_process";
import { createHash } from "node:crypto";
import { readFileSync, readdirSync } from "node:fs";
import { createRequire } from "node:module";
import { join, relative } from "node:path";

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
  "app.js", "charts.js", "index.html", "style.css", "sunheat-compare.wasm", "sunheat.wasm", "table.sha256",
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
  let width = await noHorizontalScroll(page);
  check("no horizontal scrolling before Run", width.scroll <= width.inner, JSON.stringify(width));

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

  // Opened from a file, as a browser opens it by default (its module is
  // refused): the page says how to serve it, and Run and Compare wait.
  const page = await browser.newPage();
  await page.goto(`file://${join(pageDir, "index.html")}`);
  check("opened from a file, the page says to serve it", await page.isVisible("#served-from-file"));
  check("and Run is disabled", await page.isDisabled("#run"));
  check("and the compare control is disabled", await page.isDisabled("#compare-file"));
  check("and the status says why", (await page.textContent("#status")) === "Needs to be served over HTTP (see above).");
  await page.close();
} finally {
  await browser.close();
  server.kill();
}
console.log(`${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
