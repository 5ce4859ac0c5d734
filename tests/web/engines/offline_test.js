// Play offline in the engine PPIYAK_ENGINE names (tests/web/harness.js):
// once the page has loaded and its service worker has taken it over, the
// server is stopped, which every engine's network sees alike, and the page
// loads again and plays from the worker's cache. Run by scripts/web-test.sh
// in every engine.
"use strict";
const { describe, test } = require("node:test");
const assert = require("node:assert/strict");
const { useEngine, openSession, servePage, stopServer, pageErrors, waitForGameFrame } = require("../harness.js");

useEngine();

describe("offline after one visit", () => {
  test("with the server stopped the page loads again and plays", async () => {
    const served = await servePage();
    const session = await openSession();
    await session.goto(served.url);
    assert.ok(await waitForGameFrame(session, 10000), "no game frame on the first visit");
    // The worker controls the page once its install has cached every file.
    await session.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null,
                                  null, { timeout: 30000, polling: 100 });
    assert.deepEqual(await pageErrors(session), []);

    await stopServer(served);
    await session.reload();
    assert.ok(await waitForGameFrame(session, 10000), "no game frame offline");
    const offline = await session.evaluate(async () => {
      let reached = true;
      try {
        await fetch("not-in-the-page");
      } catch {
        reached = false;
      }
      return { reached, errors: window.ppiyakPageErrors };
    });
    assert.equal(offline.reached, false, "the server still answers");
    assert.deepEqual(offline.errors, []);
  });
});
