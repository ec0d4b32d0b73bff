// The page in a real browser: Debian's chromium, headless, driven by
// playwright-core, with the page served from the loopback by
// python3 -m http.server. It presses Run and checks that the page shows the
// expected SHA-256 as the table's, that the Download button's bytes are the
// pinned table, and that every chart has drawn; it keeps a screenshot.
//   node web_page_test.mjs PAGE_DIR NODE_MODULES CHROMIUM PYTHON3 SCREENSHOT.png PINNED_SHA256_FILE
import { spawn } from "node:child_process";
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";

const [pageDir, nodeModules, chromium, python, screenshotPath, pinnedFile] = process.argv.slice(2);
const { chromium: launcher } = createRequire(join(nodeModules, "noop.js"))("playwright-core");

let failures = 0;
function check(description, ok, detail = "") {
  console.log(`${ok ? "ok" : "FAILED"}: ${description}${ok || !detail ? "" : ` (${detail})`}`);
  if (!ok) failures++;
}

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
const { server, port } = await serve();
// As root, with no sandbox; no background networking, which this machine's
// closed network would refuse.
const browser = await launcher.launch({
  executablePath: chromium,
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});
try {
  const page = await browser.newPage({ acceptDownloads: true, viewport: { width: 1200, height: 1400 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(`http://127.0.0.1:${port}/index.html`);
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

  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
  check("the download is named sunheat.csv", download.suggestedFilename() === "sunheat.csv");
  const stream = await download.createReadStream();
  const hash = createHash("sha256");
  let bytes = 0;
  for await (const chunk of stream) {
    hash.update(chunk);
    bytes += chunk.length;
  }
  check("the download's bytes are the pinned table", hash.digest("hex") === expected, `${bytes} bytes`);

  // Each chart's plot area holds pixels of its lines' colours.
  for (const id of ["temperature", "first-days", "declination"]) {
    const coloured = await page.evaluate((canvasId) => {
      const canvas = document.getElementById(canvasId);
      const data = canvas.getContext("2d").getImageData(70, 30, canvas.width - 140, canvas.height - 92).data;
      let count = 0;
      for (let i = 0; i < data.length; i += 4) {
        const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
        if (Math.max(r, g, b) - Math.min(r, g, b) > 60) count++;  // saturated: a line, not grey
      }
      return count;
    }, id);
    check(`the chart ${id} has drawn its lines`, coloured > 2000, `${coloured} coloured pixels`);
  }
  // Zoom on the time axis: the wheel over the first chart narrows its axis.
  const box = await page.locator("#temperature").boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  for (let i = 0; i < 8; i++) await page.mouse.wheel(0, -100);
  const range = await page.evaluate(() => document.getElementById("temperature").chart.range);
  check("the wheel zooms the time axis", range[1] - range[0] < 400, JSON.stringify(range));
  await page.dblclick("#temperature");
  check("no error in the page", errors.length === 0, errors.join("; "));
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: screenshotPath, fullPage: true });
  console.log(`screenshot: ${screenshotPath}`);
} finally {
  await browser.close();
  server.kill();
}
console.log(`${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
