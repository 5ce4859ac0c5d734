// Browser tests of the web build: the end of a game, played out in full
// (nobody at the keys) or cut short by Alt+F4, on the page's 2D canvas,
// which keeps up on a small machine. Run by scripts/web-test.sh
// (tests/web/harness.js).
"use strict";
const { describe, test } = require("node:test");
const assert = require("node:assert/strict");
const { mkdtempSync, rmSync } = require("node:fs");
const { tmpdir } = require("node:os");
const { join } = require("node:path");
const { WIDTH, HUD_LINE_ROWS, usePage, baseUrl, context, canvasPixels, isGameFrame, framesShown, waitForGameFrame,
        decodePng, holdKey } = require("./harness.js");

usePage();

describe("the end of a game", () => {
  // Nobody plays: stage 1 ends once its last mob has walked off, about 110 s
  // in, short of its quota, and that ends the game.
  test("says so over the last frame in fullscreen, with the score; Space does not start a new game, the button does, " +
       "still in fullscreen",
       { timeout: 240000 }, async () => {
    const page = await context().newPage();
    await page.goto(baseUrl());
    assert.ok(await waitForGameFrame(page, 5000));
    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.evaluate(() => { window.sameGame = true; });
    await page.waitForSelector("#ending:not([hidden])", { timeout: 200000 });
    // A player still hammering away clicks at once.
    const lockedAtClick = await page.$eval("#new-game", (button) => button.disabled);
    await page.click("#new-game", { force: true });
    const ending = await page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect();
      const overlay = box("ending");
      const picture = box("canvas");
      return { inFullscreen: document.fullscreenElement.contains(document.getElementById("ending")),
               overPicture: overlay.left === picture.left && overlay.top === picture.top &&
                            overlay.width === picture.width && overlay.height === picture.height,
               text: document.getElementById("ending").innerText, sameGame: window.sameGame === true };
    });
    assert.deepEqual({ ...ending, text: undefined },
                     { inFullscreen: true, overPicture: true, text: undefined, sameGame: true });
    assert.equal(lockedAtClick, true, "the new-game button took input at once");
    assert.match(ending.text, /게임이 끝났습니다/);
    assert.match(ending.text, /점수 0점 · 최고 콤보 3/);
    assert.equal(await page.textContent("#status"), "게임이 끝났습니다.");
    const framesAtEnd = await framesShown(page);
    const last = await canvasPixels(page);
    assert.ok(isGameFrame(last), "the last frame is gone from the canvas");

    // And on Space, before the button takes input and after.
    for (let i = 0; i < 8; ++i) {
      await page.keyboard.press("Space");
      await page.waitForTimeout(200);
    }
    assert.equal(await page.evaluate(() => window.sameGame), true, "a new game started");
    assert.equal(await framesShown(page), framesAtEnd, "frames still come after the game ended");
    assert.ok((await canvasPixels(page)).equals(last), "the last frame changed after the game ended");
    assert.equal(await page.evaluate(() => document.activeElement.id), "new-game");

    await page.keyboard.press("Enter");
    assert.ok(await waitForGameFrame(page, 5000), "no new game after the button");
    assert.deepEqual(await page.evaluate(() => ({ endingHidden: document.getElementById("ending").hidden,
                                                  inFullscreen: document.fullscreenElement !== null,
                                                  samePage: window.sameGame === true })),
                     { endingHidden: true, inFullscreen: true, samePage: true });
    await page.close();
  });

  // The score's first digit on the HUD's top line, which changes with the first kill.
  const scoreDigit = (pixels) => Buffer.concat(
    Array.from({ length: HUD_LINE_ROWS }, (_, y) => pixels.subarray(y * WIDTH * 4, (y * WIDTH + 14) * 4)));

  test("on Alt+F4 says so over the last frame, with the score the game made", { timeout: 120000 }, async () => {
    const page = await context().newPage();
    await page.goto(baseUrl());
    const first = await waitForGameFrame(page, 5000);
    assert.ok(first);
    // The hammer swings where the mobs walk on until one is hit.
    const deadline = Date.now() + 90000;
    let scored = false;
    while (!scored && Date.now() < deadline) {
      await holdKey(page, "Space", 150);
      scored = !scoreDigit(await canvasPixels(page)).equals(scoreDigit(first));
    }
    assert.ok(scored, "no mob was hit in 90 s");
    await page.keyboard.press("Alt+F4");
    await page.waitForSelector("#ending:not([hidden])", { timeout: 10000 });
    assert.match(await page.textContent("#ending-score"), /^점수 [1-9]\d*00점 · 최고 콤보 \d+$/);
    assert.equal(await page.textContent("#status"), "게임이 끝났습니다.");
    const last = await canvasPixels(page);
    assert.ok(isGameFrame(last), "the last frame is gone from the game's picture");
    // And from the screen: under the overlay's shade the picture still shows.
    const folder = mkdtempSync(join(tmpdir(), "ppiyak-web-ending-"));
    try {
      const shot = join(folder, "ending.png");
      await page.locator("#canvas").screenshot({ path: shot });
      const shown = await decodePng(page, shot);
      let lit = 0;
      for (let at = 0; at < shown.length; at += 4) if (Math.max(shown[at], shown[at + 1], shown[at + 2]) > 24) ++lit;
      assert.ok(lit > 0.8 * shown.length / 4, `${lit} of ${shown.length / 4} pixels show under the overlay`);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    await page.close();
  });
});
