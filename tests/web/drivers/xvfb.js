// An X server of a test file's own for the browsers that need a display
// (MiniBrowser, Firefox with WebGL2): Xvfb on a display it picks itself
// (-displayfd), ended with the file. Used by tests/web/harness.js.
"use strict";
const { spawn } = require("node:child_process");

// Resolves to { display: ":N", stop() } once the server takes connections.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const server = spawn("Xvfb", ["-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                         { stdio: ["ignore", "pipe", "ignore"] });
    let text = "";
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`Xvfb ended with ${code} before it named its display`)));
    server.stdout.on("data", (chunk) => {
      text += chunk.toString();
      const found = /^(\d+)\n/.exec(text);
      if (!found) return;
      resolve({
        display: `:${found[1]}`,
        stop: () => new Promise((done) => {
          if (server.exitCode !== null) return done();
          server.once("exit", () => done());
          server.kill();
        }),
      });
    });
  });
}

module.exports = { startXvfb };
