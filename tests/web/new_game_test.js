// Browser tests of a new game: the new-game button starts the game again in
// the same page, as a new instance of the game's module, from the state a
// fresh page starts from; fullscreen, the page and its loaded files stay.
// Alt+F4 ends each game quickly. Run by scripts/web-test.sh
// (tests/web/harness.js).
"use strict";
const { describe, test } = require("node:test");
const assert = require("node:assert/strict");
const { usePage, baseUrl, context, waitForGameFrame, holdKey } = require("./harness.js");

usePage();

const FRAME_PERIOD_MS = 50;
// Two seconds of the game: the first mobs walk on within the first few
// frames, where their random spots tell two seeds apart.
const FIRST_FRAMES = 40;
// Two readings of the page's clock as the game starts, seeding its random
// generator.
const SEED = 7000;
const OTHER_SEED = 12345;

// The page's clock, performance.now(), held by the test: it stands at `at`
// until the test steps it (testClock.step) or lets it run (testClock.run),
// and testClock.hold stands it at a reading again. The game seeds its random
// generator from the clock as it starts; stepped a frame period at a time,
// the clock lets every frame of the game run exactly once.
async function holdClock(page, at) {
  await page.addInitScript((start) => {
    const realNow = performance.now.bind(performance);
    const clock = { at: start, since: -1 };  // since: the real time it runs from, or -1 while it stands
    window.testClock = {
      hold(reading) {
        clock.at = reading;
        clock.since = -1;
      },
      step(ms) { clock.at += ms; },
      run() { clock.since = realNow(); },
    };
    performance.now = () => (clock.since < 0 ? clock.at : clock.at + realNow() - clock.since);
  }, at);
}

// The SHA-256 of each of the game's first `count` pictures, the held clock
// stepped by one frame period after each.
async function firstFrames(page, count) {
  const digests = [];
  for (let frame = 1; frame <= count; ++frame) {
    await page.waitForFunction((shown) => typeof Module !== "undefined" && (Module.ppiyakFrames || 0) >= shown,
                               frame, { polling: 5, timeout: 30000 });
    digests.push(await page.evaluate(async (step) => {
      const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", Module.ppiyakPicture()));
      testClock.step(step);
      return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
    }, FRAME_PERIOD_MS));
  }
  return digests;
}

// Alt+F4 ends the game; the new-game button takes input a second later.
async function endWithAltF4(page) {
  await page.keyboard.press("Alt+F4");
  await page.waitForSelector("#new-game:not([disabled])", { timeout: 10000 });
}

// The page's errors and warnings, for the new games to leave none.
function recordConsole(page) {
  const messages = [];
  page.on("console", (message) => {
    // Blocking the service worker is the harness's own doing.
    if (/Service Worker registration blocked/.test(message.text())) return;
    if (message.type() === "error" || message.type() === "warning") messages.push(message.text());
  });
  page.on("pageerror", (error) => messages.push(error.message));
  return messages;
}

describe("a new game", () => {
  test("plays its first frames as a fresh page does for the same seed, and as no other seed does",
       { timeout: 120000 }, async () => {
    const fresh = await context().newPage();
    await holdClock(fresh, SEED);
    await fresh.goto(baseUrl());
    const freshFrames = await firstFrames(fresh, FIRST_FRAMES);
    await fresh.close();

    const page = await context().newPage();
    const messages = recordConsole(page);
    await holdClock(page, OTHER_SEED);
    await page.goto(baseUrl());
    const otherSeedFrames = await firstFrames(page, FIRST_FRAMES);
    // The first game leaves its state behind: the chicken walked and swung,
    // the mobs came on, the clock ran.
    await page.evaluate(() => testClock.run());
    await holdKey(page, "ArrowRight", 800);
    await holdKey(page, "Space", 300);
    await endWithAltF4(page);
    await page.evaluate((at) => testClock.hold(at), SEED);
    await page.click("#new-game");
    const newGameFrames = await firstFrames(page, FIRST_FRAMES);

    assert.notDeepEqual(otherSeedFrames, freshFrames, "two seeds gave the same first frames");
    assert.deepEqual(newGameFrames, freshFrames);
    assert.deepEqual(messages, []);
    await page.close();
  });

  test("keeps fullscreen, the page and its files: nothing is fetched again", { timeout: 60000 }, async () => {
    const page = await context().newPage();
    await page.goto(baseUrl());
    assert.ok(await waitForGameFrame(page, 5000));
    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.evaluate(() => { window.samePage = true; });
    await endWithAltF4(page);
    const fetched = [];
    page.on("request", (request) => fetched.push(request.url()));
    // The button has the focus once it takes input.
    await page.keyboard.press("Enter");
    assert.ok(await waitForGameFrame(page, 5000), "no new game after the button");
    const after = await page.evaluate(() => ({
      fullscreen: document.fullscreenElement === document.getElementById("screen"),
      samePage: window.samePage === true,
      endingShown: !document.getElementById("ending").hidden,
      status: document.getElementById("status").textContent,
      keysTo: document.activeElement.id,
    }));
    assert.deepEqual(after, { fullscreen: true, samePage: true, endingShown: false,
                              status: "화살표: 움직이기, 스페이스: 내려치기", keysTo: "canvas" });
    assert.deepEqual(fetched, []);
    await page.close();
  });

  test("leaves the games before it to the garbage collector, game after game", { timeout: 60000 }, async () => {
    const page = await context().newPage();
    await page.goto(baseUrl());
    assert.ok(await waitForGameFrame(page, 5000));
    for (let game = 1; game <= 2; ++game) {
      await page.evaluate((name) => { window[name] = new WeakRef(Module); }, `game${game}`);
      await endWithAltF4(page);
      await page.click("#new-game");
      assert.ok(await waitForGameFrame(page, 5000), `no game ${game + 1}`);
    }
    const session = await page.context().newCDPSession(page);
    await session.send("HeapProfiler.collectGarbage");
    const alive = await page.evaluate(() => [1, 2].filter((game) => window[`game${game}`].deref() !== undefined));
    await session.detach();
    assert.deepEqual(alive, [], "the modules of these games are still held");
    await page.close();
  });
});
