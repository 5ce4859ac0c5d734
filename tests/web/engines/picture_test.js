// The page's picture read back from the canvas's drawing buffer in the engine
// PPIYAK_ENGINE names (tests/web/harness.js), through the present it has
// (WebGL2, or the 2D canvas where the engine has none): at 640x480 and 2x
// every device pixel is its game pixel's colour by the layer's 5-5-5 rule, at
// 1.5x the centre of each game pixel's block is. Run by scripts/web-test.sh
// in every engine.
"use strict";
const { describe, before, test } = require("node:test");
const assert = require("node:assert/strict");
const { ENGINE, useEngine, openSession, baseUrl, pageErrors, isGameFrame, waitForGameFrame } = require("../harness.js");
const { drawnAt, misdrawn, centres, differingPixels } = require("../picture.js");

useEngine();

const SIZES = [
  { width: 640, height: 480, exact: true },
  { width: 1280, height: 960, exact: true },
  { width: 960, height: 720, exact: false },
];

describe(`the picture through ${ENGINE.webgl2 ? "WebGL2" : "the 2D canvas"}`, () => {
  let session;

  before(async () => {
    session = await openSession();
    await session.goto(baseUrl());
    assert.ok(await waitForGameFrame(session, 10000), "no game frame within 10 s");
  });

  for (const { width, height, exact } of SIZES) {
    test(`at ${width}x${height} ${exact ? "every device pixel is its game pixel's colour" :
                                          "the centre of each game pixel's block has its colour"}`, async () => {
      const reading = await drawnAt(session, width, height);
      assert.equal(reading.webgl, ENGINE.webgl2);
      assert.equal(reading.glError, 0, `WebGL2 raised error 0x${reading.glError.toString(16)}`);
      assert.ok(isGameFrame(reading.picture), "the present keeps no game frame");
      assert.ok(isGameFrame(centres(reading)), "the drawing buffer shows no game frame");
      if (exact) assert.deepEqual(misdrawn(reading), []);
      else assert.equal(differingPixels(centres(reading), reading.picture), 0);
    });
  }

  test("nothing went into the page's record of errors", async () => {
    assert.deepEqual(await pageErrors(session), []);
  });
});
