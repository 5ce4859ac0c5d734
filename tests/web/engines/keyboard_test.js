// The keyboard in the engine PPIYAK_ENGINE names (tests/web/harness.js): each
// arrow moves the chicken its way without scrolling the page, and the space
// bar swings the hammer. (A swing that kills is in game_test.js, where a
// whole stage gives the mobs time to come by.) Run by scripts/web-test.sh in
// every engine.
"use strict";
const { describe, before, test } = require("node:test");
const assert = require("node:assert/strict");
const {
  BANNER_FRAMES, useEngine, openSession, baseUrl, pageErrors, waitForFrames, waitForGameFrame, holdKey,
  chickenBox, swingPixels,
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

  for (const { key, dx, dy } of [
    { key: "ArrowRight", dx: 1, dy: 0 },
    { key: "ArrowLeft", dx: -1, dy: 0 },
    { key: "ArrowDown", dx: 0, dy: 1 },
    { key: "ArrowUp", dx: 0, dy: -1 },
  ]) {
    test(`${key} moves the chicken and does not scroll the page`, async () => {
      const before = await chickenBox(session);
      await holdKey(session, key, 400);
      await waitForFrames(session, 2);
      const after = await chickenBox(session);
      // The body bobs by a pixel or two as it animates; a step is 5 pixels.
      const moved = dx !== 0 ? (after.left - before.left) * dx : (after.top - before.top) * dy;
      assert.ok(moved >= 5, `the chicken went from ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
      assert.equal(await session.evaluate(() => window.scrollY), 0);
    });
  }

  test("space swings the hammer", async () => {
    const most = await swingPixels(session, () => session.keyboard.down("Space"),
                                   () => session.keyboard.up("Space"));
    assert.ok(most > 500, `the swing showed ${most} pixels beyond the idle chicken`);
  });

  test("the game's keys went to the game alone, with nothing in the page's record of errors", async () => {
    const prevented = await session.evaluate(() => window.keysPrevented);
    assert.ok(prevented.length >= 5, `the page saw ${prevented.length} key presses`);
    assert.ok(prevented.every((done) => done), JSON.stringify(prevented));
    assert.deepEqual(await pageErrors(session), []);
  });
});
