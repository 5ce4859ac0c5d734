// Browser tests of the page's first load: the files come gzipped and all at
// once from the start, a progress bar counts their bytes over the picture's
// place until the first frame. Prints the load's figures (the page's bytes
// gzipped, the first frame on a slow mobile connection): reported, not
// asserted, as every speed figure. Run by scripts/web-test.sh (tests/web/harness.js),
// and once more with PPIYAK_ASSERTIONS_RUN set against the build with
// emscripten's assertions, where only a whole game is played.
"use strict";
const { describe, before, after, test } = require("node:test");
const assert = require("node:assert/strict");
const http = require("node:http");
const { SCREENSHOT, usePage, baseUrl, context, waitForGameFrame, framesShown, holdKey } = require("./harness.js");

usePage();

// 1.6 Mbps down, 750 kbps up, 150 ms: a slow mobile connection.
const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const ASSERTIONS_RUN = Boolean(process.env.PPIYAK_ASSERTIONS_RUN);
const LOADED_FILES = ["ppiyakkwang.wasm", "chicken.ani", "foot.ani", "mop.ani", "back.pcx"];

// A page whose every load goes to the network (no HTTP cache, no service
// worker), with its requests recorded from CDP: url, sent, finished (seconds),
// status and the response's encoding.
async function openRecordedPage(conditions) {
  const page = await context().newPage();
  const session = await context().newCDPSession(page);
  const requests = new Map();
  session.on("Network.requestWillBeSent", (event) => {
    requests.set(event.requestId, { url: event.request.url, sent: event.timestamp });
  });
  session.on("Network.responseReceived", (event) => {
    const request = requests.get(event.requestId);
    if (!request) return;
    const headers = Object.fromEntries(Object.entries(event.response.headers).map(([k, v]) => [k.toLowerCase(), v]));
    request.encoding = headers["content-encoding"] || "";
    request.status = event.response.status;
  });
  session.on("Network.loadingFinished", (event) => {
    const request = requests.get(event.requestId);
    if (request) request.finished = event.timestamp;
  });
  await session.send("Network.enable");
  await session.send("Network.setCacheDisabled", { cacheDisabled: true });
  await session.send("Network.setBypassServiceWorker", { bypass: true });
  if (conditions) await session.send("Network.emulateNetworkConditions", conditions);
  const messages = [];
  page.on("console", (message) => {
    // Bypassing the service worker is this test's own doing.
    if (/Service Worker registration blocked/.test(message.text())) return;
    if (message.type() === "error" || message.type() === "warning") messages.push(message.text());
  });
  page.on("pageerror", (error) => messages.push(error.message));
  return { page, session, requests, messages };
}

// Milliseconds from the navigation's start to the first frame shown.
async function firstFrameMs(page) {
  await page.goto(baseUrl(), { waitUntil: "commit" });
  const handle = await page.waitForFunction(() => (typeof Module !== "undefined" && Module.ppiyakFrames > 0 ? performance.now() : 0),
                                            null, { timeout: 60000, polling: "raf" });
  return handle.jsonValue();
}

function fileOf(url) {
  return new URL(url).pathname.replace(/^\//, "") || "index.html";
}

// The body's length of a file served to a client that takes gzip.
function servedBytes(name) {
  return new Promise((resolve, reject) => {
    http.get(new URL(name, baseUrl()), { headers: { "Accept-Encoding": "gzip" } }, (response) => {
      let length = 0;
      response.on("data", (chunk) => { length += chunk.length; });
      response.on("end", () => resolve(length));
    }).on("error", reject);
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

describe("the first load on a slow connection", { skip: ASSERTIONS_RUN }, () => {
  let recorded;
  let firstFrame;
  let total;
  const progress = [];

  before(async () => {
    recorded = await openRecordedPage(SLOW);
    const { page } = recorded;
    // The bar as each animation frame finds it, recorded in the page itself so
    // that no reading comes late: its text, its fill, and whether it lies over
    // the canvas, each time one of them changes.
    await page.addInitScript(() => {
      window.loadingSeen = [];
      const look = () => {
        const box = document.getElementById("loading");
        const canvas = document.getElementById("canvas");
        const fill = box && box.querySelector("#loading > div > div");
        if (fill && canvas) {
          const place = canvas.getBoundingClientRect();
          const shown = box.getBoundingClientRect();
          const state = {
            text: box.textContent, fill: fill.style.width,
            covers: Math.abs(shown.left - place.left) < 1 && Math.abs(shown.top - place.top) < 1 &&
                    Math.abs(shown.width - place.width) < 1 && Math.abs(shown.height - place.height) < 1,
          };
          const last = window.loadingSeen[window.loadingSeen.length - 1];
          if (!last || last.text !== state.text || last.fill !== state.fill) window.loadingSeen.push(state);
        }
        if (!window.Module || !(Module.ppiyakFrames > 0)) requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
    const reading = firstFrameMs(page);
    if (SCREENSHOT) {
      await page.waitForFunction(() => window.loadingSeen && window.loadingSeen.length >= 3, null, { polling: 50 })
        .then(() => page.screenshot({ path: SCREENSHOT.replace(/\.png$/, "-loading.png") }))
        .catch(() => {});
    }
    firstFrame = await reading;
    progress.push(...(await page.evaluate(() => window.loadingSeen)));
    total = await page.evaluate(() => Object.values(Module.ppiyakLoadSizes).reduce((a, b) => a + b, 0));
  });

  after(async () => recorded.page.close());

  test("shows the bytes loaded out of the total over the picture, rising, until the first frame", async () => {
    assert.ok(progress.length >= 3, `the bar showed ${progress.length} times`);
    const kilobytes = (bytes) => Math.round(bytes / 1024).toLocaleString("en-US");
    const loadedKb = progress.map(({ text }) => {
      const found = /([\d,]+) \/ ([\d,]+) KB/.exec(text);
      assert.ok(found, `the bar says "${text}"`);
      assert.equal(found[2], kilobytes(total));
      return Number(found[1].replace(/,/g, ""));
    });
    assert.ok(progress[progress.length - 1].covers, "the bar is not over the picture");
    for (let i = 1; i < loadedKb.length; ++i) assert.ok(loadedKb[i] >= loadedKb[i - 1], loadedKb.join(" "));
    assert.ok(loadedKb[loadedKb.length - 1] > loadedKb[0], `the bar stood still at ${loadedKb[0]} KB`);
    assert.ok(parseFloat(progress[progress.length - 1].fill) > parseFloat(progress[0].fill), JSON.stringify(progress));
    assert.equal(await recorded.page.evaluate(() => document.getElementById("loading")), null,
                 "the bar is still there after the first frame");
  });

  test("fetches the .wasm and the art at once, each gzipped, with nothing warned", () => {
    const byFile = new Map([...recorded.requests.values()].map((request) => [fileOf(request.url), request]));
    const loads = LOADED_FILES.map((name) => {
      assert.ok(byFile.has(name), `${name} was never fetched`);
      return byFile.get(name);
    });
    const firstDone = Math.min(...loads.map((request) => request.finished));
    for (const request of loads) {
      assert.ok(request.sent < firstDone, `${fileOf(request.url)} was asked for only after another file had come`);
    }
    for (const name of ["index.html", "ppiyakkwang.js", ...LOADED_FILES]) {
      assert.equal(byFile.get(name).encoding, "gzip", `${name} came as "${byFile.get(name).encoding}"`);
    }
    assert.deepEqual(recorded.messages, []);
  });

  test("the figures: the page's bytes gzipped and the first frame, over three loads", async () => {
    // Each file the page loaded, once, as the server sends it to a browser.
    const files = new Map();
    for (const request of recorded.requests.values()) {
      if (request.status === 200) files.set(fileOf(request.url), await servedBytes(fileOf(request.url)));
    }
    const bytes = [...files.values()].reduce((sum, size) => sum + size, 0);
    const times = [firstFrame];
    for (let i = 0; i < 2; ++i) {
      const again = await openRecordedPage(SLOW);
      times.push(await firstFrameMs(again.page));
      await again.page.close();
    }
    console.log(`page bytes gzipped ${Math.round(bytes / 1024)} KB over ${files.size} files ` +
                `(${[...files].map(([name, size]) => `${name} ${(size / 1024).toFixed(1)}`).join(", ")}); ` +
                `first frame at 1.6 Mbps, 150 ms: median ${(median(times) / 1000).toFixed(2)} s ` +
                `(${times.map((ms) => (ms / 1000).toFixed(2)).join(", ")})`);
    assert.ok(bytes > 0 && times.every((ms) => ms > 0));
  });
});

describe("the first load on the loopback", { skip: ASSERTIONS_RUN }, () => {
  test("plays, its files read from the progress bar's sizes", async () => {
    const { page, requests, messages } = await openRecordedPage(null);
    await page.goto(baseUrl());
    assert.ok(await waitForGameFrame(page, 10000), "no game frame");
    const sizes = await page.evaluate(() => Module.ppiyakLoadSizes);
    assert.deepEqual(Object.keys(sizes).sort(), [...LOADED_FILES].sort());
    // Each file's size as the build wrote it into the loader is its size now.
    for (const name of LOADED_FILES) {
      const length = await page.evaluate(async (file) => (await (await fetch(file)).arrayBuffer()).byteLength, name);
      assert.equal(sizes[name], length, name);
    }
    assert.ok([...requests.values()].some((request) => fileOf(request.url) === "ppiyakkwang.wasm"));
    assert.deepEqual(messages, []);
    await page.close();
  });
});

// Every call that can reach a yield is instrumented: a trap or a failed check
// would stop the game with a message. Nobody plays after a few keys, so stage 1
// ends short of its quota about 110 s in, and with it the game.
describe("a whole game in the build with assertions", { skip: !ASSERTIONS_RUN }, () => {
  test("plays to the end with no trap and nothing on the console", { timeout: 240000 }, async () => {
    const { page, messages } = await openRecordedPage(null);
    page.on("dialog", (dialog) => {
      messages.push("unexpected dialog: " + dialog.message());
      dialog.accept();
    });
    await page.goto(baseUrl());
    assert.ok(await waitForGameFrame(page, 20000), `no game frame; the console: ${messages.join(" | ")}`);
    // The keys through the window procedure: arrows, the hammer, and Alt and
    // F10, whose menu the game turns down.
    for (const key of ["ArrowRight", "ArrowDown", "Space", "ArrowLeft", "Space", "Alt", "F10", "ArrowUp"]) {
      await holdKey(page, key, 300);
    }
    await page.waitForFunction(() => {
      const button = document.getElementById("new-game");
      return button !== null && button.offsetParent !== null;
    }, null, { timeout: 220000, polling: 500 });
    const frames = await framesShown(page);
    assert.ok(frames > 2000, `the game ended after ${frames} frames`);
    assert.deepEqual(messages, []);
    await page.close();
  });
});
