// Browser tests of the page's credits line: it names the font and FreeType,
// shows on the page, and each of its links answers with the licence text
// that the page folder carries, also when a player clicks it.
// Run by scripts/web-test.sh (tests/web/harness.js).
"use strict";
const { describe, before, after, test } = require("node:test");
const assert = require("node:assert/strict");
const { readFileSync } = require("node:fs");
const { join } = require("node:path");
const { usePage, baseUrl, context } = require("./harness.js");

usePage();

const LICENCES = [
  { text: "나눔고딕코딩 (SIL OFL 1.1)", file: "NanumGothicCoding-OFL.txt",
    marks: ["SIL OPEN FONT LICENSE", "Version 1.1", "NanumGothic", "NAVER Corporation"] },
  { text: "FreeType", file: "FreeType-FTL.txt",
    marks: ["The FreeType Project LICENSE", "Portions of this software are copyright © 2022 The FreeType"] },
  { text: "MIT", file: "LICENSE.txt",
    marks: [readFileSync(join(__dirname, "..", "..", "LICENSE"), "utf8")] },
];

describe("the credits line", () => {
  let page;

  before(async () => {
    page = await context().newPage();
    await page.goto(baseUrl());
    await page.waitForSelector("#credits");
  });

  after(async () => page.close());

  test("names the font with its licence and FreeType, where the player sees it", async () => {
    const credits = page.locator("#credits");
    assert.match(await credits.innerText(), /^글꼴: 나눔고딕코딩 \(SIL OFL 1\.1\) · FreeType\b/);
    assert.ok(await credits.isVisible(), "the credits line is hidden");
    const box = await credits.boundingBox();
    const viewport = page.viewportSize();
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width && box.y + box.height <= viewport.height,
              `the credits line lies at ${JSON.stringify(box)}, outside the ${viewport.width}x${viewport.height} page`);
  });

  for (const licence of LICENCES) {
    test(`"${licence.text}" links ${licence.file}, which answers with its text`, async () => {
      const link = page.locator("#credits a", { hasText: licence.text });
      assert.equal(await link.count(), 1, `no single link "${licence.text}"`);
      const url = new URL(await link.getAttribute("href"), baseUrl()).href;
      assert.equal(url, new URL(licence.file, baseUrl()).href);
      const answer = await page.request.get(url);
      assert.equal(answer.status(), 200);
      assert.match(answer.headers()["content-type"], /^text\/plain; charset=utf-8/);
      const body = await answer.text();
      for (const mark of licence.marks) assert.ok(body.includes(mark), `${licence.file} lacks "${mark.slice(0, 60)}"`);
    });
  }

  test("a click opens the licence beside the game, which plays on", async () => {
    const [opened] = await Promise.all([
      context().waitForEvent("page"),
      page.locator("#credits a", { hasText: "FreeType" }).click(),
    ]);
    await opened.waitForLoadState();
    assert.equal(opened.url(), new URL("FreeType-FTL.txt", baseUrl()).href);
    assert.match(await opened.locator("body").innerText(), /The FreeType Project LICENSE/);
    await opened.close();
    assert.equal(page.url(), baseUrl(), "the game's page navigated away");
  });
});
