// Browser tests of the page's layout on the screens players have: the
// new-game button big enough for a finger, the fullscreen button naming F11
// only where there is a keyboard, the side column of a phone held sideways
// breaking its lines between names, and the canvas following a change of
// pixel density that comes without a resize. Keeps a picture of the
// sideways phone beside PPIYAK_WEB_SCREENSHOT. Run by scripts/web-test.sh
// (tests/web/harness.js).
"use strict";
const { describe, test } = require("node:test");
const assert = require("node:assert/strict");
const { SCREENSHOT, usePage, baseUrl, screenContext, waitForGameFrame } = require("./harness.js");

usePage();

const SMALL_PHONE = { width: 360, height: 640, ratio: 3, touch: true };
const PHONE_LANDSCAPE = { width: 750, height: 342, ratio: 3, touch: true };
const DESKTOP = { width: 1280, height: 720 };

async function openGame(screen) {
  const pageContext = await screenContext(screen);
  const page = await pageContext.newPage();
  await page.goto(baseUrl());
  assert.ok(await waitForGameFrame(page, 20000), "no game frame");
  return { pageContext, page };
}

// How many lines the text `words` takes in the element at selector.
function linesOf(page, selector, words) {
  return page.evaluate(([where, text]) => {
    const walker = document.createTreeWalker(document.querySelector(where), NodeFilter.SHOW_TEXT);
    const tops = new Set();
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const at = node.data.indexOf(text);
      if (at < 0) continue;
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + text.length);
      for (const rect of range.getClientRects()) if (rect.width > 0) tops.add(Math.round(rect.top));
      return tops.size;
    }
    return 0;
  }, [selector, words]);
}

describe("the page on a phone and on a desktop", () => {
  test("the new-game button on a 360x640 phone is at least 48x48 CSS pixels", async () => {
    const { pageContext, page } = await openGame(SMALL_PHONE);
    await page.evaluate(() => Module.ppiyakGameOver(120, 3));
    const box = await page.locator("#new-game").boundingBox();
    assert.ok(box.width >= 48 && box.height >= 48, `the button is ${box.width}x${box.height}`);
    await pageContext.close();
  });

  for (const { screen, name, label } of [
    { screen: SMALL_PHONE, name: "a phone", label: "전체 화면" },
    { screen: DESKTOP, name: "a desktop", label: "전체 화면 (F11)" },
  ]) {
    test(`the fullscreen button on ${name} reads "${label}"`, async () => {
      const { pageContext, page } = await openGame(screen);
      assert.equal(await page.textContent("#fullscreen"), label);
      await pageContext.close();
    });
  }

  test("the side column of a phone held sideways breaks its lines between names", async () => {
    const { pageContext, page } = await openGame(PHONE_LANDSCAPE);
    await page.touchscreen.tap(PHONE_LANDSCAPE.width / 2, PHONE_LANDSCAPE.height / 2);
    await page.waitForFunction(() => document.getElementById("bar").classList.contains("side"));
    if (SCREENSHOT) await page.screenshot({ path: SCREENSHOT.replace(/\.png$/, "-side-column.png") });
    for (const [selector, words] of [["#credits", "(SIL OFL 1.1)"], ["#status", "오른쪽\u00a0쾅"],
                                     ["#status", "왼쪽\u00a0십자"]]) {
      assert.equal(await linesOf(page, selector, words), 1, `"${words}" is broken across lines`);
    }
    await pageContext.close();
  });

  // A window moved to a screen of another density: chromium's emulation
  // changes the density but dispatches no change to the page's media
  // queries, which a browser does on such a move; the test dispatches it to
  // the queries on resolution that went from matching to not, as the browser would.
  test("a change of pixel density without a resize sizes the canvas to the new density", async () => {
    const pageContext = await screenContext(DESKTOP);
    await pageContext.addInitScript(() => {
      const matchMedia = window.matchMedia;
      window.resolutionQueries = [];
      window.matchMedia = (query) => {
        const list = matchMedia.call(window, query);
        if (query.includes("resolution")) window.resolutionQueries.push({ list, matched: list.matches });
        return list;
      };
    });
    const page = await pageContext.newPage();
    await page.goto(baseUrl());
    assert.ok(await waitForGameFrame(page, 20000), "no game frame");
    await page.evaluate(() => {
      window.resizes = 0;
      window.addEventListener("resize", () => { ++window.resizes; });
    });
    const session = await pageContext.newCDPSession(page);
    await session.send("Emulation.setDeviceMetricsOverride",
                       { width: DESKTOP.width, height: DESKTOP.height, deviceScaleFactor: 2, mobile: false });
    await page.waitForFunction(() => window.devicePixelRatio === 2);
    await page.evaluate(() => {
      for (const query of window.resolutionQueries) {
        if (query.list.matches !== query.matched) query.list.dispatchEvent(new Event("change"));
      }
    });
    const after = await page.evaluate(() => ({
      buffer: [canvas.width, canvas.height], cssWidth: canvas.getBoundingClientRect().width, resizes: window.resizes,
    }));
    assert.equal(after.resizes, 0, "the density came with a resize: this test shows nothing");
    assert.deepEqual(after.buffer, [Math.round(2 * after.cssWidth), Math.round(2 * after.cssWidth * 3 / 4)]);
    await pageContext.close();
  });
});
