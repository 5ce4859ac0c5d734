// The browser tests' session in Debian's chromium, headless, driven by
// playwright-core: a browser of its own with a fresh profile, one page at a
// size. The driver-neutral session that tests/web/harness.js describes.
"use strict";
const { mkdtempSync, rmSync } = require("node:fs");
const { tmpdir } = require("node:os");
const { join } = require("node:path");
const { chromium } = require("playwright-core");

const ARGS = ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"];
// WebGL2 on SwiftShader, as a GPU would have it; otherwise the 2D canvas.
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
    executablePath: "/usr/bin/chromium", headless: true, args: [...ARGS, ...(webgl2 ? GPU_ARGS : NO_GPU_ARGS)],
    viewport: { width, height },
  });
  const page = context.pages()[0] || await context.newPage();
  return new ChromiumSession(context, page, folder);
}

module.exports = { openSession, initScripts: true, touch: false };
