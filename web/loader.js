// The page's loading, inlined into index.html's head by the build: the game's
// .wasm and its four art files (preloaded from the start) are read as they
// arrive, their share of the whole shown in the progress bar in the picture's
// place until the first frame, and each checked against the SHA-256 the build
// computed. Once the page's other scripts have run (Module is page.js's) the
// .wasm goes to the runtime (Module.instantiateWasm), the art into the game's
// current folder before main (Module.preRun), and ppiyakkwang.js starts. When
// something fails the bar stops and #failure says what, in Korean and in
// English; present.js reports its picture's context there too
// (Module.ppiyakFailure). The build writes in each file's size, digest and
// weight (web/loader_sizes.cmake).
"use strict";

// Its own scope: the page's other scripts share the global one.
(() => {
  const LOAD_SIZES = @LOAD_SIZES@;
  const LOAD_DIGESTS = @LOAD_DIGESTS@;
  // Each file's size gzipped: the share of the network's bytes its own bytes stand for.
  const LOAD_WEIGHTS = @LOAD_WEIGHTS@;
  const WASM_FILE = "ppiyakkwang.wasm";
  const RUNTIME_FILE = "ppiyakkwang.js";
  const ART_FILES = ["chicken.ani", "foot.ani", "mop.ani", "back.pcx"];

  // What can fail, as the player reads it: [Korean, English], given the file's name.
  const FAILURES = {
    missing: (name) => [`파일이 없습니다: ${name}`, `A file is missing: ${name}`],
    damaged: (name) => [`파일이 손상되었습니다: ${name}`, `A file is damaged: ${name}`],
    download: (name) => [`내려받지 못했습니다: ${name}`, `The download failed: ${name}`],
    compile: () => ["이 브라우저에서는 게임을 컴파일할 수 없습니다 (WebAssembly)",
                    "The game could not be compiled in this browser (WebAssembly)"],
    instantiate: () => ["이 브라우저에서는 게임을 시작할 수 없습니다 (WebAssembly)",
                        "The game could not be instantiated in this browser (WebAssembly)"],
    picture: () => ["화면을 그릴 수 없습니다: 그림의 컨텍스트를 잃었습니다 (WebGL2)",
                    "The picture cannot be drawn: its context was lost (WebGL2)"],
  };

  class LoadFailure extends Error {
    constructor(kind, file, cause) {
      super(`${kind} ${file || ""}${cause ? ": " + cause.message : ""}`);
      this.kind = kind;
      this.file = file || "";
    }
  }

  // Any error on the way to a file's bytes, as a failure to download it.
  const failureOf = (file) => (error) => {
    throw error instanceof LoadFailure ? error : new LoadFailure("download", file, error);
  };

  const loaded = new Map();  // file name -> bytes arrived so far
  let failed = false;

  // The first failure stops the bar and takes the picture's place; the error
  // also goes to the console for whoever looks there.
  function fail(failure) {
    if (failed) return;
    failed = true;
    console.error("the page failed:", failure);
    const [korean, english] = FAILURES[failure.kind](failure.file);
    const show = () => {
      const box = document.getElementById("failure");
      box.firstElementChild.textContent = korean;
      box.lastElementChild.textContent = english;
      box.hidden = false;
      const bar = document.getElementById("loading");
      if (bar) bar.hidden = true;
    };
    if (document.getElementById("failure")) show(); else document.addEventListener("DOMContentLoaded", show);
  }

  // Whether a file's bytes are the build's; where the browser has no digest
  // (a page not served over HTTPS or from this machine) they are taken as they come.
  function checkDigest(name, bytes) {
    if (!(self.crypto && crypto.subtle)) return Promise.resolve(bytes);
    return crypto.subtle.digest("SHA-256", bytes).then((digest) => {
      const hex = Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, "0")).join("");
      if (hex !== LOAD_DIGESTS[name]) throw new LoadFailure("damaged", name);
      return bytes;
    });
  }

  // The response, its body counted as it passes; null when the server has no
  // such file. A network failure, before or during the body, is a LoadFailure.
  function fetchCounted(name) {
    return fetch(name).catch(failureOf(name)).then((response) => {
      if (response.status === 404) return null;
      if (!response.ok) throw new LoadFailure("download", name, new Error(`HTTP ${response.status}`));
      const reader = response.body.getReader();
      const counted = new ReadableStream({
        async pull(controller) {
          let chunk;
          try {
            chunk = await reader.read();
          } catch (error) {
            controller.error(new LoadFailure("download", name, error));
            return;
          }
          if (chunk.done) {
            controller.close();
            return;
          }
          loaded.set(name, (loaded.get(name) || 0) + chunk.value.byteLength);
          controller.enqueue(chunk.value);
        },
        cancel(reason) { return reader.cancel(reason); },
      });
      return new Response(counted, { headers: { "Content-Type": response.headers.get("Content-Type") || "" } });
    });
  }

  const wasmResponse = fetchCounted(WASM_FILE);
  // A missing art file is left for the game's loader to report, as on the desktop.
  const artData = ART_FILES.map((name) => fetchCounted(name).then((response) =>
    (response ? response.arrayBuffer().then((bytes) => checkDigest(name, bytes)) : null)).catch(failureOf(name)));

  // Compiled while it downloads where the server names its type, as hosts
  // do, otherwise from the whole file; started only once its digest matches,
  // and a damaged file is reported as such even when it fails to compile first.
  // Each new game in the page instantiates the module compiled for the first.
  let compiledWasm = null;
  function instantiateWasm(imports, done) {
    if (compiledWasm) {
      WebAssembly.instantiate(compiledWasm, imports).then((instance) => done(instance, compiledWasm))
        .catch((error) => fail(new LoadFailure("instantiate", WASM_FILE, error)));
      return {};
    }
    wasmResponse.then((response) => {
      if (!response) throw new LoadFailure("missing", WASM_FILE);
      const [compiled, checked] = response.body.tee();
      const digest = new Response(checked).arrayBuffer().then((bytes) => checkDigest(WASM_FILE, bytes))
        .catch(failureOf(WASM_FILE));
      const start = response.headers.get("Content-Type").startsWith("application/wasm")
        ? WebAssembly.instantiateStreaming(new Response(compiled, { headers: { "Content-Type": "application/wasm" } }),
                                           imports)
        : new Response(compiled).arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
      return Promise.allSettled([digest, start]).then(([digestResult, startResult]) => {
        if (digestResult.status === "rejected") throw digestResult.reason;
        if (startResult.status === "rejected") {
          const error = startResult.reason;
          throw new LoadFailure(error instanceof WebAssembly.CompileError ? "compile" : "instantiate", WASM_FILE, error);
        }
        compiledWasm = startResult.value.module;
        done(startResult.value.instance, startResult.value.module);
      });
    }).catch(fail);
    return {};
  }

  // The art goes into the current folder before main; the game waits for it,
  // and waits for good when a file fails.
  function writeArt() {
    Module.addRunDependency("art");
    Promise.all(artData).then((files) => {
      files.forEach((data, i) => {
        if (data) Module.FS.writeFile(ART_FILES[i], new Uint8Array(data));
      });
      Module.removeRunDependency("art");
    }).catch(fail);
  }

  // The bar fills, each frame until the game's first or a failure, with the
  // share of the whole arrived: each file's arrived share of its bytes,
  // weighted by its size gzipped, so that the bar moves with the network.
  function showProgress() {
    const box = document.getElementById("loading");
    if (!box || failed) {
      if (!failed) requestAnimationFrame(showProgress);
      return;
    }
    if (typeof Module !== "undefined" && (Module.ppiyakFrames || 0) > 0) {
      box.remove();
      return;
    }
    let total = 0;
    let arrived = 0;
    for (const [name, size] of Object.entries(LOAD_SIZES)) {
      total += LOAD_WEIGHTS[name];
      arrived += LOAD_WEIGHTS[name] * Math.min(1, (loaded.get(name) || 0) / size);
    }
    const percent = Math.floor(100 * arrived / total);
    document.getElementById("loading-fill").style.width = (100 * arrived / total).toFixed(1) + "%";
    document.getElementById("loading-text").textContent = `불러오는 중… ${percent} %`;
    box.setAttribute("aria-valuenow", String(percent));
    requestAnimationFrame(showProgress);
  }

  // Once page.js has made Module: the runtime's hooks, then the runtime,
  // whose factory page.js calls for the first game.
  function startRuntime() {
    Module.instantiateWasm = instantiateWasm;
    Module.preRun = (Module.preRun || []).concat([writeArt]);
    Module.ppiyakLoadSizes = LOAD_SIZES;
    Module.ppiyakFailure = (kind) => fail(new LoadFailure(kind));
    const script = document.createElement("script");
    script.src = RUNTIME_FILE;
    script.onerror = () => fail(new LoadFailure("download", RUNTIME_FILE));
    script.onload = () => startFirstGame();
    document.body.appendChild(script);
  }

  wasmResponse.catch(fail);
  artData.forEach((data) => data.catch(fail));
  requestAnimationFrame(showProgress);
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", startRuntime);
  else startRuntime();
})();
