// Plays the web build in Debian's Chromium (headless, WebGL 2 on SwiftShader) on a phone-sized
// viewport with touch: a seeded run with the autoplay through the page, read back from the
// page's trace; saved progress across a reload; a hidden tab pausing the game; touch as the
// finger; and a picture of the canvas. Usage: node page_test.mjs [SITE_FOLDER] [SCREENSHOT.png]
// [HEADLESS_TRACE]: with the trace of `vantrell --headless --autoplay --seed 4`, the page's run
// must end as the headless one does (the same rules, the same seed, the same fixed frames).
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, "../../build-web/site"));
const screenshotPath = process.argv[3] || "";
const headlessTrace = process.argv[4] || "";
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

let failures = 0;
function check(ok, what, detail = "") {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ": " + detail : ""}`);
  if (!ok) failures++;
}

// A static server of the built folder, as any web server would serve it.
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png" };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, "http://localhost");
  const file = path.join(site, path.normalize(decodeURIComponent(url.pathname === "/" ? "/index.html" : url.pathname)));
  if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio"];
// Chromium's sandbox cannot start as root (CI containers); as any other user it stays on.
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });

function events(text) {
  return text.split("\n").filter((l) => l.trim() !== "").map((l) => JSON.parse(l));
}
async function traceOf(page) { return events(await page.evaluate(() => window.vantrell.trace())); }
async function statusOf(page) { return page.evaluate(() => window.vantrell.status()); }
async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const trace = await traceOf(page);
    const found = test(trace);
    if (found) return found;
    if (Date.now() > until) {
      check(false, what, `not within ${seconds} s (${trace.length} trace lines, status ${JSON.stringify(await statusOf(page))})`);
      return null;
    }
    await new Promise((r) => setTimeout(r, 250));
  }
}
async function open(page, query) {
  await page.goto(base + query, { waitUntil: "load" });
  await page.waitForFunction(() => window.vantrell && (window.vantrell.ready() || window.vantrell.failed), { timeout: 60000 });
  const failed = await page.evaluate(() => window.vantrell.failed);
  check(!failed, `the game starts (${query})`, failed);
}
// The colours of the canvas's picture, sampled: how many, and the share of the commonest.
async function pictureOf(page) {
  return page.evaluate(() => {
    const gl = document.getElementById("canvas");
    const c = document.createElement("canvas");
    c.width = gl.width;
    c.height = gl.height;
    const g = c.getContext("2d");
    g.drawImage(gl, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < data.length; i += 4 * 7) {
      const key = (data[i] >> 3) << 10 | (data[i + 1] >> 3) << 5 | (data[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const samples = data.length / 28;
    return { width: c.width, height: c.height, colours: counts.size, top: Math.max(...counts.values()) / samples };
  });
}

const page = await browser.newPage();
await page.setViewport(phone);
const pageErrors = [];
page.on("pageerror", (e) => pageErrors.push(String(e)));

try {
  // 1. A seeded run with the autoplay, fast-forwarded (60 fixed frames a paint).
  await open(page, "?seed=4&autoplay=1&trace=1&speed=60");
  const started = await waitFor(page, "the run starts", (t) => t.find((e) => e.ev === "state" && e.value === 1), 60);
  check(!!started, "the run started", started ? `at ${started.t} s` : "");
  const scored = await waitFor(page, "the run scores", (t) => t.find((e) => e.ev === "score" && e.value >= 20), 60);
  check(!!scored, "the distance grows", scored ? `${scored.value} m at ${scored.t} s` : "");
  const death = await waitFor(page, "the run ends", (t) => t.find((e) => e.ev === "death"), 240);
  check(!!death && death.distance > 0, "the run died", death ? `by ${death.cause} at ${death.distance} m` : "");
  if (headlessTrace) {
    const expected = events(fs.readFileSync(headlessTrace, "utf8")).find((e) => e.ev === "death");
    check(!!expected && !!death && expected.distance === death.distance && expected.cause === death.cause &&
          expected.frame === death.frame, "the page's run ends as the headless one does",
          expected ? `headless: ${expected.cause} at ${expected.distance} m, frame ${expected.frame}` : "no death headless");
  }
  const over = await waitFor(page, "the game-over panel opens",
                             (t) => t.find((e) => e.ev === "panel" && e.name === "OverPanel" && e.open), 60);
  check(!!over, "the game-over panel showed", over ? `at ${over.t} s` : "");
  const trace = await traceOf(page);
  const best = trace.filter((e) => e.ev === "store" && e.key === "GameMainData").pop();
  check(!!best && best.value.startsWith(`${death ? death.distance : "?"}/`), "the best distance is saved",
        best ? best.value : "no write");

  // The picture on the canvas is a real one: many colours, none covering nearly all of it.
  const picture = await pictureOf(page);
  check(picture.width === phone.width * phone.deviceScaleFactor && picture.height === phone.height * phone.deviceScaleFactor,
        "the canvas fills the phone's screen at its pixel ratio", `${picture.width}x${picture.height}`);
  check(picture.colours > 50 && picture.top < 0.9, "the canvas shows a real picture",
        `${picture.colours} colours, the commonest on ${(picture.top * 100).toFixed(0)}%`);
  if (screenshotPath) await page.screenshot({ path: screenshotPath });

  // 2. Saved progress survives a reload; the game then plays in real time, without the autoplay.
  const stored = await page.evaluate(() => JSON.parse(window.localStorage.getItem("vantrell.prefs")));
  await open(page, "?trace=1");
  const again = await page.evaluate(() => JSON.parse(window.localStorage.getItem("vantrell.prefs")));
  check(JSON.stringify(again) === JSON.stringify(stored) && again.GameMainData.s === best?.value,
        "saved progress survives the reload", again?.GameMainData?.s);
  const menu = await waitFor(page, "the main menu opens", (t) => t.find((e) => e.ev === "panel" && e.name === "MainPanel" && e.open), 30);
  const fresh = (await traceOf(page)).find((e) => e.ev === "store" && e.key === "GameMainData");
  check(!!menu && !fresh, "the reloaded game reads the progress instead of starting afresh", fresh ? fresh.value : "");
  // The browser holds the sound back until the player touches the page: a touch on the bar above
  // the picture hits nothing in the game, and starts it.
  check((await statusOf(page)).audio !== "running", "no sound before the first touch", (await statusOf(page)).audio);
  await page.touchscreen.tap(phone.width / 2, 8);
  const audio = await page.waitForFunction(() => window.vantrell.status().audio === "running", { timeout: 10000 })
    .then(() => true, () => false);
  check(audio, "the sound starts on the first touch", (await statusOf(page)).audio);

  // 3. A hidden tab runs no frames, and the game goes on without a jump when it is shown again.
  await new Promise((r) => setTimeout(r, 500));
  const other = await browser.newPage();
  await other.bringToFront();
  const hidden = await page.waitForFunction(() => document.visibilityState === "hidden", { timeout: 5000 }).then(() => true, () => false);
  if (!hidden) {
    // Where bringing another tab forward does not hide this one, the page is told as a browser would.
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
  }
  await new Promise((r) => setTimeout(r, 300));
  const before = await statusOf(page);
  await new Promise((r) => setTimeout(r, 2000));
  const during = await statusOf(page);
  check(during.audio === "suspended", "a hidden tab's sound is suspended", during.audio);
  check(before.paused && during.frames === before.frames && during.time === before.time,
        "a hidden tab pauses the game", `frames ${before.frames} -> ${during.frames}, paused ${during.paused}` +
        (hidden ? ", hidden by another tab" : ", hidden by the page's visibility event"));
  if (!hidden) {
    await page.evaluate(() => {
      delete document.visibilityState;
      delete document.hidden;
      document.dispatchEvent(new Event("visibilitychange"));
    });
  }
  await page.bringToFront();
  await other.close();
  await page.waitForFunction((f) => window.vantrell.status().frames > f + 5, { timeout: 10000 }, during.frames)
    .catch(() => {});
  const back = await statusOf(page);
  const jump = back.time - during.time;
  check(back.audio === "running", "the sound comes back with the tab", back.audio);
  check(!back.paused && back.frames > during.frames && jump < 1.0, "the game goes on without a time jump",
        `${(back.frames - during.frames)} frames, ${jump.toFixed(3)} s of game time after 2 s hidden`);
  const lines = await traceOf(page);
  check(lines.some((e) => e.ev === "log" && e.text.includes("the tab is hidden")) &&
        lines.some((e) => e.ev === "log" && e.text.includes("shown again")), "the pause and the return are in the trace");

  // 4. The browser takes the WebGL context away and gives it back: the picture is drawn again.
  await page.evaluate(() => {
    const lose = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
    lose.loseContext();
    setTimeout(() => lose.restoreContext(), 500);
  });
  const restored = await waitFor(page, "the WebGL context comes back",
                                 (t) => t.find((e) => e.ev === "log" && e.text.includes("WebGL context is back")), 15);
  const framesBack = (await statusOf(page)).frames;
  await page.waitForFunction((f) => window.vantrell.status().frames > f + 3, { timeout: 10000 }, framesBack).catch(() => {});
  const redrawn = await pictureOf(page);
  check(!!restored && redrawn.colours > 50 && redrawn.top < 0.9, "a lost WebGL context is rebuilt and drawn again",
        `${redrawn.colours} colours, the commonest on ${(redrawn.top * 100).toFixed(0)}%`);

  // 5. A finger on the start button starts a run.
  const start = await page.evaluate(() => window.vantrell.buttonPoint("MainPanel/GameStartBtn"));
  check(!!start, "the start button is on the screen", JSON.stringify(start));
  if (start) await page.touchscreen.tap(start.x, start.y);
  const run = await waitFor(page, "a tap on the start button starts a run", (t) => t.find((e) => e.ev === "state" && e.value === 1), 20);
  check(!!run, "touch is the finger", run ? `the run started at ${run.t} s` : "");
  check(pageErrors.length === 0, "no script errors on the page", pageErrors.join("; "));
} finally {
  await browser.close();
  server.close();
}
console.log(failures === 0 ? "web test: all passed" : `web test: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
