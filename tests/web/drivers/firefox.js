// The browser tests' session in Debian's Firefox ESR, driven by
// puppeteer-core over WebDriver BiDi: a browser of its own with a fresh
// profile, one page at a size; headless it has no WebGL and the page draws
// through its 2D canvas, on an X display it has WebGL2 (llvmpipe). The
// driver-neutral session that tests/web/harness.js describes.
"use strict";
const { mkdtempSync, rmSync } = require("node:fs");
const { tmpdir } = require("node:os");
const { join } = require("node:path");
const puppeteer = require("puppeteer-core");

const FIREFOX = "/usr/bin/firefox-esr";
// Key names as the tests give them (DOM codes) that puppeteer's keyboard over
// BiDi names otherwise.
const KEYS = { Space: " " };

class FirefoxSession {
  constructor(browser, page, folder) {
    this.browser = browser;
    this.page = page;
    this.folder = folder;
    const key = (name) => KEYS[name] || name;
    this.keyboard = {
      down: (name) => page.keyboard.down(key(name)),
      up: (name) => page.keyboard.up(key(name)),
      press: (name) => page.keyboard.press(key(name)),
    };
    this.finger = null;
  }

  goto(url) { return this.page.goto(url); }
  reload() { return this.page.reload(); }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  waitForFunction(fn, arg, options = {}) { return this.page.waitForFunction(fn, options, arg); }
  waitForTimeout(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }
  click(selector) { return this.page.click(selector); }
  screenshot(options) { return this.page.screenshot(options); }
  addInitScript(fn, arg) { return this.page.evaluateOnNewDocument(fn, arg); }

  // One finger on the page at (x, y) CSS pixels, and lifted.
  async touchDown(x, y) { this.finger = await this.page.touchscreen.touchStart(x, y); }

  async touchUp() {
    await this.finger.end();
    this.finger = null;
  }

  async close() {
    await this.browser.close();
    rmSync(this.folder, { recursive: true, force: true });
  }
}

async function openSession({ width, height, display }) {
  const folder = mkdtempSync(join(tmpdir(), "ppiyak-firefox-"));
  const browser = await puppeteer.launch({
    browser: "firefox", executablePath: FIREFOX, headless: !display, userDataDir: folder,
    defaultViewport: { width, height },
    env: { ...process.env, ...(display ? { DISPLAY: display } : {}) },
  });
  const pages = await browser.pages();
  const page = pages[0] || await browser.newPage();
  // The tab the browser opened with keeps its own size otherwise.
  await page.setViewport({ width, height });
  return new FirefoxSession(browser, page, folder);
}

module.exports = { openSession, initScripts: true, touch: true };
