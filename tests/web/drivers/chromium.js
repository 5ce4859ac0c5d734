// The browser tests' session in Debian's chromium, headless, driven by
// playwright-core: a browser of its own with a fresh profile, one page at a
// size, the driver-neutral session that tests/web/harness.js describes; and
// the launch options that harness.js gives the other chromium tests.
"use strict";
const { mkdtempSync, rmSync } = require("node:fs");
const { tmpdir } = require("node:os");
const { join } = require("node:path");
const { chromium } = require("playwright-core");

// Debian's chromium, headless, in one of two modes:
// - GPU_ARGS: WebGL2 and the compositor on SwiftShader, as a GPU would have
//   them (with --disable-gpu the compositor reads every WebGL frame back on
//   the page's thread). SwiftShader's compositing keeps two to four cores
//   busy while a page plays, and on a two-core machine the game then falls
//   behind its 20 frames a second.
// - NO_GPU_ARGS: no GPU and no WebGL2, so the page presents through its 2D
//   canvas, a fraction of a core.
const LAUNCH = {
  executablePath: "/usr/bin/chromium",
  headless: true,
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
};
const GPU_ARGS = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
const NO_GPU_ARGS = ["--disable-gpu"];

class ChromiumSession {
  constructor(context, page, folder) {
    this.context = context;
    this.page = page;
    this.folder = folder;
    this.keyboard = page.keyboard;
  }

  goto(url) { return this.page.goto(url); }
  reload() { return this.page.reload(); }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  waitForFunction(fn, arg, options) { return this.page.waitForFunction(fn, arg, options); }
  waitForTimeout(ms) { return this.page.waitForTimeout(ms); }
  click(selector) { return this.page.click(selector); }
  screenshot(options) { return this.page.screenshot(options); }
  addInitScript(fn, arg) { return this.page.addInitScript(fn, arg); }

  async close() {
    await this.context.close();
    rmSync(this.folder, { recursive: true, force: true });
  }
}

async function openSession({ width, height, webgl2 }) {
  const folder = mkdtempSync(join(tmpdir(), "ppiyak-chromium-"));
  const context = await chromium.launchPersistentContext(folder, {
    ...LAUNCH, args: [...LAUNCH.args, ...(webgl2 ? GPU_ARGS : NO_GPU_ARGS)], viewport: { width, height },
  });
  const page = context.pages()[0] || await context.newPage();
  return new ChromiumSession(context, page, folder);
}

module.exports = { openSession, initScripts: true, touch: false, LAUNCH, GPU_ARGS, NO_GPU_ARGS };
