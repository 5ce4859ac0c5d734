// The browser tests' session in WebKitGTK, the engine Safari is built on:
// Debian's MiniBrowser on an X display, driven by selenium-webdriver through
// WebKitWebDriver on a port of its own. WebDriver gives no init scripts, no
// console and no touch here: what the tests need of those comes from the page
// (web/errors.js) and the server (scripts/serve.py). The driver-neutral
// session that tests/web/harness.js describes.
"use strict";
const { spawn } = require("node:child_process");
const { writeFileSync } = require("node:fs");
const net = require("node:net");
const { Builder, By, Key } = require("selenium-webdriver");

const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const SCRIPT_TIMEOUT_MS = 300000;
const DRIVER_START_MS = 10000;

// Key names as the tests give them (DOM codes) in WebDriver's keys.
const KEYS = {
  ArrowLeft: Key.ARROW_LEFT, ArrowUp: Key.ARROW_UP, ArrowRight: Key.ARROW_RIGHT, ArrowDown: Key.ARROW_DOWN,
  Space: Key.SPACE, Enter: Key.ENTER, Escape: Key.ESCAPE, Tab: Key.TAB, Alt: Key.ALT, F10: Key.F10, F11: Key.F11,
};

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Resolves once something answers on the port.
async function waitForPort(port, driver) {
  const deadline = Date.now() + DRIVER_START_MS;
  for (;;) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended with ${driver.exitCode}`);
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, "127.0.0.1", () => { socket.end(); resolve(true); });
      socket.on("error", () => resolve(false));
    });
    if (open) return;
    if (Date.now() > deadline) throw new Error(`WebKitWebDriver took no connection on port ${port}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class WebKitSession {
  constructor(driver, driverProcess) {
    this.driver = driver;
    this.driverProcess = driverProcess;
    const key = (name) => {
      if (!(name in KEYS)) throw new Error(`no WebDriver key for ${name}`);
      return KEYS[name];
    };
    this.keyboard = {
      down: (name) => driver.actions().keyDown(key(name)).perform(),
      up: (name) => driver.actions().keyUp(key(name)).perform(),
      press: (name) => driver.actions().keyDown(key(name)).keyUp(key(name)).perform(),
    };
  }

  goto(url) { return this.driver.get(url); }
  reload() { return this.driver.navigate().refresh(); }
  evaluate(fn, arg) { return this.driver.executeScript(fn, arg); }
  waitForTimeout(ms) { return sleep(ms); }

  // Asks again every `polling` ms until fn(arg) is truthy in the page; a
  // page that is navigating in between is asked again.
  async waitForFunction(fn, arg, { timeout = 30000, polling = 50 } = {}) {
    const deadline = Date.now() + timeout;
    let lastError = null;
    for (;;) {
      try {
        const value = await this.driver.executeScript(fn, arg);
        if (value) return { jsonValue: async () => value };
      } catch (error) {
        lastError = error;
      }
      if (Date.now() > deadline) {
        throw new Error(`waited ${timeout} ms for ${fn}` + (lastError ? `; last error: ${lastError.message}` : ""));
      }
      await sleep(typeof polling === "number" ? polling : 50);
    }
  }

  async click(selector) { await (await this.driver.findElement(By.css(selector))).click(); }

  async screenshot({ path }) { writeFileSync(path, await this.driver.takeScreenshot(), "base64"); }

  async close() {
    try {
      await this.driver.quit();
    } finally {
      this.driverProcess.kill();
    }
  }
}

// MiniBrowser's window sized so that its page is width x height CSS pixels.
async function sizePage(driver, width, height) {
  let outer = { width, height };
  for (let i = 0; i < 3; ++i) {
    await driver.manage().window().setRect(outer);
    const inner = await driver.executeScript(() => [innerWidth, innerHeight]);
    if (inner[0] === width && inner[1] === height) return;
    outer = { width: outer.width + width - inner[0], height: outer.height + height - inner[1] };
  }
}

async function openSession({ width, height, display }) {
  const port = await freePort();
  const driverProcess = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"],
                              { stdio: "ignore", env: { ...process.env, DISPLAY: display } });
  try {
    await waitForPort(port, driverProcess);
    const driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation"] },
    }).build();
    await driver.manage().setTimeouts({ script: SCRIPT_TIMEOUT_MS });
    await driver.get("about:blank");
    await sizePage(driver, width, height);
    return new WebKitSession(driver, driverProcess);
  } catch (error) {
    driverProcess.kill();
    throw error;
  }
}

module.exports = { openSession, initScripts: false, touch: false };
