// Browser tests of a page that cannot start: a missing, damaged or cut-off
// file, or a WebAssembly the browser cannot compile, stops the progress bar
// and puts a message in the picture's place (#failure), in Korean with
// English beneath, naming what failed; a WebGL2 context lost for good gives
// way to a 2D canvas and the game plays on, or, where there is none, says so. WebGL2 on SwiftShader, for the
// lost context. Keeps a picture of the page without its .wasm beside
// PPIYAK_WEB_SCREENSHOT. Run by scripts/web-test.sh (tests/web/harness.js).
"use strict";
const { describe, test } = require("node:test");
const assert = require("node:assert/strict");
const { SCREENSHOT, usePage, baseUrl, context, waitForGameFrame, waitForFrames, framesShown } = require("./harness.js");

usePage({ gpu: true });

// A file as the server has it, with one byte changed at `share` of its length.
async function damaged(route, share) {
  const response = await route.fetch();
  const body = Buffer.from(await response.body());
  body[Math.floor(share * (body.length - 1))] ^= 0x5A;
  await route.fulfill({ status: 200, contentType: response.headers()["content-type"], body });
}

const FAILURES = [
  { how: "without the .wasm", shot: "-failure.png", korean: "파일이 없습니다: ppiyakkwang.wasm", english: "A file is missing: ppiyakkwang.wasm",
    prepare: (page) => page.route("**/ppiyakkwang.wasm", (route) => route.fulfill({ status: 404, body: "" })) },
  // One byte in the code: the browser would not compile it either.
  { how: "with the .wasm damaged in its code", korean: "파일이 손상되었습니다: ppiyakkwang.wasm",
    english: "A file is damaged: ppiyakkwang.wasm",
    prepare: (page) => page.route("**/ppiyakkwang.wasm", (route) => damaged(route, 0.3)) },
  // Its last byte, in the data: it compiles and would run.
  { how: "with the .wasm damaged in its last byte", korean: "파일이 손상되었습니다: ppiyakkwang.wasm",
    english: "A file is damaged: ppiyakkwang.wasm",
    prepare: (page) => page.route("**/ppiyakkwang.wasm", (route) => damaged(route, 1)) },
  { how: "with an art file damaged", korean: "파일이 손상되었습니다: back.pcx", english: "A file is damaged: back.pcx",
    prepare: (page) => page.route("**/back.pcx", (route) => damaged(route, 0.5)) },
  { how: "with the .wasm's download cut off", korean: "내려받지 못했습니다: ppiyakkwang.wasm",
    english: "The download failed: ppiyakkwang.wasm",
    prepare: (page) => page.route("**/ppiyakkwang.wasm", (route) => route.abort("connectionreset")) },
  { how: "without the runtime's script", korean: "내려받지 못했습니다: ppiyakkwang.js",
    english: "The download failed: ppiyakkwang.js",
    prepare: (page) => page.route("**/ppiyakkwang.js", (route) => route.fulfill({ status: 404, body: "" })) },
  // As a browser without WebAssembly SIMD finds the game's code: a function
  // type whose result is a value type it does not know.
  { how: "where the browser cannot compile the game", korean: "이 브라우저에서는 게임을 컴파일할 수 없습니다 (WebAssembly)",
    english: "The game could not be compiled in this browser (WebAssembly)",
    prepare: (page) => page.addInitScript(() => {
      const unknown = new Uint8Array([0, 0x61, 0x73, 0x6D, 1, 0, 0, 0, 1, 5, 1, 0x60, 0, 1, 0x42]);
      WebAssembly.instantiateStreaming = () => WebAssembly.compile(unknown);
      WebAssembly.instantiate = () => WebAssembly.compile(unknown);
    }) },
];

describe("a page that cannot start", () => {
  for (const failure of FAILURES) {
    test(`${failure.how} says so where the picture would be, and its bar stops`, async () => {
      const page = await context().newPage();
      await failure.prepare(page);
      await page.goto(baseUrl());
      await page.waitForSelector("#failure", { state: "visible", timeout: 20000 });
      // Long enough for a bar that still moved, or a game that still started, to show.
      await page.waitForTimeout(500);
      if (SCREENSHOT && failure.shot) await page.screenshot({ path: SCREENSHOT.replace(/\.png$/, failure.shot) });
      const shown = await page.evaluate(() => {
        const box = document.getElementById("failure");
        const place = (element) => JSON.stringify(element.getBoundingClientRect());
        const bar = document.getElementById("loading");
        return {
          role: box.getAttribute("role"),
          lines: [...box.children].map((line) => [line.lang, line.textContent]),
          inPicture: place(box) === place(document.getElementById("picture")),
          barShown: bar !== null && bar.offsetParent !== null,
          frames: Module.ppiyakFrames || 0,
        };
      });
      assert.deepEqual(shown, { role: "alert", lines: [["ko", failure.korean], ["en", failure.english]],
                                inPicture: true, barShown: false, frames: 0 });
      await page.close();
    });
  }
});

describe("a WebGL2 context lost", () => {
  // The canvas at the picture's own size, so that the 2D canvas's pixels are the picture's.
  const SIZE = { width: 700, height: 600 };

  for (const { how, restoreMs, takenOver } of [
    { how: "and given back at once keeps WebGL2", restoreMs: 500, takenOver: false },
    { how: "for good gives way to a 2D canvas, and the game plays on", restoreMs: null, takenOver: true },
  ]) {
    test(how, { timeout: 60000 }, async () => {
      const page = await context().newPage();
      await page.setViewportSize(SIZE);
      await page.goto(baseUrl());
      assert.ok(await waitForGameFrame(page, 20000), "no game frame");
      await page.evaluate((ms) => {
        const lose = Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
        lose.loseContext();
        if (ms !== null) setTimeout(() => lose.restoreContext(), ms);
      }, restoreMs);
      await page.waitForTimeout(4000);
      const framesThen = await framesShown(page);
      await waitForFrames(page, 20);
      const seen = await page.evaluate(() => {
        const surface = Module.canvas.nextElementSibling;
        const overlay = surface instanceof HTMLCanvasElement ? surface : null;
        const picture = Module.ppiyakPicture();
        let differing = -1;
        if (overlay) {
          const drawn = overlay.getContext("2d").getImageData(0, 0, overlay.width, overlay.height).data;
          differing = 0;
          for (let i = 0; i < picture.length; i += 4) {
            if (drawn[i] !== picture[i] || drawn[i + 1] !== picture[i + 1] || drawn[i + 2] !== picture[i + 2]) ++differing;
          }
        }
        return {
          overlay: overlay ? [overlay.width, overlay.height] : null,
          differing,
          contextLost: Module.canvas.getContext("webgl2").isContextLost(),
          failureShown: !document.getElementById("failure").hidden,
        };
      });
      assert.ok((await framesShown(page)) >= framesThen + 20, "the game stopped");
      assert.equal(seen.failureShown, false);
      if (takenOver) {
        assert.deepEqual(seen.overlay, [640, 480]);
        assert.equal(seen.differing, 0, "the 2D canvas does not show the picture");
        assert.equal(seen.contextLost, true);
      } else {
        assert.equal(seen.overlay, null);
        assert.equal(seen.contextLost, false);
      }
      // The picture, read from the 2D canvas's rows or the WebGL2 texture, is the game's.
      assert.ok(await waitForGameFrame(page, 5000), "no game frame after the loss");
      await page.close();
    });
  }

  test("for good where no 2D canvas can be had either says so in the picture's place", { timeout: 60000 }, async () => {
    const page = await context().newPage();
    await page.goto(baseUrl());
    assert.ok(await waitForGameFrame(page, 20000), "no game frame");
    await page.evaluate(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function(type, options) {
        return type === "2d" ? null : getContext.call(this, type, options);
      };
      Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context").loseContext();
    });
    await page.waitForSelector("#failure", { state: "visible", timeout: 10000 });
    const lines = await page.$$eval("#failure p", (found) => found.map((line) => line.textContent));
    assert.deepEqual(lines, ["화면을 그릴 수 없습니다: 그림의 컨텍스트를 잃었습니다 (WebGL2)",
                             "The picture cannot be drawn: its context was lost (WebGL2)"]);
    assert.equal(await page.evaluate(() => Module.canvas.nextElementSibling instanceof HTMLCanvasElement), false);
    await page.close();
  });
});
