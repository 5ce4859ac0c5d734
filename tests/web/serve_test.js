// scripts/serve.py as the browser tests use it, on a small folder of its own:
// files gzipped or as they are, the cross-origin isolation headers, a file
// left out or damaged on request, and 400 for a request path that names no
// file, the server answering on after it. Run by scripts/web-test.sh.
"use strict";
const { describe, before, after, test } = require("node:test");
const assert = require("node:assert/strict");
const { spawn } = require("node:child_process");
const { mkdtempSync, rmSync, writeFileSync } = require("node:fs");
const net = require("node:net");
const { tmpdir } = require("node:os");
const { join } = require("node:path");
const { gunzipSync } = require("node:zlib");

const SERVE = join(__dirname, "..", "..", "scripts", "serve.py");
// Bytes that are each other's inverse nowhere, so that a flipped byte shows.
const WASM = Buffer.from(Array.from({ length: 4000 }, (_, i) => (i * 7) & 0x7F));
const PAGE = "<!doctype html><title>t</title>";

let folder;

// A server of the folder with serve.py's options, its standard error kept.
function serve(options) {
  return new Promise((resolve, reject) => {
    const child = spawn("python3", ["-u", SERVE, "--port", "0", "--bind", "127.0.0.1", ...options, folder],
                        { stdio: ["ignore", "pipe", "pipe"] });
    const served = { child, errors: "", port: 0 };
    child.on("error", reject);
    child.stderr.on("data", (chunk) => { served.errors += chunk.toString(); });
    child.stdout.on("data", (chunk) => {
      const found = /port (\d+)/.exec(chunk.toString());
      if (found && !served.port) {
        served.port = Number(found[1]);
        resolve(served);
      }
    });
  });
}

function stop(served) {
  return new Promise((resolve) => {
    served.child.once("exit", () => resolve());
    served.child.kill();
  });
}

// The raw answer to GET `target`, sent as it stands (no client escapes it):
// status, headers by lower-case name, and the body as the server sent it.
function get(port, target, { gzip = false } = {}) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, "127.0.0.1", () => {
      socket.write(`GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n` +
                   (gzip ? "Accept-Encoding: gzip\r\n" : "") + "\r\n");
    });
    const chunks = [];
    socket.on("data", (chunk) => chunks.push(chunk));
    socket.on("error", reject);
    socket.on("end", () => {
      const answer = Buffer.concat(chunks);
      const split = answer.indexOf("\r\n\r\n");
      if (split < 0) return resolve({ status: 0, headers: {}, body: answer });
      const [statusLine, ...lines] = answer.subarray(0, split).toString("latin1").split("\r\n");
      const headers = {};
      for (const line of lines) {
        const colon = line.indexOf(":");
        headers[line.slice(0, colon).trim().toLowerCase()] = line.slice(colon + 1).trim();
      }
      resolve({ status: Number(statusLine.split(" ")[1]), headers, body: answer.subarray(split + 4) });
    });
  });
}

before(() => {
  folder = mkdtempSync(join(tmpdir(), "ppiyak-serve-"));
  writeFileSync(join(folder, "index.html"), PAGE);
  writeFileSync(join(folder, "game.wasm"), WASM);
  writeFileSync(join(folder, "art.pcx"), "art");
});

after(() => rmSync(folder, { recursive: true, force: true }));

describe("serve.py with no options", () => {
  let served;
  before(async () => { served = await serve([]); });
  after(async () => stop(served));

  test("serves the folder, gzipped when asked, each file with its type, not isolated", async () => {
    const page = await get(served.port, "/");
    assert.equal(page.status, 200);
    assert.equal(page.body.toString(), PAGE);
    assert.match(page.headers["content-type"], /^text\/html/);
    const wasm = await get(served.port, "/game.wasm", { gzip: true });
    assert.equal(wasm.headers["content-encoding"], "gzip");
    assert.equal(wasm.headers["content-type"], "application/wasm");
    assert.ok(gunzipSync(wasm.body).equals(WASM));
    assert.equal(page.headers["cross-origin-opener-policy"], undefined);
    assert.equal(page.headers["cross-origin-embedder-policy"], undefined);
  });

  // Each path that does not decode to a file name: bytes a file name cannot
  // hold, %-escapes that are no escape, escapes of bytes that are not UTF-8.
  for (const path of ["/%00", "/game%00.wasm", "/%0a", "/%zz", "/%4", "/game.wasm%", "/%ff", "/%c3%28"]) {
    test(`answers 400 for ${path}, and answers on`, async () => {
      const answer = await get(served.port, path);
      assert.equal(answer.status, 400);
      assert.equal((await get(served.port, "/game.wasm")).status, 200);
      assert.doesNotMatch(served.errors, /Traceback/);
    });
  }

  test("answers 404 for a file the folder lacks and for an escaped name of one it has", async () => {
    assert.equal((await get(served.port, "/nothing.wasm")).status, 404);
    assert.equal((await get(served.port, "/%2e%2e/%2e%2e/etc/passwd")).status, 404);
    assert.equal((await get(served.port, "/game%2ewasm")).status, 200);
  });
});

describe("serve.py for the tests", () => {
  let served;
  before(async () => {
    served = await serve(["--isolated", "--missing", "art.pcx", "--damage", "game.wasm"]);
  });
  after(async () => stop(served));

  test("--isolated sends both cross-origin isolation headers on every answer, a 404's too", async () => {
    for (const path of ["/", "/game.wasm", "/nothing"]) {
      const answer = await get(served.port, path);
      assert.equal(answer.headers["cross-origin-opener-policy"], "same-origin", path);
      assert.equal(answer.headers["cross-origin-embedder-policy"], "require-corp", path);
    }
  });

  test("--missing answers 404 for its file alone", async () => {
    assert.equal((await get(served.port, "/art.pcx")).status, 404);
    assert.equal((await get(served.port, "/index.html")).status, 200);
  });

  test("--damage serves its file cut to half with a few bytes flipped, gzipped or not alike", async () => {
    const plain = (await get(served.port, "/game.wasm")).body;
    const gzipped = gunzipSync((await get(served.port, "/game.wasm", { gzip: true })).body);
    assert.ok(plain.equals(gzipped), "the gzipped copy is damaged otherwise");
    assert.equal(plain.length, WASM.length / 2);
    let flipped = 0;
    for (let i = 0; i < plain.length; ++i) {
      if (plain[i] === WASM[i]) continue;
      assert.equal(plain[i], WASM[i] ^ 0xFF, `byte ${i}`);
      ++flipped;
    }
    assert.ok(flipped >= 3 && flipped <= 16, `${flipped} bytes flipped`);
  });
});
