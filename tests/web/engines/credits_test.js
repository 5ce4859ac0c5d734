// The credits line in the engine PPIYAK_ENGINE names (tests/web/harness.js):
// shown inside the page, and each of its links answers with the licence text
// the page folder carries. Run by scripts/web-test.sh in every engine.
"use strict";
const { describe, before, test } = require("node:test");
const assert = require("node:assert/strict");
const { readFileSync } = require("node:fs");
const { join } = require("node:path");
const { useEngine, openSession, baseUrl } = require("../harness.js");

useEngine();

const LICENCES = [
  { text: "나눔고딕코딩 (SIL OFL 1.1)", file: "NanumGothicCoding-OFL.txt",
    marks: ["SIL OPEN FONT LICENSE", "NanumGothic"] },
  { text: "FreeType", file: "FreeType-FTL.txt", marks: ["The FreeType Project LICENSE"] },
  { text: "MIT", file: "LICENSE.txt", marks: [readFileSync(join(__dirname, "..", "..", "..", "LICENSE"), "utf8")] },
];

describe("the credits line", () => {
  let session;
  let credits;

  before(async () => {
    session = await openSession();
    await session.goto(baseUrl());
    await session.waitForFunction(() => document.getElementById("credits") !== null, null, { timeout: 10000 });
    // Each link as the page has it, and the licence it answers with, read in the page.
    credits = await session.evaluate(async () => {
      const line = document.getElementById("credits");
      const box = line.getBoundingClientRect();
      const links = [];
      for (const link of line.querySelectorAll("a")) {
        const answer = await fetch(link.href);
        links.push({ text: link.textContent, href: link.href, target: link.target, status: answer.status,
                     type: answer.headers.get("Content-Type"), body: await answer.text() });
      }
      return { text: line.innerText, visible: line.offsetParent !== null,
               box: { left: box.left, top: box.top, right: box.right, bottom: box.bottom },
               page: { width: innerWidth, height: innerHeight }, links };
    });
  });

  test("names the font with its licence and FreeType, inside the page", () => {
    assert.match(credits.text, /^글꼴: 나눔고딕코딩 \(SIL OFL 1\.1\) · FreeType\b/);
    assert.ok(credits.visible, "the credits line is hidden");
    const { box, page } = credits;
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= page.width && box.bottom <= page.height,
              `the credits line lies at ${JSON.stringify(box)}, outside the ${page.width}x${page.height} page`);
  });

  for (const licence of LICENCES) {
    test(`"${licence.text}" links ${licence.file}, which answers with its text beside the game`, () => {
      const links = credits.links.filter((link) => link.text === licence.text);
      assert.equal(links.length, 1, `no single link "${licence.text}" in ${JSON.stringify(credits.links)}`);
      const [link] = links;
      assert.equal(link.href, new URL(licence.file, baseUrl()).href);
      assert.equal(link.target, "_blank");
      assert.equal(link.status, 200);
      assert.match(link.type, /^text\/plain; charset=utf-8/);
      for (const mark of licence.marks) {
        assert.ok(link.body.includes(mark), `${licence.file} lacks "${mark.slice(0, 60)}"`);
      }
    });
  }
});
