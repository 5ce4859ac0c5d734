// What the browser tests share: the page served on the loopback, one chromium
// (Debian's, headless, driven by playwright-core) per test file, and the
// readings of the picture that the tests compare. Beneath them, for the tests
// that run in every engine (tests/web/engines/), sessions of one engine
// through its own driver (tests/web/drivers/). Set by scripts/web-test.sh:
// PPIYAK_PAGE (the built page folder), PPIYAK_HUD_REFERENCE (a native headless
// frame 1 as PNG), PPIYAK_WEB_SCREENSHOT (where to keep a picture, optional),
// PPIYAK_ENGINE (the engine of tests/web/engines/, one of ENGINES).
"use strict";
const { after, before } = require("node:test");
const assert = require("node:assert/strict");
const { spawn } = require("node:child_process");
const { mkdtempSync, readFileSync, rmSync } = require("node:fs");
const { tmpdir } = require("node:os");
const { join } = require("node:path");
const { chromium } = require("playwright-core");
const { startXvfb } = require("./drivers/xvfb.js");

const PAGE_DIR = process.env.PPIYAK_PAGE;
const HUD_REFERENCE = process.env.PPIYAK_HUD_REFERENCE;
const SCREENSHOT = process.env.PPIYAK_WEB_SCREENSHOT;
const WIDTH = 640;
const HEIGHT = 480;
const HUD_LINE_ROWS = 25;       // a 24-pixel line and its outline one pixel below
const HUD_ROWS = 4 * 24 + 1;    // the four HUD lines
const MOB_TOP = 310;            // mobs walk at y 310 and below
const BANNER_FRAMES = 100;      // the stage banner is gone after these

let server;
let baseUrl;
let userDataDir;
let context;
const screens = [];  // contexts with screens of their own, each with its folder

// Debian's chromium, headless, in one of two modes a test file chooses
// (tests/web/drivers/chromium.js says what each costs): gpu, or the 2D canvas.
const { LAUNCH: CHROMIUM, GPU_ARGS, NO_GPU_ARGS } = require("./drivers/chromium.js");
let gpu = false;

function browserOptions() {
  return { ...CHROMIUM, args: [...CHROMIUM.args, ...(gpu ? GPU_ARGS : NO_GPU_ARGS)] };
}

// A page, or every page of a context, finds no WebGL2.
async function hideWebGL2(target) {
  await target.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function(type, options) {
      return type === "webgl2" ? null : getContext.call(this, type, options);
    };
  });
}

// Every page of a context without the GPU finds no WebGL2.
async function withoutWebGL2(browserContext) {
  if (!gpu) await hideWebGL2(browserContext);
}

// The page served as scripts/web.sh serves it (scripts/serve.py, gzipped), on
// a port the system picks, on the loopback only, with serve.py's options in
// `options` (["--missing", "ppiyakkwang.wasm"]). Resolves to the server's
// process and the page's address; the server's refusals the test expects
// (404 for a file it left out) stay out of the test's output when `quiet`.
function spawnServer(options = [], { quiet = false } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn("python3", ["-u", join(__dirname, "..", "..", "scripts", "serve.py"), "--port", "0",
                                    "--bind", "127.0.0.1", ...options, PAGE_DIR],
                        { stdio: ["ignore", "pipe", "pipe"] });
    child.on("error", reject);
    // The server logs every request; only its errors and refused requests are
    // worth a line in the test's output.
    child.stderr.on("data", (chunk) => {
      for (const line of chunk.toString().split("\n")) {
        if (line && !(quiet ? /" \d\d\d /.test(line) : /" [23]\d\d /.test(line))) process.stderr.write(line + "\n");
      }
    });
    let url = null;
    child.stdout.on("data", (chunk) => {
      const found = /port (\d+)/.exec(chunk.toString());
      if (found && !url) {
        url = `http://127.0.0.1:${found[1]}/`;
        resolve({ process: child, url });
      }
    });
  });
}

// Ends a server of spawnServer's, once.
function stopServer(served) {
  if (served.process.exitCode !== null || served.process.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    served.process.once("exit", () => resolve());
    served.process.kill();
  });
}

async function startServer() {
  const served = await spawnServer();
  server = served.process;
  baseUrl = served.url;
}

// Registers the file's hooks: the server and the browser live for the whole
// file; { gpu: true } gives it WebGL2 and the GPU compositor (drivers/chromium.js).
function usePage(options = {}) {
  gpu = options.gpu === true;
  before(async () => {
    assert.ok(PAGE_DIR, "PPIYAK_PAGE names the built page");
    await startServer();
    userDataDir = mkdtempSync(join(tmpdir(), "ppiyak-web-"));
    // The page's service worker would answer from its cache, past the
    // tests' routes; the tests of offline play make contexts of their own.
    context = await chromium.launchPersistentContext(userDataDir, { ...browserOptions(), serviceWorkers: "block" });
    await withoutWebGL2(context);
  });

  after(async () => {
    if (context) await context.close();
    for (const screen of screens) {
      await screen.context.close();
      rmSync(screen.folder, { recursive: true, force: true });
    }
    if (server) process.kill(server.pid);
    if (userDataDir) rmSync(userDataDir, { recursive: true, force: true });
  });
}

// The game's last picture as 640x480 RGBA bytes, as the present keeps it
// whatever the canvas's size (web/present.js); black before the first one.
async function canvasPixels(page) {
  const base64 = await page.evaluate(([width, height]) => {
    const picture = typeof Module !== "undefined" && Module.ppiyakPicture ? Module.ppiyakPicture() : null;
    const data = picture || new Uint8Array(width * height * 4);
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  }, [WIDTH, HEIGHT]);
  return Buffer.from(base64, "base64");
}

// back.pcx as RGBA bytes: its indices through its palette (the game's own),
// each channel cut to 5 bits as the game's RGB555 frame holds it, then widened
// to 8 by bit replication as the layer shows it.
function backgroundPixels() {
  const file = readFileSync(join(PAGE_DIR, "back.pcx"));
  const width = file.readUInt16LE(8) - file.readUInt16LE(4) + 1;
  const height = file.readUInt16LE(10) - file.readUInt16LE(6) + 1;
  const stride = file.readUInt16LE(66);
  const palette = file.subarray(file.length - 768);
  const indices = Buffer.alloc(stride * height);
  for (let at = 128, out = 0; out < indices.length;) {
    const byte = file[at++];
    if (byte >= 0xC0) {
      indices.fill(file[at++], out, out + (byte & 0x3F));
      out += byte & 0x3F;
    } else {
      indices[out++] = byte;
    }
  }
  assert.equal(width, WIDTH);
  assert.equal(height, HEIGHT);
  const widen = (c8) => ((c8 >> 3) << 3) | ((c8 >> 3) >> 2);
  const rgba = Buffer.alloc(WIDTH * HEIGHT * 4);
  for (let y = 0; y < HEIGHT; ++y) {
    for (let x = 0; x < WIDTH; ++x) {
      const index = indices[y * stride + x];
      const at = (y * WIDTH + x) * 4;
      for (let c = 0; c < 3; ++c) rgba[at + c] = widen(palette[index * 3 + c]);
      rgba[at + 3] = 255;
    }
  }
  return rgba;
}

const BACKGROUND = PAGE_DIR ? backgroundPixels() : null;

function samePixel(a, b, at) {
  return a[at] === b[at] && a[at + 1] === b[at + 1] && a[at + 2] === b[at + 2];
}

// The box of pixels that differ from the background in rows [top, bottom).
function differenceBox(pixels, top, bottom) {
  let box = null;
  for (let y = top; y < bottom; ++y) {
    for (let x = 0; x < WIDTH; ++x) {
      if (samePixel(pixels, BACKGROUND, (y * WIDTH + x) * 4)) continue;
      if (!box) box = { left: x, right: x, top: y, bottom: y };
      box.left = Math.min(box.left, x);
      box.right = Math.max(box.right, x);
      box.top = Math.min(box.top, y);
      box.bottom = Math.max(box.bottom, y);
    }
  }
  return box;
}

// A game frame: most of the rows between the HUD and the mobs' ground are
// the background.
function isGameFrame(pixels) {
  let same = 0;
  for (let y = HUD_ROWS; y < MOB_TOP; ++y) {
    for (let x = 0; x < WIDTH; ++x) if (samePixel(pixels, BACKGROUND, (y * WIDTH + x) * 4)) ++same;
  }
  return same > 0.5 * WIDTH * (MOB_TOP - HUD_ROWS);
}

async function framesShown(page) {
  return page.evaluate(() => Module.ppiyakFrames || 0);
}

async function waitForFrames(page, count) {
  const start = await framesShown(page);
  await page.waitForFunction((target) => (Module.ppiyakFrames || 0) >= target,
                             start + count, { timeout: 30000, polling: 20 });
}

async function waitForGameFrame(page, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const pixels = await canvasPixels(page);
    if (isGameFrame(pixels)) return pixels;
    if (Date.now() > deadline) return null;
    await page.waitForTimeout(20);
  }
}

// A PNG file as RGBA bytes, decoded by the browser.
async function decodePng(page, path) {
  const base64 = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let text = "";
    for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
    return btoa(text);
  }, readFileSync(path).toString("base64"));
  return Buffer.from(base64, "base64");
}

async function holdKey(page, key, ms) {
  await page.keyboard.down(key);
  await page.waitForTimeout(ms);
  await page.keyboard.up(key);
}

// Where the chicken stands on the picture, between the HUD and the mobs' ground.
async function chickenBox(page) {
  const box = differenceBox(await canvasPixels(page), HUD_ROWS, MOB_TOP);
  assert.ok(box, "no chicken on the picture");
  return box;
}

// The most pixels the chicken covers, over ten frames while `hold` holds,
// where it stood in none of ten frames before: the hammer of a swing.
async function swingPixels(page, hold, release) {
  const idle = new Uint8Array(WIDTH * MOB_TOP);
  const fresh = (pixels, record) => {
    let count = 0;
    for (let y = HUD_ROWS; y < MOB_TOP; ++y) {
      for (let x = 0; x < WIDTH; ++x) {
        if (samePixel(pixels, BACKGROUND, (y * WIDTH + x) * 4)) continue;
        if (record) idle[y * WIDTH + x] = 1; else if (!idle[y * WIDTH + x]) ++count;
      }
    }
    return count;
  };
  for (let i = 0; i < 10; ++i) {
    await waitForFrames(page, 1);
    fresh(await canvasPixels(page), true);
  }
  let most = 0;
  await hold();
  for (let i = 0; i < 10; ++i) {
    await waitForFrames(page, 1);
    most = Math.max(most, fresh(await canvasPixels(page), false));
  }
  await release();
  return most;
}

// A browser of its own (no cache, no service worker yet, a profile as a
// player's, which installability asks for) whose screen is width x height CSS
// pixels at `ratio` device pixels each, a phone's (touch, a mobile viewport)
// when touch is set. Closed with the file's browser if the test leaves it open.
async function screenContext({ width, height, ratio = 1, touch = false }) {
  const folder = mkdtempSync(join(tmpdir(), "ppiyak-web-screen-"));
  const screenContext = await chromium.launchPersistentContext(folder, {
    ...browserOptions(), viewport: { width, height }, screen: { width, height }, deviceScaleFactor: ratio,
    isMobile: touch, hasTouch: touch,
  });
  screens.push({ context: screenContext, folder });
  await withoutWebGL2(screenContext);
  return screenContext;
}

// Serves the page's files to this page cross-origin isolated, which gives
// performance.now() its fine resolution (5 µs rather than 100): for the
// frame's work as the web backend times it. Before the page is loaded.
async function isolate(page) {
  await page.route("**/*", async (route) => {
    const response = await route.fetch();
    await route.fulfill({
      response,
      headers: { ...response.headers(), "cross-origin-opener-policy": "same-origin",
                 "cross-origin-embedder-policy": "require-corp" },
    });
  });
}

// 10 s of play on a page already playing: the main thread's busy share
// (Chromium's task time over the wall time), frames a second, and the
// median, tenth and ninetieth percentiles of the last 200 frames' work in ms.
// Prints them as one line headed by label.
async function measurePlay(page, label) {
  const session = await page.context().newCDPSession(page);
  await session.send("Performance.enable");
  const taskSeconds = async () =>
    (await session.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const framesBefore = await framesShown(page);
  const busyBefore = await taskSeconds();
  const wallBefore = Date.now();
  await page.waitForTimeout(10000);
  const busy = (await taskSeconds()) - busyBefore;
  const wall = (Date.now() - wallBefore) / 1000;
  const frames = (await framesShown(page)) - framesBefore;
  await session.detach();
  // A loaded machine may have shown fewer than 200 frames since the page started.
  await page.waitForFunction(() => Module.ppiyakFrameWork.length >= 200, null, { timeout: 30000 });
  const work = (await page.evaluate(() => Module.ppiyakFrameWork.slice(-200))).sort((a, b) => a - b);
  const play = {
    busyShare: busy / wall,
    framesPerSecond: frames / wall,
    frames: work.length,
    median: work[Math.floor(work.length / 2)],
    tenth: work[Math.floor(work.length / 10)],
    ninetieth: work[Math.floor(work.length * 9 / 10)],
  };
  console.log(`${label}: busy ${(100 * play.busyShare).toFixed(1)} % of ${wall.toFixed(1)} s, ` +
              `${play.framesPerSecond.toFixed(1)} frames/s, frame work median ${play.median.toFixed(3)} ms ` +
              `(10 % ${play.tenth.toFixed(3)}, 90 % ${play.ninetieth.toFixed(3)}) over ${play.frames} frames`);
  return play;
}

// ---- The tests that run in every engine.
//
// A session is one page in a browser of its own, fresh profile and all, the
// page width x height CSS pixels; each driver gives it the same methods, as
// playwright's page names them, so the helpers above take either:
// goto(url), reload(), evaluate(fn, arg), waitForFunction(fn, arg, { timeout,
// polling }), waitForTimeout(ms), keyboard.down/up/press(DOM code), click(css
// selector), screenshot({ path }), close(); addInitScript(fn, arg) where the
// driver runs scripts before the page's own (ENGINE.initScripts), and
// touchDown(x, y) / touchUp() for one finger where it has touch (ENGINE.touch).
const ENGINES = {
  // Headless, WebGL2 on SwiftShader.
  chromium: { driver: "chromium", webgl2: true, display: false },
  // On an Xvfb, WebGL2 on llvmpipe.
  firefox: { driver: "firefox", webgl2: true, display: true },
  // Headless, where Firefox has no WebGL: the 2D canvas.
  "firefox-2d": { driver: "firefox", webgl2: false, display: false },
  // MiniBrowser on an Xvfb, WebGL2 on llvmpipe.
  webkit: { driver: "webkit", webgl2: true, display: true },
};
const ENGINE_NAME = process.env.PPIYAK_ENGINE || "chromium";
const engineDriver = ENGINES[ENGINE_NAME] ? require(`./drivers/${ENGINES[ENGINE_NAME].driver}.js`) : null;
// The engine's entry with what its driver can do: initScripts, touch.
const ENGINE = engineDriver ?
  { ...ENGINES[ENGINE_NAME], initScripts: engineDriver.initScripts, touch: engineDriver.touch } : null;
let xvfb = null;
const sessions = new Set();
const servers = [];

// Registers the hooks of an engine test file: the page's server and, where
// the engine needs one, an X server live for the whole file; sessions and
// servers the tests leave open are closed with it.
function useEngine() {
  before(async () => {
    assert.ok(PAGE_DIR, "PPIYAK_PAGE names the built page");
    assert.ok(ENGINE, `PPIYAK_ENGINE is ${ENGINE_NAME}, none of ${Object.keys(ENGINES).join(", ")}`);
    if (ENGINE.display) xvfb = await startXvfb();
    await startServer();
  });

  after(async () => {
    for (const session of sessions) await session.close();
    for (const served of servers) await stopServer(served);
    if (server) process.kill(server.pid);
    if (xvfb) await xvfb.stop();
  });
}

// A session of the file's engine, closed with the file if the test leaves it open.
async function openSession({ width = 800, height = 600 } = {}) {
  const session = await engineDriver.openSession({ width, height, webgl2: ENGINE.webgl2,
                                                   display: xvfb ? xvfb.display : null });
  const close = session.close.bind(session);
  session.close = async () => {
    sessions.delete(session);
    await close();
  };
  sessions.add(session);
  const size = await session.evaluate(() => [innerWidth, innerHeight]);
  assert.deepEqual(size, [width, height], `the ${ENGINE_NAME} page is ${size.join("x")} CSS pixels`);
  return session;
}

// A server of the page of the test's own (spawnServer's options), stopped with
// the file if the test leaves it running.
async function servePage(options, settings) {
  const served = await spawnServer(options, settings);
  servers.push(served);
  return served;
}

// What the page recorded of its errors (web/errors.js), or null when nothing
// recorded them.
async function pageErrors(session) {
  return session.evaluate(() => (window.ppiyakPageErrors ? window.ppiyakPageErrors : null));
}

module.exports = {
  ENGINES, ENGINE_NAME, ENGINE, useEngine, openSession, servePage, stopServer, pageErrors,
  PAGE_DIR, HUD_REFERENCE, SCREENSHOT, WIDTH, HEIGHT, HUD_LINE_ROWS, HUD_ROWS, MOB_TOP, BANNER_FRAMES, BACKGROUND,
  usePage, baseUrl: () => baseUrl, context: () => context, screenContext,
  canvasPixels, samePixel, differenceBox, isGameFrame, framesShown, waitForFrames, waitForGameFrame, decodePng, holdKey,
  chickenBox, swingPixels,
  hideWebGL2, isolate, measurePlay,
};
