// Browser tests of the page's present (web/present.js): the canvas's drawing
// buffer read back at whole-number and other scales, through WebGL2 and
// through the 2D canvas that stands in where WebGL2 is missing. Run by
// scripts/web-test.sh (tests/web/harness.js).
"use strict";
const { describe, before, after, test } = require("node:test");
const assert = require("node:assert/strict");
const {
  WIDTH, HEIGHT, usePage, baseUrl, context, isGameFrame, waitForGameFrame, hideWebGL2, isolate, measurePlay,
} = require("./harness.js");

usePage({ gpu: true });

// In one task, so that no frame comes between: the canvas's drawing buffer
// sized as the layout sizes it, the last picture drawn again at that size
// and read back (top row first), and the picture the present keeps.
async function drawnAt(page, width, height) {
  const { webgl, drawn, picture } = await page.evaluate(([width, height]) => {
    const toBase64 = (bytes) => {
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    };
    const canvas = document.getElementById("canvas");
    canvas.width = width;
    canvas.height = height;
    Module.ppiyakRedraw();
    const gl = canvas.getContext("webgl2");
    let pixels;
    if (gl) {
      const bottomUp = new Uint8Array(width * height * 4);
      gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, bottomUp);
      pixels = new Uint8Array(width * height * 4);
      for (let y = 0; y < height; ++y) {
        pixels.set(bottomUp.subarray((height - 1 - y) * width * 4, (height - y) * width * 4), y * width * 4);
      }
    } else {
      pixels = canvas.getContext("2d").getImageData(0, 0, width, height).data;
    }
    return { webgl: gl !== null, drawn: toBase64(pixels), picture: toBase64(Module.ppiyakPicture()) };
  }, [width, height]);
  return { webgl, drawn: Buffer.from(drawn, "base64"), picture: Buffer.from(picture, "base64"), width, height };
}

// The game pixels that device pixel d covers along an axis of `size` game
// pixels drawn over `buffer` device pixels, with the share of each (in
// 1 / size of a device pixel; the shares add up to size).
function covered(d, size, buffer) {
  const cover = [];
  for (let p = Math.floor(d * size / buffer); p * buffer < (d + 1) * size; ++p) {
    cover.push({ p, share: Math.min((d + 1) * size, (p + 1) * buffer) - Math.max(d * size, p * buffer) });
  }
  return cover;
}

// The device pixels that are not the mix of the game pixels they cover, each
// weighted by its share (within one step of 255 per channel): so a device
// pixel inside one game pixel has its colour, and one across an edge mixes
// the two sides by how much of each it covers.
function misdrawn({ drawn, picture, width, height }) {
  const wrong = [];
  const across = Array.from({ length: width }, (_, x) => covered(x, WIDTH, width));
  for (let y = 0; y < height; ++y) {
    const down = covered(y, HEIGHT, height);
    for (let x = 0; x < width; ++x) {
      const at = (y * width + x) * 4;
      for (let c = 0; c < 3; ++c) {
        let sum = 0;
        for (const row of down) {
          for (const column of across[x]) sum += row.share * column.share * picture[(row.p * WIDTH + column.p) * 4 + c];
        }
        const expected = sum / (WIDTH * HEIGHT);
        if (Math.abs(drawn[at + c] - expected) > 1) {
          wrong.push({ x, y, channel: c, drawn: drawn[at + c], expected: expected.toFixed(1) });
          break;
        }
      }
      if (wrong.length >= 5) return wrong;
    }
  }
  return wrong;
}

// The game's picture as the device pixels at the centre of each game pixel's
// block show it.
function centres({ drawn, width, height }) {
  const sampled = Buffer.alloc(WIDTH * HEIGHT * 4);
  for (let y = 0; y < HEIGHT; ++y) {
    const row = Math.floor((y + 0.5) * height / HEIGHT);
    for (let x = 0; x < WIDTH; ++x) {
      const column = Math.floor((x + 0.5) * width / WIDTH);
      drawn.copy(sampled, (y * WIDTH + x) * 4, (row * width + column) * 4, (row * width + column) * 4 + 4);
    }
  }
  return sampled;
}

function differingPixels(a, b) {
  let differing = 0;
  for (let at = 0; at < a.length; at += 4) {
    if (a[at] !== b[at] || a[at + 1] !== b[at + 1] || a[at + 2] !== b[at + 2]) ++differing;
  }
  return differing;
}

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
