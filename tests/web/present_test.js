// Browser tests of the page's present (web/present.js): the canvas's drawing
// buffer read back at whole-number and other scales, through WebGL2 and
// through the 2D canvas that stands in where WebGL2 is missing. Run by
// scripts/web-test.sh (tests/web/harness.js).
"use strict";
const { describe, before, after, test } = require("node:test");
const assert = require("node:assert/strict");
const {
  WIDTH, usePage, baseUrl, context, isGameFrame, waitForGameFrame, hideWebGL2, isolate, measurePlay,
} = require("./harness.js");
const { drawnAt, misdrawn, centres, differingPixels } = require("./picture.js");

usePage({ gpu: true });

// Drawing-buffer sizes as a layout picks them: whole-number multiples, the
// steps between (a 125 % or 150 % display at 1x, a 1366-pixel screen with an
// aspect of its own), and below 1x (a 360-pixel phone at one device pixel
// per CSS pixel).
const WHOLE_SIZES = [[640, 480], [1280, 960], [1920, 1440]];
const BETWEEN_SIZES = [[800, 600], [960, 720], [1600, 1200], [1366, 1024], [360, 270]];

// A new page, readied by prepare (its listeners, routes or scripts) before it
// loads, once it shows a game frame.
async function openGame(prepare) {
  const page = await context().newPage();
  await prepare(page);
  await page.goto(baseUrl());
  assert.ok(await waitForGameFrame(page, 5000), "no game frame within 5 s");
  return page;
}

describe("the WebGL2 present", () => {
  let page;
  const consoleErrors = [];

  before(async () => {
    page = await openGame((fresh) => {
      fresh.on("console", (message) => {
        if (message.type() === "error") consoleErrors.push(message.text());
      });
      fresh.on("pageerror", (error) => consoleErrors.push(error.message));
    });
  });

  after(async () => page.close());

  test("draws through WebGL2 with no console error", async () => {
    assert.equal(await page.evaluate(() => document.getElementById("canvas").getContext("webgl2") !== null), true);
    assert.deepEqual(consoleErrors, []);
  });

  for (const [width, height] of WHOLE_SIZES) {
    test(`at ${width}x${height} every device pixel is its game pixel's colour by the 5-5-5 rule`, async () => {
      const reading = await drawnAt(page, width, height);
      assert.ok(reading.webgl);
      assert.ok(isGameFrame(reading.picture), "the present keeps no game frame");
      assert.ok(isGameFrame(centres(reading)), "the drawing buffer shows no game frame");
      assert.deepEqual(misdrawn(reading), []);
    });
  }

  for (const [width, height] of BETWEEN_SIZES) {
    test(`at ${width}x${height} a device pixel inside a game pixel has its colour, one across an edge the mix`,
         async () => {
      const reading = await drawnAt(page, width, height);
      assert.ok(reading.webgl);
      assert.deepEqual(misdrawn(reading), []);
      if (width >= 2 * WIDTH || width === 1.5 * WIDTH) {
        // Every game pixel's block holds a whole device pixel at its centre.
        assert.equal(differingPixels(centres(reading), reading.picture), 0);
      }
    });
  }

  test("after the context is lost and given back the last picture shows again", async () => {
    await page.evaluate(async () => {
      const canvas = document.getElementById("canvas");
      const context = canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
      const event = (name) => new Promise((resolve) => canvas.addEventListener(name, resolve, { once: true }));
      const lost = event("webglcontextlost");
      context.loseContext();
      await lost;
      // The browser takes a request to give it back only once the loss is dealt with.
      await new Promise((resolve) => setTimeout(resolve, 100));
      const restored = event("webglcontextrestored");
      context.restoreContext();
      await restored;
    });
    const reading = await drawnAt(page, 1280, 960);
    assert.ok(isGameFrame(reading.picture), "the present keeps no game frame");
    assert.ok(isGameFrame(centres(reading)), "the drawing buffer shows no game frame");
    assert.deepEqual(misdrawn(reading), []);
    assert.deepEqual(consoleErrors, []);
  });
});

// The page's figures with WebGL2 and the GPU compositor, as a player's
// browser has them: reported for the benchmark record, with the frame rate
// not held here (on two cores SwiftShader's compositing slows the page).
describe("the WebGL2 page at play", () => {
  let page;

  before(async () => {
    page = await openGame(isolate);
  });

  after(async () => page.close());

  test("over 10 s the main thread is busy at most 25 %", async () => {
    assert.equal(await page.evaluate(() => crossOriginIsolated), true);
    const play = await measurePlay(page, "WebGL2");
    assert.ok(play.busyShare <= 0.25, `main thread busy ${(100 * play.busyShare).toFixed(1)} %`);
    assert.equal(play.frames, 200);
  });
});

describe("without WebGL2 the 2D canvas", () => {
  let page;

  before(async () => {
    page = await openGame(hideWebGL2);
  });

  after(async () => page.close());

  for (const [width, height] of WHOLE_SIZES.slice(0, 2)) {
    test(`at ${width}x${height} shows every game pixel exactly`, async () => {
      const reading = await drawnAt(page, width, height);
      assert.equal(reading.webgl, false);
      assert.ok(isGameFrame(reading.picture), "the present keeps no game frame");
      assert.deepEqual(misdrawn(reading), []);
    });
  }

  for (const [width, height] of [[960, 720], [1600, 1200]]) {
    test(`at ${width}x${height} the centre of each game pixel's block has its colour`, async () => {
      const reading = await drawnAt(page, width, height);
      assert.equal(reading.webgl, false);
      assert.ok(isGameFrame(reading.picture), "the present keeps no game frame");
      assert.equal(differingPixels(centres(reading), reading.picture), 0);
    });
  }
});
