// The page's pace where the browser is slow to give the game its turn: after
// a spell of a busy main thread, and with every timer late. The game moves
// per frame, so a pace that stays slow is slow motion. Prints the frames a
// second for the benchmark record (bench/pacing.sh reads the "pacing:"
// lines); holds only what a player would see at once. Run by
// scripts/web-test.sh (tests/web/harness.js).
"use strict";
const { describe, test } = require("node:test");
const assert = require("node:assert/strict");
const { usePage, baseUrl, context, waitForFrames, measurePlay } = require("./harness.js");

usePage();

const SPELL_MS = 3000;
const BURST_MS = 120;
const TIMER_LATE_MS = 8;

// The game's page, playing, with `initScript` run before the page's own.
async function openGame(initScript) {
  const page = await context().newPage();
  if (initScript) await page.addInitScript(initScript);
  await page.goto(baseUrl());
  await waitForFrames(page, 20);
  return page;
}

// The page's time at the start of each frame the game began so far.
async function frameStarts(page) {
  return page.evaluate(() => Module.ppiyakFrameStarts.map((start) => start[0]));
}

// Frames begun in each whole second from `from`, for `seconds` seconds.
function framesEachSecond(starts, from, seconds) {
  const counts = new Array(seconds).fill(0);
  for (const start of starts) {
    const second = Math.floor((start - from) / 1000);
    if (second >= 0 && second < seconds) ++counts[second];
  }
  return counts;
}

// The median gap between the frames begun from `from` on, in ms.
function medianGapFrom(starts, from) {
  const after = starts.filter((start) => start >= from);
  const gaps = after.slice(1).map((start, i) => start - after[i]).sort((a, b) => a - b);
  return gaps[Math.floor(gaps.length / 2)];
}

describe("the page's pace", () => {
  test("after 3 s of a main thread busy in 120 ms bursts, the game is back at 20 frames a second",
       { timeout: 60000 }, async () => {
    const page = await openGame();
    // Bursts with a short breath between them, each a task of its own, as a
    // page's heavy script or the browser's own work would take the thread.
    const spellEnd = await page.evaluate(([spellMs, burstMs]) => new Promise((done) => {
      const end = performance.now() + spellMs;
      const burst = () => {
        const until = Math.min(performance.now() + burstMs, end);
        while (performance.now() < until) {}
        if (performance.now() < end) setTimeout(burst, 20); else done(performance.now());
      };
      burst();
    }), [SPELL_MS, BURST_MS]);
    await page.waitForTimeout(5500);
    const starts = await frameStarts(page);
    const counts = framesEachSecond(starts, spellEnd, 5);
    console.log(`pacing: after a ${SPELL_MS / 1000} s busy spell, frames in each second: ${counts.join(", ")}`);
    const gap = medianGapFrom(starts, spellEnd + 1000);
    assert.ok(gap >= 45 && gap <= 56, `median frame gap ${gap} ms from the second second after the spell`);
    // From the second second on, a player sees the game at its own speed
    // (a loaded machine may cost a frame or two).
    for (let second = 1; second < counts.length; ++second) {
      assert.ok(counts[second] >= 17, `second ${second + 1} after the spell: ${counts.join(", ")} frames`);
    }
    await page.close();
  });

  test("with every timer 8 ms late the game keeps 20 frames a second", { timeout: 60000 }, async () => {
    const page = await openGame(`(() => {
      const setTimeoutOnTime = window.setTimeout;
      window.setTimeout = (handler, ms, ...rest) => setTimeoutOnTime(handler, (ms || 0) + ${TIMER_LATE_MS}, ...rest);
    })()`);
    // Long enough for a pace that learnt the late timers as its period to
    // sink: it fell by a frame a second every few seconds.
    await page.waitForTimeout(5000);
    const measuredFrom = await page.evaluate(() => performance.now());
    const play = await measurePlay(page, `pacing: timers ${TIMER_LATE_MS} ms late`);
    assert.ok(play.framesPerSecond >= 18, `${play.framesPerSecond.toFixed(1)} frames a second`);
    const gap = medianGapFrom(await frameStarts(page), measuredFrom);
    assert.ok(gap >= 45 && gap <= 56, `median frame gap ${gap} ms`);
    await page.close();
  });

  test("on time, the main thread is mostly idle between frames", { timeout: 60000 }, async () => {
    const page = await openGame();
    const play = await measurePlay(page, "pacing: timers on time");
    assert.ok(play.framesPerSecond >= 18, `${play.framesPerSecond.toFixed(1)} frames a second`);
    // The figure is the benchmark's; a pace that polled through its waits
    // would keep the thread busy most of the time.
    assert.ok(play.busyShare <= 0.25, `main thread busy ${(100 * play.busyShare).toFixed(1)} %`);
    await page.close();
  });
});
