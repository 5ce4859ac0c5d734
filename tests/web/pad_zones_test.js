// Browser tests of the page's gamepads (web/gamepad.js) at the keys they
// hold: the stick's eight directions of 45 degrees outside a round dead zone,
// the standard mapping's d-pad and face buttons and no other button, and pads
// as hands of their own that let go when they go. The pads are plain objects
// that a stubbed navigator.getGamepads lists; the keys are read from the
// queue the page fills for the web backend. Run by scripts/web-test.sh
// (tests/web/harness.js).
"use strict";
const { describe, before, beforeEach, after, test } = require("node:test");
const assert = require("node:assert/strict");
const { usePage, baseUrl, context, waitForGameFrame } = require("./harness.js");

usePage();

const VK_SPACE = 0x20;
const VK_LEFT = 0x25;
const VK_UP = 0x26;
const VK_RIGHT = 0x27;
const VK_DOWN = 0x28;

let page;

function heldKeys() {
  return page.evaluate(() => window.heldKeys());
}

// The held keys once they are `expected`, or as they are after 3 s: a
// release waits for the game to take the key's press.
async function settledKeys(expected) {
  const wanted = JSON.stringify(expected);
  await page.waitForFunction((keys) => JSON.stringify(window.heldKeys()) === keys, wanted, { timeout: 3000 })
    .catch(() => {});
  return heldKeys();
}

// The page polls its pads once an animation frame: after two frames it has
// seen the pads as they are now.
async function setPads(change, argument) {
  await page.evaluate(change, argument);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Before each test: every pad at rest, the one pad 0 listed (plugged in
// again, as the browser says), and nothing held any more.
async function restPads() {
  await setPads(() => {
    window.testPads = [window.makePad(0)];
    window.dispatchEvent(new Event("gamepadconnected"));
  });
  await settledKeys([]);
}

describe("a gamepad", () => {
  before(async () => {
    page = await context().newPage();
    await page.addInitScript(() => {
      window.makePad = (index) => ({
        index, id: `test pad ${index}`, connected: true, mapping: "standard", timestamp: 0,
        axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
      });
      window.testPads = [window.makePad(0)];
      navigator.getGamepads = () => window.testPads;
      // The keys the queued events leave held (an event is vk | down << 8 | ...),
      // in the order of their codes.
      window.queuedKeys = [];
      window.heldKeys = () => {
        const held = new Set();
        for (const event of window.queuedKeys) {
          if (event & 0x100) held.add(event & 0xFF); else held.delete(event & 0xFF);
        }
        return [...held].sort((a, b) => a - b);
      };
    });
    await page.goto(baseUrl());
    assert.ok(await waitForGameFrame(page, 10000), "no game frame");
    // Every key event the page queues for the backend, kept as it goes by.
    await page.evaluate(() => {
      const queue = Module.ppiyakKeys;
      const push = queue.push;
      queue.push = function(...events) {
        window.queuedKeys.push(...events);
        return push.apply(this, events);
      };
    });
  });

  after(async () => page.close());

  beforeEach(restPads);

  describe("the stick", () => {
    const right = [VK_RIGHT], down = [VK_DOWN], left = [VK_LEFT], up = [VK_UP];
    const downRight = [VK_RIGHT, VK_DOWN], downLeft = [VK_LEFT, VK_DOWN];
    const upLeft = [VK_LEFT, VK_UP], upRight = [VK_UP, VK_RIGHT];
    // Degrees from the right, clockwise (the Gamepad API's y grows downwards),
    // and the distance from the middle, of 1.
    for (const [degrees, distance, keys] of [
      [0, 0.9, right], [20, 0.9, right], [-20, 0.9, right],
      [90, 0.9, down], [70, 0.9, down], [110, 0.9, down],
      [180, 0.9, left], [160, 0.9, left], [200, 0.9, left],
      [270, 0.9, up], [250, 0.9, up], [290, 0.9, up],
      [25, 0.9, downRight], [45, 1, downRight], [65, 0.9, downRight],
      [115, 0.9, downLeft], [135, 0.9, downLeft], [155, 0.9, downLeft],
      [205, 0.9, upLeft], [225, 1, upLeft], [245, 0.9, upLeft],
      [295, 0.9, upRight], [315, 0.9, upRight], [335, 0.9, upRight],
      [0, 0.33, []], [0, 0.37, right], [90, 0.33, []], [270, 0.37, up],
      [180, 0.33, []], [180, 0.37, left], [45, 0.33, []], [45, 0.37, downRight],
      [225, 0.33, []], [225, 0.37, upLeft],
    ]) {
      test(`at ${degrees} degrees, ${distance} out, holds [${keys}]`, async () => {
        const radians = degrees * Math.PI / 180;
        await setPads(([x, y]) => {
          window.testPads[0].axes[0] = x;
          window.testPads[0].axes[1] = y;
        }, [distance * Math.cos(radians), distance * Math.sin(radians)]);
        assert.deepEqual(await heldKeys(), keys);
        await setPads(() => {
          window.testPads[0].axes[0] = 0;
          window.testPads[0].axes[1] = 0;
        });
        assert.deepEqual(await settledKeys([]), [], "back in the middle");
      });
    }
  });

  describe("the buttons", () => {
    // The standard mapping's face buttons (0-3) are the space bar, its d-pad
    // (12-15) the arrows; shoulders, triggers, back, start, the sticks' clicks
    // and the home button are no key.
    const KEYS = new Map([[0, [VK_SPACE]], [1, [VK_SPACE]], [2, [VK_SPACE]], [3, [VK_SPACE]],
                          [12, [VK_UP]], [13, [VK_DOWN]], [14, [VK_LEFT]], [15, [VK_RIGHT]]]);
    for (let button = 0; button < 17; ++button) {
      const keys = KEYS.get(button) || [];
      test(`button ${button} holds [${keys}]`, async () => {
        await setPads((index) => {
          window.testPads[0].buttons[index] = { pressed: true, value: 1 };
        }, button);
        assert.deepEqual(await heldKeys(), keys);
      });
    }

    test("a pad without the standard mapping has no d-pad, but its stick and face buttons play", async () => {
      await setPads(() => {
        const pad = window.testPads[0];
        pad.mapping = "";
        for (const index of [12, 13, 14, 15]) pad.buttons[index] = { pressed: true, value: 1 };
      });
      assert.deepEqual(await heldKeys(), []);
      await setPads(() => {
        window.testPads[0].axes[0] = -0.9;
        window.testPads[0].buttons[0] = { pressed: true, value: 1 };
      });
      assert.deepEqual(await heldKeys(), [VK_SPACE, VK_LEFT]);
    });
  });

  describe("pads coming and going", () => {
    for (const { how, gone } of [
      { how: "taken off the list", gone: () => { window.testPads = []; } },
      { how: "listed as disconnected", gone: () => { window.testPads[0].connected = false; } },
      { how: "listed as a hole", gone: () => { window.testPads = [null]; } },
    ]) {
      test(`a pad ${how} lets go of what it held`, async () => {
        await setPads(() => {
          window.testPads[0].buttons[15] = { pressed: true, value: 1 };
          window.testPads[0].axes[1] = 0.9;
        });
        assert.deepEqual(await heldKeys(), [VK_RIGHT, VK_DOWN]);
        await setPads(gone);
        assert.deepEqual(await settledKeys([]), []);
      });
    }

    // Two pads on one arrow: it goes down with the first and up with the last,
    // whether the other lets go or goes.
    for (const { how, letGo } of [
      { how: "lets go", letGo: () => { window.testPads[0].buttons[15] = { pressed: false, value: 0 }; } },
      { how: "goes", letGo: () => { window.testPads = [window.testPads[1]]; } },
    ]) {
      test(`each pad is a hand of its own: one of two on an arrow ${how}, the arrow stays down`, async () => {
        await setPads(() => {
          window.testPads = [window.makePad(0), window.makePad(1)];
          window.dispatchEvent(new Event("gamepadconnected"));
          window.testPads[0].buttons[15] = { pressed: true, value: 1 };
          window.testPads[1].axes[0] = 0.9;
        });
        assert.deepEqual(await heldKeys(), [VK_RIGHT]);
        const queued = await page.evaluate(() => window.queuedKeys.length);
        await setPads(letGo);
        // Past the page's shortest hold and a few polls more: the arrow
        // neither went up nor came down again.
        await page.waitForTimeout(300);
        assert.deepEqual(await page.evaluate((from) => window.queuedKeys.slice(from), queued), []);
        await setPads(() => { window.testPads[window.testPads.length - 1].axes[0] = 0; });
        assert.deepEqual(await settledKeys([]), []);
      });
    }
  });
});
