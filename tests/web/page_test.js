// Browser tests of the web build: the page plays the game, reports a missing
// art file and goes fullscreen. Run by scripts/web-test.sh
// (tests/web/harness.js).
"use strict";
const { describe, before, after, test } = require("node:test");
const assert = require("node:assert/strict");
const {
  HUD_REFERENCE, SCREENSHOT, WIDTH, HEIGHT, HUD_LINE_ROWS, HUD_ROWS, MOB_TOP, BANNER_FRAMES, BACKGROUND,
  usePage, baseUrl, context,
  canvasPixels, samePixel, differenceBox, isGameFrame, framesShown, waitForFrames, waitForGameFrame, decodePng, holdKey,
  measurePlay, swingPixels,
} = require("./harness.js");

usePage();

describe("the page plays the game", () => {
  let page;
  const consoleErrors = [];
  let firstFrame;

  before(async () => {
    page = await context().newPage();
    page.on("console", (message) => {
      if (message.type() === "error") consoleErrors.push(message.text());
    });
    page.on("pageerror", (error) => consoleErrors.push(error.message));
    page.on("dialog", (dialog) => {
      consoleErrors.push("unexpected dialog: " + dialog.message());
      dialog.accept();
    });
    await page.goto(baseUrl());
    firstFrame = await waitForGameFrame(page, 5000);
  });

  after(async () => page.close());

  test("a game frame shows within 5 s, with no console error", () => {
    assert.ok(firstFrame, "no game frame on the canvas within 5 s");
    assert.deepEqual(consoleErrors, []);
  });

  test("the page is titled and the canvas has the focus", async () => {
    assert.equal(await page.title(), "삐약쾅!!");
    assert.equal(await page.evaluate(() => document.activeElement.id), "canvas");
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("canvas")).imageRendering),
                 "pixelated");
  });

  test("the first HUD line has the native build's pixels", async () => {
    // Both show a score of 0 after 0 seconds: the native frame 1, and the
    // page's first frame, taken within its first second.
    const native = await decodePng(page, HUD_REFERENCE);
    let differing = 0;
    for (let at = 0; at < WIDTH * HUD_LINE_ROWS * 4; at += 4) if (!samePixel(native, firstFrame, at)) ++differing;
    assert.equal(differing, 0, `${differing} pixels of the first HUD line differ from the native build's`);
    assert.ok(differenceBox(firstFrame, 0, HUD_LINE_ROWS), "the first HUD line shows no text");
  });

  // The frame's work is reported, not held to a figure here: timings on a
  // shared machine are for the benchmark record (BENCHMARKS.md), not a test.
  test("over 10 s the main thread is busy at most 25 % at 20 frames a second", async () => {
    const play = await measurePlay(page, "the 2D canvas");
    assert.ok(play.busyShare <= 0.25, `main thread busy ${(100 * play.busyShare).toFixed(1)} %`);
    assert.equal(play.frames, 200);
    assert.ok(play.framesPerSecond >= 18 && play.framesPerSecond <= 21, `${play.framesPerSecond.toFixed(1)} frames/s`);
  });

  test("outside the HUD, the banner and the sprites the canvas is back.pcx", async () => {
    const shown = await framesShown(page);
    assert.ok(shown > BANNER_FRAMES, "the stage banner is still running");
    const pixels = await canvasPixels(page);
    // The idle chicken, hammer held level, stands at (170, 200) and reaches below the mobs' top.
    const chicken = { left: 160, right: 600, top: 190 };
    let differing = 0;
    let compared = 0;
    for (let y = 0; y < MOB_TOP; ++y) {
      for (let x = 0; x < WIDTH; ++x) {
        if (y < HUD_ROWS && x < 400) continue;
        if (y >= chicken.top && x >= chicken.left && x < chicken.right) continue;
        ++compared;
        if (!samePixel(pixels, BACKGROUND, (y * WIDTH + x) * 4)) ++differing;
      }
    }
    assert.ok(compared > 100000);
    assert.equal(differing, 0, `${differing} of ${compared} background pixels differ`);
  });

  test("arrows move the chicken and do not scroll the page", async () => {
    await page.evaluate(() => {
      window.arrowsPrevented = [];
      window.addEventListener("keydown", (event) => window.arrowsPrevented.push(event.defaultPrevented));
    });
    const cases = [
      { key: "ArrowRight", dx: 1, dy: 0 },
      { key: "ArrowLeft", dx: -1, dy: 0 },
      { key: "ArrowUp", dx: 0, dy: -1 },
      { key: "ArrowDown", dx: 0, dy: 1 },
    ];
    for (const { key, dx, dy } of cases) {
      const before = differenceBox(await canvasPixels(page), HUD_ROWS, MOB_TOP);
      await holdKey(page, key, 400);
      await waitForFrames(page, 2);
      const after = differenceBox(await canvasPixels(page), HUD_ROWS, MOB_TOP);
      assert.ok(before && after, `${key}: no chicken found`);
      // The body bobs by a pixel or two as it animates; a step is 5 pixels.
      const moved = dx !== 0 ? (after.left - before.left) * dx : (after.top - before.top) * dy;
      assert.ok(moved >= 5, `${key}: the chicken went from ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
    }
    assert.ok((await page.evaluate(() => window.arrowsPrevented)).every((prevented) => prevented));
    assert.equal(await page.evaluate(() => window.scrollY), 0);
  });

  test("space swings the hammer", async () => {
    const fresh = await swingPixels(page, () => page.keyboard.down("Space"), () => page.keyboard.up("Space"));
    if (SCREENSHOT) await page.screenshot({ path: SCREENSHOT });
    assert.ok(fresh > 500, `the swing showed ${fresh} pixels beyond the idle chicken`);
  });
});

describe("a missing art file", () => {
  test("shows its alert, then the game plays on", async () => {
    const page = await context().newPage();
    await page.route("**/mop.ani", (route) => route.fulfill({ status: 404, body: "" }));
    const dialogs = [];
    page.on("dialog", (dialog) => {
      dialogs.push(dialog.message());
      setTimeout(() => dialog.accept(), 200);
    });
    await page.goto(baseUrl());
    const frame = await waitForGameFrame(page, 10000);
    assert.deepEqual(dialogs, ["개쇅\n\n파일업어"]);
    assert.ok(frame, "no game frame after the alert");
    await waitForFrames(page, 20);
    await page.close();
  });
});

describe("fullscreen", () => {
  async function canvasScale(page) {
    return page.evaluate(() => {
      const box = document.getElementById("screen").getBoundingClientRect();
      const canvas = document.getElementById("canvas");
      const shown = canvas.getBoundingClientRect();
      return { width: shown.width, height: shown.height, boxWidth: box.width, boxHeight: box.height,
               bufferWidth: canvas.width, ratio: devicePixelRatio, barHidden: document.getElementById("bar").hidden,
               element: document.fullscreenElement ? document.fullscreenElement.id : null };
    });
  }

  // Fullscreen covers the button: the browser's Esc leaves, or F11 again.
  for (const { how, enter, leave } of [
    // Headless chromium has no browser frame to take Esc, so the page leaves as Esc would have it.
    { how: "the button", enter: (page) => page.click("#fullscreen"),
      leave: (page) => page.evaluate(() => document.exitFullscreen()) },
    { how: "F11", enter: (page) => page.keyboard.press("F11"), leave: (page) => page.keyboard.press("F11") },
  ]) {
    test(`${how} puts the picture's container fullscreen, the picture as large as fits, and back`, async () => {
      const page = await context().newPage();
      await page.goto(baseUrl());
      assert.ok(await waitForGameFrame(page, 5000));
      await enter(page);
      await page.waitForFunction(() => document.fullscreenElement !== null);
      await page.waitForTimeout(200);
      const full = await canvasScale(page);
      assert.equal(full.element, "screen");
      assert.equal(full.barHidden, true);
      assert.ok(full.width <= full.boxWidth && full.height <= full.boxHeight, JSON.stringify(full));
      // As large as fits, or a whole number of device pixels a game pixel
      // that comes within a tenth of that.
      const fits = Math.min(full.boxWidth / WIDTH, full.boxHeight / HEIGHT) * full.ratio;
      const scale = full.bufferWidth / WIDTH;
      assert.ok(scale >= fits - 0.01 || (Number.isInteger(scale) && scale >= 0.9 * fits), JSON.stringify(full));
      assert.ok(Math.abs(full.width * HEIGHT - full.height * WIDTH) <= WIDTH, JSON.stringify(full));
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("screen")).backgroundColor),
                   "rgb(0, 0, 0)");
      await leave(page);
      await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
      await page.waitForFunction(() => !document.getElementById("bar").hidden, null, { timeout: 5000 });
      await waitForFrames(page, 5);
      await page.close();
    });
  }
});
