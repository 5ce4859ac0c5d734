// The keyboard in the engine PPIYAK_ENGINE names (tests/web/harness.js): each
// arrow moves the chicken its way without scrolling the page, and the space
// bar swings the hammer. (A swing that kills is in game_test.js, where a
// whole stage gives the mobs time to come by.) Run by scripts/web-test.sh in
// every engine.
"use strict";
const { describe, before, test } = require("node:test");
const assert = require("node:assert/strict");
const {
  WIDTH, HUD_ROWS, MOB_TOP, BANNER_FRAMES, BACKGROUND, useEngine, openSession, baseUrl, pageErrors,
  canvasPixels, samePixel, differenceBox, waitForFrames, waitForGameFrame, holdKey,
} = require("../harness.js");

useEngine();

describe("the keyboard", () => {
  let session;

  before(async () => {
    session = await openSession();
    await session.goto(baseUrl());
    assert.ok(await waitForGameFrame(session, 10000), "no game frame within 10 s");
    // Past the stage banner, which would hide the chicken's moves.
    await waitForFrames(session, BANNER_FRAMES);
    await session.evaluate(() => {
      window.keysPrevented = [];
      window.addEventListener("keydown", (event) => window.keysPrevented.push(event.defaultPrevented));
    });
  });

  const chickenBox = async () => {
    const box = differenceBox(await canvasPixels(session), HUD_ROWS, MOB_TOP);
    assert.ok(box, "no chicken on the picture");
    return box;
  };

  for (const { key, dx, dy } of [
    { key: "ArrowRight", dx: 1, dy: 0 },
    { key: "ArrowLeft", dx: -1, dy: 0 },
    { key: "ArrowDown", dx: 0, dy: 1 },
    { key: "ArrowUp", dx: 0, dy: -1 },
  ]) {
    test(`${key} moves the chicken and does not scroll the page`, async () => {
      const before = await chickenBox();
      await holdKey(session, key, 400);
      await waitForFrames(session, 2);
      const after = await chickenBox();
      // The body bobs by a pixel or two as it animates; a step is 5 pixels.
      const moved = dx !== 0 ? (after.left - before.left) * dx : (after.top - before.top) * dy;
      assert.ok(moved >= 5, `the chicken went from ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
      assert.equal(await session.evaluate(() => window.scrollY), 0);
    });
  }

  test("space swings the hammer", async () => {
    // Every pixel the idle chicken covers over a few of its frames; the swing
    // shows the hammer where the idle chicken never is.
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
      await waitForFrames(session, 1);
      fresh(await canvasPixels(session), true);
    }
    let most = 0;
    await session.keyboard.down("Space");
    for (let i = 0; i < 10; ++i) {
      await waitForFrames(session, 1);
      most = Math.max(most, fresh(await canvasPixels(session), false));
    }
    await session.keyboard.up("Space");
    assert.ok(most > 500, `the swing showed ${most} pixels beyond the idle chicken`);
  });

  test("the game's keys went to the game alone, with nothing in the page's record of errors", async () => {
    const prevented = await session.evaluate(() => window.keysPrevented);
    assert.ok(prevented.length >= 5, `the page saw ${prevented.length} key presses`);
    assert.ok(prevented.every((done) => done), JSON.stringify(prevented));
    assert.deepEqual(await pageErrors(session), []);
  });
});
