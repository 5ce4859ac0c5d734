// The page's figures in the engine PPIYAK_ENGINE names (tests/web/harness.js),
// from the frame starts the web backend records by the page's clock
// (Module.ppiyakFrameStarts): the time from the navigation to the first
// frame, and over 20 s of play the frames a second and the gaps between
// frames. Printed as one line for the test report and BENCHMARKS.md;
// reported, not asserted. Run by scripts/web-test.sh in every engine, one
// engine at a time.
"use strict";
const { describe, test } = require("node:test");
const assert = require("node:assert/strict");
const { ENGINE, ENGINE_NAME, useEngine, openSession, baseUrl, waitForGameFrame } = require("../harness.js");

useEngine();

const PLAY_MS = 20000;

describe("the figures", () => {
  test(`the first frame and 20 s of play in ${ENGINE_NAME}`, { timeout: 90000 }, async () => {
    const session = await openSession();
    await session.goto(baseUrl());
    assert.ok(await waitForGameFrame(session, 20000), "no game frame within 20 s");
    // performance.now() counts from the navigation's start.
    const firstFrameMs = await session.evaluate(() => Module.ppiyakFrameStarts[0][0] + Module.ppiyakFrameWork[0]);
    const from = await session.evaluate(() => performance.now());
    await session.waitForTimeout(PLAY_MS);
    const starts = (await session.evaluate(() => Module.ppiyakFrameStarts.map((start) => start[0])))
      .filter((at) => at >= from && at <= from + PLAY_MS);
    assert.ok(starts.length >= 2, `${starts.length} frames in ${PLAY_MS / 1000} s`);
    const gaps = starts.slice(1).map((at, i) => at - starts[i]).sort((a, b) => a - b);
    const framesPerSecond = (starts.length - 1) * 1000 / (starts[starts.length - 1] - starts[0]);
    console.log(`figures ${ENGINE_NAME} (${ENGINE.webgl2 ? "WebGL2" : "2D canvas"}): ` +
                `first frame ${firstFrameMs.toFixed(0)} ms after navigation, ${framesPerSecond.toFixed(1)} frames/s ` +
                `over ${PLAY_MS / 1000} s, frame gap median ${gaps[Math.floor(gaps.length / 2)].toFixed(1)} ms, ` +
                `longest ${gaps[gaps.length - 1].toFixed(1)} ms`);
  });
});
