// Browser tests of the page's offline copy (web/service-worker.js): a first
// visit fetches each file once, the worker installing only the files that
// are this build's, so that a host serving a new worker with an old page.js
// leaves the old copy in charge until the files match, and two copies of the
// page on one origin keep their own caches. Each test serves a folder of its
// own through a proxy that counts the bytes on the wire. Prints the first
// visit's bytes (reported). Run by scripts/web-test.sh (tests/web/harness.js).
"use strict";
const { describe, before, after, test } = require("node:test");
const assert = require("node:assert/strict");
const http = require("node:http");
const { spawn, spawnSync } = require("node:child_process");
const { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } = require("node:fs");
const { tmpdir } = require("node:os");
const { join } = require("node:path");
const { PAGE_DIR, usePage, screenContext, waitForGameFrame } = require("./harness.js");

usePage();

const WEB_DIR = join(__dirname, "..", "..", "web");
const SERVE = join(__dirname, "..", "..", "scripts", "serve.py");

// scripts/serve.py over folder, behind a proxy on the loopback that counts
// the response bytes it passes (status line, headers and body).
async function serveCounted(folder) {
  const server = spawn("python3", ["-u", SERVE, "--port", "0", "--bind", "127.0.0.1", folder],
                       { stdio: ["ignore", "pipe", "ignore"] });
  const port = await new Promise((resolve, reject) => {
    server.on("error", reject);
    server.stdout.on("data", (chunk) => {
      const found = /port (\d+)/.exec(chunk.toString());
      if (found) resolve(Number(found[1]));
    });
  });
  const counted = { bytes: 0 };
  const proxy = http.createServer((request, response) => {
    const forward = http.request({ host: "127.0.0.1", port, path: request.url, method: request.method,
                                   headers: request.headers }, (answer) => {
      counted.bytes += answer.rawHeaders.reduce((sum, part) => sum + part.length + 2, 20);
      response.writeHead(answer.statusCode, answer.rawHeaders);
      answer.on("data", (chunk) => { counted.bytes += chunk.length; });
      answer.pipe(response);
    });
    forward.on("error", () => response.destroy());
    request.pipe(forward);
  });
  await new Promise((resolve) => proxy.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${proxy.address().port}/`,
    counted,
    // A file's length as the server sends it to a browser, gzipped where it gzips.
    served: (name) => new Promise((resolve, reject) => {
      http.get({ host: "127.0.0.1", port, path: "/" + name, headers: { "Accept-Encoding": "gzip" } }, (answer) => {
        let length = 0;
        answer.on("data", (chunk) => { length += chunk.length; });
        answer.on("end", () => resolve(length));
      }).on("error", reject);
    }),
    close: () => {
      proxy.close();
      process.kill(server.pid);
    },
  };
}

// The files the worker of the page in folder keeps, as the build listed them.
function workerFiles(folder) {
  const worker = readFileSync(join(folder, "service-worker.js"), "utf8");
  return JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(worker)[1].replace(/,\s*\]/, "]"));
}

// The page in folder as the next build would have it: its page.js changed
// and its worker listing the change. Returns page.js as it was and as it is now.
// A second later than the files served so far: the server's Last-Modified
// counts whole seconds, and the browser's check for a new worker asks only
// whether the script changed since.
async function nextBuild(folder) {
  await new Promise((resolve) => setTimeout(resolve, 1100));
  const before = readFileSync(join(folder, "page.js"), "utf8");
  const next = before + "\n// The next build.\n";
  writeFileSync(join(folder, "page.js"), next);
  const run = spawnSync("cmake", [`-DPAGE_DIR=${folder}`, `-DTEMPLATE=${join(WEB_DIR, "service-worker.js")}`,
                                  "-P", join(WEB_DIR, "service_worker.cmake")], { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  return { before, next };
}

async function openControlled(pageContext, url) {
  const page = await pageContext.newPage();
  await page.goto(url);
  assert.ok(await waitForGameFrame(page, 20000), `no game frame at ${url}`);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  return page;
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

// The state a new worker ends in after the page asks for an update:
// "activated", or "redundant" when its install failed; "none" when the
// browser found no new worker within 20 s.
function updateWorker(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const ended = new Promise((resolve) => {
      registration.addEventListener("updatefound", () => {
        const worker = registration.installing;
        worker.addEventListener("statechange", () => {
          if (worker.state === "activated" || worker.state === "redundant") resolve(worker.state);
        });
      }, { once: true });
    });
    registration.update().catch(() => {});
    return Promise.race([ended, new Promise((resolve) => setTimeout(() => resolve("none"), 20000))]);
  });
}

describe("the offline copy", () => {
  let folder;

  before(() => { folder = mkdtempSync(join(tmpdir(), "ppiyak-offline-")); });
  after(() => rmSync(folder, { recursive: true, force: true }));

  // A file the build copies into the page but that the worker's listing does
  // not depend on (a licence) would leave the worker naming the build before.
  test("the built worker names its cache after every file of the page as built", () => {
    const copy = join(folder, "listed");
    cpSync(PAGE_DIR, copy, { recursive: true });
    const run = spawnSync("cmake", [`-DPAGE_DIR=${copy}`, `-DTEMPLATE=${join(WEB_DIR, "service-worker.js")}`,
                                    "-P", join(WEB_DIR, "service_worker.cmake")], { encoding: "utf8" });
    assert.equal(run.status, 0, run.stderr);
    assert.equal(readFileSync(join(copy, "service-worker.js"), "utf8"),
                 readFileSync(join(PAGE_DIR, "service-worker.js"), "utf8"));
  });

  test("a first visit brings each file over the network once", { timeout: 60000 }, async () => {
    const server = await serveCounted(PAGE_DIR);
    try {
      const pageContext = await screenContext({ width: 1280, height: 720 });
      const page = await openControlled(pageContext, server.url);
      const names = [...new Set(workerFiles(PAGE_DIR).map((name) => (name === "./" ? "index.html" : name)))];
      assert.equal((await page.evaluate(async () => (await caches.open((await caches.keys())[0])).keys())).length,
                   names.length + 1, "the worker's cache lacks files");
      // The browser's own late requests (the manifest's icons) have come.
      await page.waitForTimeout(1000);
      const wire = server.counted.bytes;
      let own = 0;
      for (const name of names) own += await server.served(name);
      console.log(`first visit: ${(wire / 1024).toFixed(1)} KB on the wire for the page's ${names.length} files ` +
                  `of ${(own / 1024).toFixed(1)} KB gzipped (${(wire / own).toFixed(2)} times)`);
      assert.ok(wire <= 1.1 * own, `${wire} bytes on the wire for a page of ${own}`);
      await pageContext.close();
    } finally {
      server.close();
    }
  });

  test("a new worker served with an old page.js stays out of charge until the files match", { timeout: 120000 },
       async () => {
    const copy = join(folder, "mixed");
    cpSync(PAGE_DIR, copy, { recursive: true });
    const server = await serveCounted(copy);
    try {
      const pageContext = await screenContext({ width: 1280, height: 720 });
      const page = await openControlled(pageContext, server.url);
      const firstCaches = await cacheNames(page);
      const { before: oldPage, next: newPage } = await nextBuild(copy);
      writeFileSync(join(copy, "page.js"), oldPage);
      assert.equal(await updateWorker(page), "redundant", "the new worker installed the old page.js");
      // Each reload asks for the worker again, and each install fails again.
      for (let i = 0; i < 3; ++i) {
        await page.reload();
        assert.ok(await waitForGameFrame(page, 20000), "no game frame");
        // The install the reload started has failed by now.
        await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).installing === null,
                                   null, { timeout: 20000 });
        assert.deepEqual(await cacheNames(page), firstCaches);
        assert.equal(await page.evaluate(async () => (await fetch("page.js")).text()), oldPage);
      }
      writeFileSync(join(copy, "page.js"), newPage);
      assert.equal(await updateWorker(page), "activated");
      const nextCaches = await cacheNames(page);
      assert.equal(nextCaches.length, 1, `caches ${nextCaches}`);
      assert.notDeepEqual(nextCaches, firstCaches);
      assert.equal(await page.evaluate(async () => (await fetch("page.js")).text()), newPage);
      await pageContext.close();
    } finally {
      server.close();
    }
  });

  test("two copies of the page on one origin, of two builds, keep each other's", { timeout: 120000 }, async () => {
    const root = join(folder, "two");
    cpSync(PAGE_DIR, join(root, "one"), { recursive: true });
    cpSync(PAGE_DIR, join(root, "other"), { recursive: true });
    await nextBuild(join(root, "other"));
    const server = await serveCounted(root);
    try {
      const pageContext = await screenContext({ width: 1280, height: 720 });
      const one = await openControlled(pageContext, server.url + "one/");
      const other = await openControlled(pageContext, server.url + "other/");
      const names = (await cacheNames(one)).sort();
      assert.equal(names.length, 2, `caches ${names}`);
      assert.ok(names.some((name) => name.endsWith(" " + server.url + "one/")), `caches ${names}`);
      assert.ok(names.some((name) => name.endsWith(" " + server.url + "other/")), `caches ${names}`);
      await other.close();
      await pageContext.setOffline(true);
      await one.reload();
      assert.ok(await waitForGameFrame(one, 20000), "the first copy does not play offline");
      await pageContext.close();
    } finally {
      server.close();
    }
  });
});
