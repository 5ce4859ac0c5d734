// How the tests read the page's picture back (tests/web/present_test.js and
// the tests of every engine, tests/web/engines/): the canvas's drawing buffer
// at a size, and what each of its pixels must be by the layer's colour rule.
// page: a playwright page or a session of tests/web/harness.js.
"use strict";
const { WIDTH, HEIGHT } = require("./harness.js");

// In one task, so that no frame comes between: the canvas's drawing buffer
// sized as the layout sizes it, the last picture drawn again at that size
// and read back (top row first), the first WebGL2 error the drawing raised
// (0 for none, and on the 2D canvas), and the picture the present keeps.
async function drawnAt(page, width, height) {
  const { webgl, glError, drawn, picture } = await page.evaluate(([width, height]) => {
    const toBase64 = (bytes) => {
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    };
    const canvas = document.getElementById("canvas");
    canvas.width = width;
    canvas.height = height;
    Module.ppiyakRedraw();
    const gl = canvas.getContext("webgl2");
    let pixels;
    let glError = 0;
    if (gl) {
      glError = gl.getError();
      const bottomUp = new Uint8Array(width * height * 4);
      gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, bottomUp);
      pixels = new Uint8Array(width * height * 4);
      for (let y = 0; y < height; ++y) {
        pixels.set(bottomUp.subarray((height - 1 - y) * width * 4, (height - y) * width * 4), y * width * 4);
      }
    } else {
      pixels = canvas.getContext("2d").getImageData(0, 0, width, height).data;
    }
    return { webgl: gl !== null, glError, drawn: toBase64(pixels), picture: toBase64(Module.ppiyakPicture()) };
  }, [width, height]);
  return { webgl, glError, drawn: Buffer.from(drawn, "base64"), picture: Buffer.from(picture, "base64"), width,
           height };
}

// The game pixels that device pixel d covers along an axis of `size` game
// pixels drawn over `buffer` device pixels, with the share of each (in
// 1 / size of a device pixel; the shares add up to size).
function covered(d, size, buffer) {
  const cover = [];
  for (let p = Math.floor(d * size / buffer); p * buffer < (d + 1) * size; ++p) {
    cover.push({ p, share: Math.min((d + 1) * size, (p + 1) * buffer) - Math.max(d * size, p * buffer) });
  }
  return cover;
}

// The device pixels that are not the mix of the game pixels they cover, each
// weighted by its share (within one step of 255 per channel): so a device
// pixel inside one game pixel has its colour, and one across an edge mixes
// the two sides by how much of each it covers.
function misdrawn({ drawn, picture, width, height }) {
  const wrong = [];
  const across = Array.from({ length: width }, (_, x) => covered(x, WIDTH, width));
  for (let y = 0; y < height; ++y) {
    const down = covered(y, HEIGHT, height);
    for (let x = 0; x < width; ++x) {
      const at = (y * width + x) * 4;
      for (let c = 0; c < 3; ++c) {
        let sum = 0;
        for (const row of down) {
          for (const column of across[x]) sum += row.share * column.share * picture[(row.p * WIDTH + column.p) * 4 + c];
        }
        const expected = sum / (WIDTH * HEIGHT);
        if (Math.abs(drawn[at + c] - expected) > 1) {
          wrong.push({ x, y, channel: c, drawn: drawn[at + c], expected: expected.toFixed(1) });
          break;
        }
      }
      if (wrong.length >= 5) return wrong;
    }
  }
  return wrong;
}

// The game's picture as the device pixels at the centre of each game pixel's
// block show it.
function centres({ drawn, width, height }) {
  const sampled = Buffer.alloc(WIDTH * HEIGHT * 4);
  for (let y = 0; y < HEIGHT; ++y) {
    const row = Math.floor((y + 0.5) * height / HEIGHT);
    for (let x = 0; x < WIDTH; ++x) {
      const column = Math.floor((x + 0.5) * width / WIDTH);
      drawn.copy(sampled, (y * WIDTH + x) * 4, (row * width + column) * 4, (row * width + column) * 4 + 4);
    }
  }
  return sampled;
}

function differingPixels(a, b) {
  let differing = 0;
  for (let at = 0; at < a.length; at += 4) {
    if (a[at] !== b[at] || a[at + 1] !== b[at + 1] || a[at + 2] !== b[at + 2]) ++differing;
  }
  return differing;
}

module.exports = { drawnAt, misdrawn, centres, differingPixels };
