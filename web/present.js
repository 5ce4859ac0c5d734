// The picture's side of the web backend (platform/backend/web/web.cpp), linked in
// with --js-library: puts the game's picture on the canvas through WebGL2
// (5-5-5 rows into an integer texture, a shader that widens and scales them)
// or, where WebGL2 is missing, through a 2D canvas; a WebGL2 context lost and
// not given back within LOST_WAIT_MS gives way to a 2D canvas laid over the
// first, which then shows the same 5-5-5 rows widened (and when even that
// fails, the loader says so, web/loader.js). The layout (web/page.js)
// sizes the canvas and calls Module.ppiyakRedraw(); the browser tests read
// Module.ppiyakPicture().
//
// Scaling, across and down alike: each device pixel takes the game pixels its
// footprint covers, weighted by how much of it each covers: the picture at a
// whole-number scale by nearest neighbour, brought to the size by an
// area-weighted smooth step, in one pass. At whole-number multiples every
// device pixel lies inside one game pixel and has its colour exactly;
// otherwise only the device pixels across a game pixel's edge mix the two
// sides, so the pixels stay even.

mergeInto(LibraryManager.library, {
  $ppiyakPresent: {
    width: 0,
    height: 0,
    gl: null,
    texture: null,
    sizeUniform: null,
    pixels: 0,               // where the last picture's rows lie in the heap
    context2d: null,
    packed: false,           // whether the rows are 5-5-5 words rather than RGBA bytes
    surface2d: null,         // the 2D canvas that took over from a lost WebGL2 one
    widened: null,           // 5-5-5 rows widened to RGBA for that canvas
    lostTimer: 0,
    LOST_WAIT_MS: 3000,
    picture2d: null,         // a copy of the picture for scaled drawing
    picture2dCurrent: false, // whether that copy has the last picture
    between2d: null,         // the whole-number step of a scale between whole numbers

    VERTEX_SHADER:
      "#version 300 es\n" +
      // One triangle that covers the whole buffer.
      "void main() {\n" +
      "  vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));\n" +
      "  gl_Position = vec4(corner - 1.0, 0.0, 1.0);\n" +
      "}\n",

    FRAGMENT_SHADER:
      "#version 300 es\n" +
      "precision highp float;\n" +
      "precision highp int;\n" +
      "precision highp usampler2D;\n" +
      "uniform usampler2D picture;\n" +
      "uniform ivec2 bufferSize;\n" +
      "out vec4 colour;\n" +
      // The layer's rule: each 5-bit channel to 8 bits by repeating its top bits.
      "vec3 Widen(uint pixel) {\n" +
      "  uvec3 c = uvec3(pixel >> 10, pixel >> 5, pixel) & 31u;\n" +
      "  return vec3((c << 3) | (c >> 2)) / 255.0;\n" +
      "}\n" +
      // Along one axis, in units of 1 / size of a device pixel, where every
      // edge is a whole number: device pixel d spans [d * size, (d + 1) * size)
      // and game pixel p [p * buffer, (p + 1) * buffer).
      "int Share(int d, int p, int size, int buffer) {\n" +
      "  return min((d + 1) * size, (p + 1) * buffer) - max(d * size, p * buffer);\n" +
      "}\n" +
      "void main() {\n" +
      "  ivec2 size = textureSize(picture, 0);\n" +
      "  ivec2 d = ivec2(gl_FragCoord.x, float(bufferSize.y) - gl_FragCoord.y);\n" +
      "  ivec2 first = d * size / bufferSize;\n" +
      "  ivec2 last = ((d + 1) * size - 1) / bufferSize;\n" +
      "  vec3 sum = vec3(0.0);\n" +
      "  for (int y = first.y; y <= last.y; ++y) {\n" +
      "    float down = float(Share(d.y, y, size.y, bufferSize.y));\n" +
      "    for (int x = first.x; x <= last.x; ++x) {\n" +
      "      float across = float(Share(d.x, x, size.x, bufferSize.x));\n" +
      "      sum += across * down * Widen(texelFetch(picture, ivec2(x, y), 0).r);\n" +
      "    }\n" +
      "  }\n" +
      "  colour = vec4(sum / float(size.x * size.y), 1.0);\n" +
      "}\n",

    compile: function(gl, type, source) {
      var shader = gl.createShader(type);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(shader));
      return shader;
    },

    // The program and the vertex array bound for good, on a new context or
    // on one the browser has given back after losing it.
    prepareGl: function(gl) {
      var program = gl.createProgram();
      gl.attachShader(program, ppiyakPresent.compile(gl, gl.VERTEX_SHADER, ppiyakPresent.VERTEX_SHADER));
      gl.attachShader(program, ppiyakPresent.compile(gl, gl.FRAGMENT_SHADER, ppiyakPresent.FRAGMENT_SHADER));
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
      gl.useProgram(program);
      gl.uniform1i(gl.getUniformLocation(program, "picture"), 0);
      ppiyakPresent.sizeUniform = gl.getUniformLocation(program, "bufferSize");
      gl.bindVertexArray(gl.createVertexArray());
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 2);
    },

    // A context given back starts empty: the last picture goes up whole from
    // the rows the backend keeps.
    restoreGl: function() {
      ppiyakPresent.prepareGl(ppiyakPresent.gl);
      ppiyakPresent.texture = null;
      var width = ppiyakPresent.width;
      if (!width) return;
      ppiyakPresent.resize(width, ppiyakPresent.height);
      ppiyakPresent.put(0, 0, width, ppiyakPresent.height);
      ppiyakPresent.show();
    },

    // A picture of a new size: a texture, or a canvas for the 2D path.
    resize: function(width, height) {
      ppiyakPresent.width = width;
      ppiyakPresent.height = height;
      var gl = ppiyakPresent.gl;
      if (gl) {
        if (ppiyakPresent.texture) gl.deleteTexture(ppiyakPresent.texture);
        ppiyakPresent.texture = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, ppiyakPresent.texture);
        gl.texStorage2D(gl.TEXTURE_2D, 1, gl.R16UI, width, height);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
      } else {
        ppiyakPresent.picture2d = document.createElement("canvas");
        ppiyakPresent.picture2d.width = width;
        ppiyakPresent.picture2d.height = height;
        ppiyakPresent.picture2dCurrent = false;
      }
    },

    // The columns [left, left + columns) of rows [top, top + rows) of the
    // picture at ppiyakPresent.pixels: into the texture, or onto the 2D
    // canvas straight at the picture's own size, and otherwise into the copy
    // that the 2D canvas is drawn from.
    put: function(left, top, columns, rows) {
      var width = ppiyakPresent.width;
      var gl = ppiyakPresent.gl;
      if (gl) {
        gl.pixelStorei(gl.UNPACK_ROW_LENGTH, width);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, left, top, columns, rows, gl.RED_INTEGER, gl.UNSIGNED_SHORT,
                         HEAPU16, (ppiyakPresent.pixels >> 1) + top * width + left);
        return;
      }
      var canvas = ppiyakPresent.canvas2d();
      var target = ppiyakPresent.context2d;
      if (canvas.width !== width || canvas.height !== ppiyakPresent.height) {
        target = ppiyakPresent.picture2d.getContext("2d");
        if (!ppiyakPresent.picture2dCurrent) {
          left = 0;
          top = 0;
          columns = width;
          rows = ppiyakPresent.height;
          ppiyakPresent.picture2dCurrent = true;
        }
      } else {
        ppiyakPresent.picture2dCurrent = false;
      }
      target.putImageData(new ImageData(ppiyakPresent.rgbaRows(top, rows), width, rows), 0, top, left, 0, columns, rows);
    },

    // Rows [top, top + rows) of the picture as RGBA bytes: the heap's own, or
    // its 5-5-5 words widened by the layer's rule.
    rgbaRows: function(top, rows) {
      var width = ppiyakPresent.width;
      if (!ppiyakPresent.packed) {
        return new Uint8ClampedArray(HEAPU8.buffer, ppiyakPresent.pixels + top * width * 4, width * rows * 4);
      }
      var size = width * ppiyakPresent.height * 4;
      if (!ppiyakPresent.widened || ppiyakPresent.widened.length !== size) {
        ppiyakPresent.widened = new Uint8ClampedArray(size);
      }
      var out = ppiyakPresent.widened;
      var words = (ppiyakPresent.pixels >> 1) + top * width;
      for (var i = 0, at = top * width * 4; i < width * rows; ++i, at += 4) {
        var pixel = HEAPU16[words + i];
        var red = (pixel >> 10) & 31;
        var green = (pixel >> 5) & 31;
        var blue = pixel & 31;
        out[at] = (red << 3) | (red >> 2);
        out[at + 1] = (green << 3) | (green >> 2);
        out[at + 2] = (blue << 3) | (blue >> 2);
        out[at + 3] = 255;
      }
      return out.subarray(top * width * 4, (top + rows) * width * 4);
    },

    // The canvas the 2D path draws on, kept at the page's canvas's size.
    canvas2d: function() {
      var surface = ppiyakPresent.surface2d;
      if (!surface) return Module.canvas;
      if (surface.width !== Module.canvas.width || surface.height !== Module.canvas.height) {
        surface.width = Module.canvas.width;
        surface.height = Module.canvas.height;
        ppiyakPresent.picture2dCurrent = false;
      }
      return surface;
    },

    // The WebGL2 context stayed lost: a 2D canvas over it takes the picture
    // from now on, from the rows the backend keeps.
    takeOver2d: function() {
      var surface = document.createElement("canvas");
      surface.setAttribute("aria-hidden", "true");
      Object.assign(surface.style, { position: "absolute", left: "0", top: "0", width: "100%", height: "100%",
                                     imageRendering: "pixelated", pointerEvents: "none" });
      Module.canvas.after(surface);
      var context = surface.getContext("2d");
      if (!context) {
        surface.remove();
        if (Module.ppiyakFailure) Module.ppiyakFailure("picture");
        return;
      }
      ppiyakPresent.gl = null;
      ppiyakPresent.texture = null;
      ppiyakPresent.surface2d = surface;
      ppiyakPresent.context2d = context;
      var width = ppiyakPresent.width;
      if (!width) return;
      ppiyakPresent.resize(width, ppiyakPresent.height);
      ppiyakPresent.redraw();
    },

    // The picture over the canvas's whole drawing buffer, from the texture or
    // from the 2D canvas's copy (at the picture's own size it is there already).
    show: function() {
      var gl = ppiyakPresent.gl;
      var canvas = gl ? Module.canvas : ppiyakPresent.canvas2d();
      if (gl) {
        gl.viewport(0, 0, canvas.width, canvas.height);
        gl.uniform2i(ppiyakPresent.sizeUniform, canvas.width, canvas.height);
        gl.drawArrays(gl.TRIANGLES, 0, 3);
      } else if (canvas.width !== ppiyakPresent.width || canvas.height !== ppiyakPresent.height) {
        ppiyakPresent.scale2d();
      }
    },

    // The 2D canvas's copy scaled: at a whole-number scale by nearest
    // neighbour; above one, by nearest neighbour to the next whole-number
    // scale up, then the browser's smoothing down to the size (blurred by at
    // most half a game pixel); below one, by smoothing.
    scale2d: function() {
      var canvas = ppiyakPresent.canvas2d();
      var width = ppiyakPresent.width;
      var height = ppiyakPresent.height;
      var source = ppiyakPresent.picture2d;
      var across = canvas.width / width;
      var down = canvas.height / height;
      var whole = Math.ceil(Math.max(across, down));
      var exact = across === whole && down === whole;
      if (!exact && whole > 1) {
        var between = ppiyakPresent.between2d || (ppiyakPresent.between2d = document.createElement("canvas"));
        if (between.width !== width * whole || between.height !== height * whole) {
          between.width = width * whole;
          between.height = height * whole;
        }
        var betweenContext = between.getContext("2d");
        betweenContext.imageSmoothingEnabled = false;
        betweenContext.drawImage(source, 0, 0, between.width, between.height);
        source = between;
      }
      var context = ppiyakPresent.context2d;
      context.imageSmoothingEnabled = !exact;
      context.drawImage(source, 0, 0, canvas.width, canvas.height);
    },

    // The last picture again at the canvas's current size (a new size clears
    // a 2D canvas, so its rows go again).
    redraw: function() {
      if (!ppiyakPresent.width) return;
      if (!ppiyakPresent.gl) ppiyakPresent.put(0, 0, ppiyakPresent.width, ppiyakPresent.height);
      ppiyakPresent.show();
    },

    // The last picture as RGBA bytes, the 5-5-5 texture widened by the
    // layer's rule; null before the first picture.
    picture: function() {
      var width = ppiyakPresent.width;
      var height = ppiyakPresent.height;
      if (!width) return null;
      var gl = ppiyakPresent.gl;
      if (!gl) return new Uint8Array(ppiyakPresent.rgbaRows(0, height));
      var framebuffer = gl.createFramebuffer();
      gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, ppiyakPresent.texture, 0);
      var texels = new Uint32Array(width * height * 4);
      gl.readPixels(0, 0, width, height, gl.RGBA_INTEGER, gl.UNSIGNED_INT, texels);
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      gl.deleteFramebuffer(framebuffer);
      var rgba = new Uint8Array(width * height * 4);
      for (var i = 0; i < width * height; ++i) {
        var pixel = texels[i * 4];
        for (var c = 0; c < 3; ++c) {
          var channel = (pixel >> (10 - 5 * c)) & 31;
          rgba[i * 4 + c] = (channel << 3) | (channel >> 2);
        }
        rgba[i * 4 + 3] = 255;
      }
      return rgba;
    },
  },

  // Opens the present on Module.canvas; 1 when it takes 5-5-5 rows (WebGL2),
  // 0 when it takes RGBA rows (the 2D canvas). The canvas keeps the size the
  // page gave it.
  JsOpenCanvas__deps: ["$ppiyakPresent"],
  JsOpenCanvas: function(title) {
    document.title = UTF8ToString(title);
    var canvas = Module.canvas;
    // desynchronized: the picture goes to the display without waiting for
    // the page's next rendering, which costs the main thread less than
    // rendering the page for each picture does.
    var gl = canvas.getContext("webgl2", { alpha: false, antialias: false, depth: false, stencil: false,
                                           desynchronized: true });
    if (gl) {
      ppiyakPresent.gl = gl;
      ppiyakPresent.prepareGl(gl);
      ppiyakPresent.packed = true;
      // Until the browser gives the context back the calls do nothing; if it
      // does not, the 2D canvas takes over.
      canvas.addEventListener("webglcontextlost", function(event) {
        event.preventDefault();
        ppiyakPresent.lostTimer = setTimeout(ppiyakPresent.takeOver2d, ppiyakPresent.LOST_WAIT_MS);
      });
      canvas.addEventListener("webglcontextrestored", function() {
        clearTimeout(ppiyakPresent.lostTimer);
        if (ppiyakPresent.gl) ppiyakPresent.restoreGl();
      });
    } else {
      ppiyakPresent.context2d = canvas.getContext("2d");
    }
    Module.ppiyakRedraw = ppiyakPresent.redraw;
    Module.ppiyakPicture = ppiyakPresent.picture;
    return ppiyakPresent.gl ? 1 : 0;
  },

  // The columns [left, left + columns) of rows [top, top + rows) of the
  // width x height picture at pixels (5-5-5 words or RGBA bytes, as
  // JsOpenCanvas said) go up.
  JsPutPixels__deps: ["$ppiyakPresent"],
  JsPutPixels: function(pixels, width, height, left, top, columns, rows) {
    if (width !== ppiyakPresent.width || height !== ppiyakPresent.height) ppiyakPresent.resize(width, height);
    ppiyakPresent.pixels = pixels;
    ppiyakPresent.put(left, top, columns, rows);
  },

  // The picture, with the rows put since, over the canvas.
  JsShowPicture__deps: ["$ppiyakPresent"],
  JsShowPicture: function() {
    ppiyakPresent.show();
  },
});
