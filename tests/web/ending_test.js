// Browser test of the web build: the end of a game, played out in full
// (nobody at the keys) on the page's 2D canvas, which keeps up on a small
// machine. Run by scripts/web-test.sh (tests/web/harness.js).
"use strict";
const { describe, test } = require("node:test");
const assert = require("node:assert/strict");
const { usePage, baseUrl, context, canvasPixels, isGameFrame, framesShown, waitForGameFrame } = require("./harness.js");

usePage();

describe("the end of a game", () => {
  // Nobody plays: stage 1 ends once its last mob has walked off, about 110 s
  // in, short of its quota, and that ends the game.
  test("says so over the last frame in fullscreen, with the score; Space does not start a new game, the button does",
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

    await Promise.all([page.waitForEvent("load"), page.keyboard.press("Enter")]);
    assert.ok(await waitForGameFrame(page, 5000), "no new game after the button");
    assert.equal(await page.isHidden("#ending"), true);
    await page.close();
  });
});
