// The player's other hands in the engine PPIYAK_ENGINE names
// (tests/web/harness.js), where its driver can give them: a pad, through a
// stand-in for navigator.getGamepads put in before the page's scripts run
// (drivers with init scripts), and a finger on the touch controls (drivers
// with touch). Each moves the chicken right and swings the hammer. Run by
// scripts/web-test.sh in every engine.
"use strict";
const { describe, before, test } = require("node:test");
const assert = require("node:assert/strict");
const {
  ENGINE, ENGINE_NAME, BANNER_FRAMES, useEngine, openSession, baseUrl, pageErrors, waitForFrames, waitForGameFrame,
  chickenBox, swingPixels,
} = require("../harness.js");

useEngine();

async function openPlayingGame(prepare) {
  const session = await openSession();
  await prepare(session);
  await session.goto(baseUrl());
  assert.ok(await waitForGameFrame(session, 10000), "no game frame within 10 s");
  // Past the stage banner, which would hide the chicken's moves.
  await waitForFrames(session, BANNER_FRAMES);
  return session;
}

// How far right the chicken went while the hand held what `hold` holds, for 400 ms.
async function movedRight(session, hold, release) {
  const before = await chickenBox(session);
  await hold();
  await session.waitForTimeout(400);
  await release();
  // Past the end of any swing, whose body frames stand differently.
  await waitForFrames(session, 12);
  return (await chickenBox(session)).left - before.left;
}

describe("a pad", { skip: !ENGINE.initScripts && `${ENGINE_NAME}'s driver runs no script before the page's` }, () => {
  let session;

  before(async () => {
    session = await openPlayingGame((fresh) => fresh.addInitScript(() => {
      const pad = { index: 0, id: "test pad", connected: true, mapping: "standard", timestamp: 0,
                    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
      window.testPad = pad;
      navigator.getGamepads = () => [pad];
    }));
    await session.evaluate(() => window.dispatchEvent(new Event("gamepadconnected")));
  });

  const button = (index, pressed) => () => session.evaluate(([index, pressed]) => {
    window.testPad.buttons[index].pressed = pressed;
  }, [index, pressed]);

  test("its d-pad's right moves the chicken right", async () => {
    const moved = await movedRight(session, button(15, true), button(15, false));
    assert.ok(moved >= 5, `the chicken went ${moved} pixels`);
  });

  test("its first face button swings the hammer, with nothing in the page's record of errors", async () => {
    const most = await swingPixels(session, button(0, true), button(0, false));
    assert.ok(most > 500, `the swing showed ${most} pixels beyond the idle chicken`);
    assert.deepEqual(await pageErrors(session), []);
  });
});

describe("a finger on the touch controls", { skip: !ENGINE.touch && `${ENGINE_NAME}'s driver has no touch` }, () => {
  let session;
  let controls;

  before(async () => {
    session = await openPlayingGame(async () => {});
    // A first touch anywhere brings the touch controls.
    await session.touchDown(5, 5);
    await session.touchUp();
    await session.waitForFunction(() => !document.getElementById("dpad").hidden, null, { timeout: 5000 });
    controls = await session.evaluate(() => {
      const box = (id) => {
        const shown = document.getElementById(id).getBoundingClientRect();
        return { left: shown.left, top: shown.top, width: shown.width, height: shown.height };
      };
      return { dpad: box("dpad"), hammer: box("hammer") };
    });
  });

  test("on the d-pad's right it moves the chicken right", async () => {
    const { dpad } = controls;
    const moved = await movedRight(session, () => session.touchDown(dpad.left + 0.9 * dpad.width,
                                                                    dpad.top + dpad.height / 2),
                                   () => session.touchUp());
    assert.ok(moved >= 5, `the chicken went ${moved} pixels`);
  });

  test("on the hammer it swings, with nothing in the page's record of errors", async () => {
    const { hammer } = controls;
    const most = await swingPixels(session, () => session.touchDown(hammer.left + hammer.width / 2,
                                                                    hammer.top + hammer.height / 2),
                                   () => session.touchUp());
    assert.ok(most > 500, `the swing showed ${most} pixels beyond the idle chicken`);
    assert.deepEqual(await pageErrors(session), []);
  });
});
