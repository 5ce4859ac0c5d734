// The page's load and first frame in the engine PPIYAK_ENGINE names
// (tests/web/harness.js): a game frame on the canvas, through the present the
// engine has, the first HUD line with the native build's pixels, and nothing
// in the page's own record of its errors. Run by scripts/web-test.sh in every
// engine.
"use strict";
const { describe, before, test } = require("node:test");
const assert = require("node:assert/strict");
const {
  ENGINE, ENGINE_NAME, WIDTH, HUD_LINE_ROWS, HUD_REFERENCE, SCREENSHOT, useEngine, openSession, baseUrl, pageErrors,
  waitForGameFrame, samePixel, differenceBox, decodePng, waitForFrames,
} = require("../harness.js");

useEngine();

describe("the first load", () => {
  let session;
  let firstFrame;

  before(async () => {
    session = await openSession();
    await session.goto(baseUrl());
    firstFrame = await waitForGameFrame(session, 10000);
  });

  test("shows a game frame within 10 s, titled, with nothing in the page's record of errors", async () => {
    assert.ok(firstFrame, "no game frame on the canvas within 10 s");
    assert.equal(await session.evaluate(() => document.title), "삐약쾅!!");
    await waitForFrames(session, 5);
    assert.deepEqual(await pageErrors(session), []);
  });

  test(`presents through ${ENGINE.webgl2 ? "WebGL2" : "the 2D canvas"}, the picture pixelated`, async () => {
    const shown = await session.evaluate(() => {
      const canvas = document.getElementById("canvas");
      return { webgl2: canvas.getContext("webgl2") !== null, rendering: getComputedStyle(canvas).imageRendering };
    });
    assert.equal(shown.webgl2, ENGINE.webgl2);
    // WebKit names the value by its older alias.
    assert.match(shown.rendering, /^(pixelated|crisp-edges|-webkit-optimize-contrast)$/);
  });

  test("the first HUD line has the native build's pixels", async () => {
    // Both show a score of 0 after 0 seconds: the native frame 1, and the
    // page's first game frame, taken within its first second.
    const native = await decodePng(session, HUD_REFERENCE);
    let differing = 0;
    for (let at = 0; at < WIDTH * HUD_LINE_ROWS * 4; at += 4) if (!samePixel(native, firstFrame, at)) ++differing;
    assert.equal(differing, 0, `${differing} pixels of the first HUD line differ from the native build's`);
    assert.ok(differenceBox(firstFrame, 0, HUD_LINE_ROWS), "the first HUD line shows no text");
    if (SCREENSHOT) await session.screenshot({ path: SCREENSHOT.replace(/\.png$/, `-${ENGINE_NAME}.png`) });
  });
});
