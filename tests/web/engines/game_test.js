// A whole game in the engine PPIYAK_ENGINE names (tests/web/harness.js), as a
// player sees it: the chicken stands where mobs come by with the space bar
// held, so that its swings kill some; stage 1 ends short of its quota when
// its last mob has gone, about 110 s in, and with it the game. The ending
// shows over the last frame with the score the kills made; the new-game
// button then brings a fresh game's HUD. Run by scripts/web-test.sh in every
// engine.
"use strict";
const { describe, test } = require("node:test");
const assert = require("node:assert/strict");
const {
  WIDTH, HUD_LINE_ROWS, HUD_REFERENCE, SCREENSHOT, ENGINE_NAME, useEngine, openSession, baseUrl, pageErrors,
  canvasPixels, samePixel, isGameFrame, decodePng, waitForGameFrame,
} = require("../harness.js");

useEngine();

// A stage of 20 frames a second takes about 110 s; a loaded machine shows
// fewer frames a second, and the stage takes as many frames.
const GAME_MS = 400000;
const FRESH_GAME_MS = 20000;

// Whether, within timeoutMs, the picture shows the first HUD line of `native`
// (a score of 0 after 0 seconds), asked again through a navigation.
async function showsFreshHud(session, native, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const pixels = await canvasPixels(session).catch(() => null);
    if (pixels && isGameFrame(pixels)) {
      let same = true;
      for (let at = 0; same && at < WIDTH * HUD_LINE_ROWS * 4; at += 4) same = samePixel(native, pixels, at);
      if (same) return true;
    }
    await session.waitForTimeout(20);
  }
  return false;
}

describe("a whole game", () => {
  test("ends over its last frame with the kills' score, and the button starts a fresh game",
       { timeout: GAME_MS + 120000 }, async () => {
    const session = await openSession();
    await session.goto(baseUrl());
    assert.ok(await waitForGameFrame(session, 10000), "no game frame within 10 s");
    // The chicken's hit area, where it starts, lies across the path of one
    // mob in eight; held, the space bar swings again as each swing ends.
    await session.keyboard.down("Space");
    const ended = await session.waitForFunction(() => !document.getElementById("ending").hidden, null,
                                                { timeout: GAME_MS, polling: 500 }).then(() => true, () => false);
    await session.keyboard.up("Space");
    assert.ok(ended, "the game did not end");
    const ending = await session.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect();
      const overlay = box("ending");
      const picture = box("canvas");
      return {
        title: document.getElementById("ending-title").innerText,
        score: document.getElementById("ending-score").innerText,
        status: document.getElementById("status").innerText,
        overPicture: Math.abs(overlay.left - picture.left) < 1 && Math.abs(overlay.top - picture.top) < 1 &&
                     Math.abs(overlay.width - picture.width) < 1 && Math.abs(overlay.height - picture.height) < 1,
      };
    });
    assert.equal(ending.title, "게임이 끝났습니다");
    assert.equal(ending.status, "게임이 끝났습니다.");
    assert.ok(ending.overPicture, "the ending does not lie over the picture");
    const score = /^점수 (\d+)점 · 최고 콤보 (\d+)$/.exec(ending.score);
    assert.ok(score, `the ending says "${ending.score}"`);
    assert.ok(Number(score[1]) > 0 && Number(score[1]) % 100 === 0, `a score of ${score[1]} after a stage of swings`);
    assert.ok(isGameFrame(await canvasPixels(session)), "the last frame is gone from the canvas");
    if (SCREENSHOT) await session.screenshot({ path: SCREENSHOT.replace(/\.png$/, `-ending-${ENGINE_NAME}.png`) });

    // The button takes no input for its first second.
    await session.waitForFunction(() => !document.getElementById("new-game").disabled, null, { timeout: 5000 });
    const native = await decodePng(session, HUD_REFERENCE);
    await session.click("#new-game");
    assert.ok(await showsFreshHud(session, native, FRESH_GAME_MS), "no fresh game's HUD after the new-game button");
    assert.equal(await session.evaluate(() => document.getElementById("ending").hidden), true);
    assert.deepEqual(await pageErrors(session), []);
  });
});
