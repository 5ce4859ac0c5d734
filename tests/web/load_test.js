// Browser tests of the page's first load: the files come gzipped and all at
// once from the start, a progress bar in the picture's place from the first
// paint fills with their share, smoothly, until the first frame. Prints the
// load's figures (the page's bytes gzipped, the first frame on a slow mobile
// connection): reported, not asserted, as every speed figure; keeps pictures
// of the bar at three moments beside PPIYAK_WEB_SCREENSHOT. Run by scripts/web-test.sh (tests/web/harness.js),
// and once more with PPIYAK_ASSERTIONS_RUN set against the build with
// emscripten's assertions, where only a whole game is played.
"use strict";
const { describe, before, after, test } = require("node:test");
const assert = require("node:assert/strict");
const http = require("node:http");
const { SCREENSHOT, usePage, baseUrl, context, screenContext, waitForGameFrame, framesShown, holdKey } = require("./harness.js");

usePage();

// 1.6 Mbps down, 750 kbps up, 150 ms: a slow mobile connection.
const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const ASSERTIONS_RUN = Boolean(process.env.PPIYAK_ASSERTIONS_RUN);
const LOADED_FILES = ["ppiyakkwang.wasm", "chicken.ani", "foot.ani", "mop.ani", "back.pcx"];

// A page whose every load goes to the network (no HTTP cache, no service
// worker), with its requests recorded from CDP: url, sent, finished (seconds),
// status and the response's encoding.
async function openRecordedPage(conditions, browserContext = context()) {
  const page = await browserContext.newPage();
  const session = await browserContext.newCDPSession(page);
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

// The bar as each animation frame finds it, recorded in the page itself so
// that no reading comes late (window.loadingSeen): its text, its fill, the
// progress row's centre, and when, each time one of them changes. Before the page loads.
async function recordLoading(page) {
  await page.addInitScript(() => {
    window.loadingSeen = [];
    const look = (at) => {
      const box = document.getElementById("loading");
      const fill = document.getElementById("loading-fill");
      if (box && fill) {
        // The row is centred in the box.
        const row = box.getBoundingClientRect();
        const state = { at, text: box.textContent.trim(), fill: fill.style.width,
                        centre: [row.left + row.width / 2, row.top + row.height / 2] };
        const last = window.loadingSeen[window.loadingSeen.length - 1];
        if (!last || last.text !== state.text || last.fill !== state.fill ||
            last.centre.join() !== state.centre.join()) window.loadingSeen.push(state);
      }
      if (!window.Module || !(Module.ppiyakFrames > 0)) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
}

// What recordLoading saw, and where the picture is and when the page first
// painted, once the first frame has shown.
function loadingSeen(page) {
  return page.evaluate(() => {
    const box = document.getElementById("picture").getBoundingClientRect();
    const paint = performance.getEntriesByName("first-paint")[0];
    return { progress: window.loadingSeen, centre: [box.left + box.width / 2, box.top + box.height / 2],
             firstPaint: paint ? paint.startTime : 0 };
  });
}

// Asserts that the progress row came no later than the first paint and stood
// over the picture's final place at every reading.
function assertPlacedFromFirstPaint(seen) {
  const { progress, centre, firstPaint } = seen;
  assert.ok(firstPaint > 0, "no first paint");
  assert.ok(progress.length > 0 && progress[0].at <= firstPaint,
            `the bar came at ${progress.length ? progress[0].at : "no time"} ms, after the first paint at ${firstPaint} ms`);
  for (const reading of progress) {
    assert.ok(Math.hypot(reading.centre[0] - centre[0], reading.centre[1] - centre[1]) <= 4,
              `at ${reading.at.toFixed(0)} ms the row's centre is ${reading.centre}, the picture's ${centre}`);
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

describe("the first load on a slow connection", { skip: ASSERTIONS_RUN }, () => {
  let recorded;
  let firstFrame;
  let seen;

  before(async () => {
    recorded = await openRecordedPage(SLOW);
    const { page } = recorded;
    await recordLoading(page);
    const reading = firstFrameMs(page);
    if (SCREENSHOT) {
      // The bar just placed, about half full, and nearly full.
      for (const [moment, share] of [[1, 0], [2, 45], [3, 90]]) {
        await page.waitForFunction((least) => {
          const box = document.getElementById("loading");
          return box && Number(box.getAttribute("aria-valuenow")) >= least;
        }, share, { polling: "raf", timeout: 60000 })
          .then(() => page.screenshot({ path: SCREENSHOT.replace(/\.png$/, `-loading-${moment}.png`) }))
          .catch(() => {});
      }
    }
    firstFrame = await reading;
    seen = await loadingSeen(page);
  });

  after(async () => recorded.page.close());

  test("shows the share loaded in the picture's place from the first paint, rising smoothly, until the first frame",
       async () => {
    const { progress } = seen;
    assert.ok(progress.length >= 3, `the bar showed ${progress.length} times`);
    const shares = progress.map(({ text }) => {
      const found = /^불러오는 중… (\d+) %$/.exec(text);
      assert.ok(found, `the bar says "${text}"`);
      return Number(found[1]);
    });
    assertPlacedFromFirstPaint(seen);
    const fills = progress.map(({ fill }) => parseFloat(fill) || 0);
    assert.ok(fills[0] <= 10, `the bar began at ${fills[0]} %`);
    for (let i = 1; i < fills.length; ++i) {
      assert.ok(fills[i] >= fills[i - 1], fills.join(" "));
      assert.ok(fills[i] - fills[i - 1] <= 15, `the bar jumped from ${fills[i - 1]} to ${fills[i]} %`);
    }
    assert.ok(shares[shares.length - 1] > shares[0], `the bar stood still at ${shares[0]} %`);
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

// Before page.js lays the page out, the style sheet alone places the row.
describe("the first load on a phone's slow connection", { skip: ASSERTIONS_RUN }, () => {
  for (const screen of [{ name: "upright", width: 390, height: 664, ratio: 3, touch: true },
                        { name: "sideways", width: 750, height: 342, ratio: 3, touch: true }]) {
    test(`held ${screen.name}, the bar is in the picture's place from the first paint`, { timeout: 60000 }, async () => {
      const phone = await screenContext(screen);
      const { page } = await openRecordedPage(SLOW, phone);
      await recordLoading(page);
      await firstFrameMs(page);
      assertPlacedFromFirstPaint(await loadingSeen(page));
      await phone.close();
    });
  }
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
