// The page's loading: the game's .wasm and its four art files are fetched at
// once, as the page starts (index.html preloads them), their bytes counted as
// they arrive into the progress bar over the picture's place until the first
// frame; the .wasm goes to the runtime (Module.instantiateWasm) and the art
// into the game's current folder before main (Module.preRun). The build
// writes in each file's size (web/loader_sizes.cmake).
"use strict";

// Its own scope: the page's other scripts share the global one.
(() => {
  const LOAD_SIZES = @LOAD_SIZES@;
  const WASM_FILE = "ppiyakkwang.wasm";
  const ART_FILES = ["chicken.ani", "foot.ani", "mop.ani", "back.pcx"];

  const loadingBox = document.getElementById("loading");
  const loaded = new Map();  // file name -> bytes arrived so far

  // The response, its body counted as it passes; null when the file is missing.
  function fetchCounted(name) {
    return fetch(name).then((response) => {
      if (!response.ok) return null;
      const reader = response.body.getReader();
      const counted = new ReadableStream({
        async pull(controller) {
          const { done, value } = await reader.read();
          if (done) {
            controller.close();
            return;
          }
          loaded.set(name, (loaded.get(name) || 0) + value.byteLength);
          controller.enqueue(value);
        },
        cancel(reason) { return reader.cancel(reason); },
      });
      return new Response(counted, { headers: { "Content-Type": response.headers.get("Content-Type") || "" } });
    }).catch(() => null);
  }

  const wasmResponse = fetchCounted(WASM_FILE);
  const artData = ART_FILES.map((name) =>
    fetchCounted(name).then((response) => (response ? response.arrayBuffer() : null)).catch(() => null));

  // Compiled while it downloads where the server names its type, as hosts do;
  // otherwise from the whole file. Each new game in the page instantiates the
  // module compiled for the first.
  let compiledWasm = null;
  function instantiateWasm(imports, done) {
    if (compiledWasm) {
      WebAssembly.instantiate(compiledWasm, imports).then((instance) => done(instance, compiledWasm))
        .catch((error) => console.error("the game could not start:", error));
      return {};
    }
    wasmResponse.then((response) => {
      if (!response) throw new Error(WASM_FILE + " is missing");
      if (response.headers.get("Content-Type").startsWith("application/wasm")) {
        return WebAssembly.instantiateStreaming(response, imports);
      }
      return response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
    }).then((result) => {
      compiledWasm = result.module;
      done(result.instance, result.module);
    })
      .catch((error) => console.error("the game could not start:", error));
    return {};
  }

  // Each art file the server has goes into the current folder; a missing one is
  // left for the game's loader to report, as on the desktop.
  function writeArt() {
    Module.addRunDependency("art");
    Promise.all(artData).then((files) => {
      files.forEach((data, i) => {
        if (data) Module.FS.writeFile(ART_FILES[i], new Uint8Array(data));
      });
      Module.removeRunDependency("art");
    });
  }

  // The bar lies over the canvas wherever the layout puts it, until a frame shows.
  function buildBar() {
    loadingBox.setAttribute("role", "progressbar");
    loadingBox.setAttribute("aria-label", "불러오는 중");
    Object.assign(loadingBox.style, {
      position: "fixed", display: "flex", flexDirection: "column", alignItems: "center", justifyContent: "center",
      gap: "10px", background: "black", color: "#ddd", font: "14px sans-serif", zIndex: "10",
    });
    loadingBox.innerHTML = '<div style="width: 60%; height: 12px; border: 1px solid #888; border-radius: 6px">' +
      '<div style="width: 0; height: 100%; border-radius: 6px; background: #fc3"></div></div><span></span>';
    return { fill: loadingBox.firstChild.firstChild, label: loadingBox.lastChild };
  }

  function showProgress(bar) {
    if ((Module.ppiyakFrames || 0) > 0) {
      loadingBox.remove();
      return;
    }
    const place = Module.canvas.getBoundingClientRect();
    Object.assign(loadingBox.style, { left: place.left + "px", top: place.top + "px",
                                      width: place.width + "px", height: place.height + "px" });
    let total = 0;
    let arrived = 0;
    for (const [name, size] of Object.entries(LOAD_SIZES)) {
      total += size;
      arrived += Math.min(size, loaded.get(name) || 0);
    }
    const kilobytes = (bytes) => Math.round(bytes / 1024).toLocaleString("en-US");
    bar.fill.style.width = (100 * arrived / total).toFixed(1) + "%";
    bar.label.textContent = `불러오는 중… ${kilobytes(arrived)} / ${kilobytes(total)} KB`;
    loadingBox.setAttribute("aria-valuenow", String(Math.round(100 * arrived / total)));
    requestAnimationFrame(() => showProgress(bar));
  }

  Module.instantiateWasm = instantiateWasm;
  Module.preRun = (Module.preRun || []).concat([writeArt]);
  Module.ppiyakLoadSizes = LOAD_SIZES;
  showProgress(buildBar());
})();
