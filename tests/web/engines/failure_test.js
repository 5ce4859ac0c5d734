// A page that cannot start, in the engine PPIYAK_ENGINE names
// (tests/web/harness.js): served without its .wasm or with it damaged
// (scripts/serve.py --missing, --damage), it says so in the picture's place,
// naming the file, rather than loading forever. Run by scripts/web-test.sh in
// every engine.
"use strict";
const { describe, test } = require("node:test");
const assert = require("node:assert/strict");
const { useEngine, openSession, servePage, stopServer } = require("../harness.js");

useEngine();

// What the page shows of #failure, or what its progress bar says where it has none.
async function failureShown(session) {
  try {
    await session.waitForFunction(() => {
      const failure = document.getElementById("failure");
      return failure !== null && failure.offsetParent !== null;
    }, null, { timeout: 10000, polling: 100 });
  } catch {
    // Told by the caller, with what the page shows instead.
  }
  return session.evaluate(() => {
    const failure = document.getElementById("failure");
    const loading = document.getElementById("loading");
    const canvas = document.getElementById("canvas").getBoundingClientRect();
    if (!failure) return { failure: null, loading: loading ? loading.innerText : null };
    const box = failure.getBoundingClientRect();
    return {
      failure: failure.innerText, role: failure.getAttribute("role"), visible: failure.offsetParent !== null,
      overPicture: box.left < canvas.right && box.right > canvas.left && box.top < canvas.bottom &&
                   box.bottom > canvas.top,
    };
  });
}

describe("a page whose ppiyakkwang.wasm cannot run", () => {
  for (const { how, option } of [
    { how: "missing", option: "--missing" },
    { how: "cut short and damaged", option: "--damage" },
  ]) {
    test(`${how}, shows a message naming it over the picture's place`, async () => {
      const served = await servePage([option, "ppiyakkwang.wasm"], { quiet: true });
      const session = await openSession();
      await session.goto(served.url);
      const shown = await failureShown(session);
      await session.close();
      await stopServer(served);
      assert.ok(shown.failure !== null, `no #failure on the page; it shows "${shown.loading}"`);
      assert.ok(shown.visible, "#failure is hidden");
      assert.equal(shown.role, "alert");
      assert.ok(shown.overPicture, "#failure is not in the picture's place");
      assert.match(shown.failure, /ppiyakkwang\.wasm/);
      // In Korean, with English beneath.
      const lines = shown.failure.split("\n").filter((line) => line.trim() !== "");
      assert.match(lines[0], /[\uAC00-\uD7A3]/);
      assert.ok(lines.slice(1).some((line) => /^[\x20-\x7E]+$/.test(line) && /[A-Za-z]{3,} [A-Za-z]+/.test(line)),
                `no English line beneath the Korean: ${JSON.stringify(lines)}`);
    });
  }
});
