// Browser tests of the page in the player's hands: the picture fits every
// screen from a phone to a 4K monitor, the touch controls and a pad play,
// the keys of every hand reach the game in the order they came (around a
// quick Alt or F10 tap too), the keyboard reaches the game wherever the
// player clicked, a hidden page pauses, and the page installs and plays
// offline. Run by scripts/web-test.sh
// (tests/web/harness.js). PPIYAK_WEB_PHONE_SHOTS names a folder to keep a
// picture of each phone size in (web-phone-portrait.png, web-phone-landscape.png).
"use strict";
const { describe, before, after, test } = require("node:test");
const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const { mkdtempSync, readFileSync, rmSync, writeFileSync } = require("node:fs");
const { tmpdir } = require("node:os");
const { join } = require("node:path");
const {
  WIDTH, HEIGHT, HUD_ROWS, MOB_TOP, BANNER_FRAMES, BACKGROUND,
  usePage, baseUrl, context, screenContext,
  canvasPixels, samePixel, differenceBox, framesShown, waitForFrames, waitForGameFrame, holdKey,
} = require("./harness.js");

usePage();

const PHONE_SHOTS = process.env.PPIYAK_WEB_PHONE_SHOTS;

// A phone's page in portrait and in landscape (an iPhone 13's, browser bars
// taken off), at 3 device pixels a CSS pixel.
const PHONE = {
  portrait: { width: 390, height: 664, ratio: 3, touch: true },
  landscape: { width: 750, height: 342, ratio: 3, touch: true },
};

async function openGame(pageContext) {
  const page = await pageContext.newPage();
  await page.goto(baseUrl());
  assert.ok(await waitForGameFrame(page, 10000), "no game frame");
  return page;
}

// A page playing past its stage banner, which would hide the chicken's moves.
async function openPlayingGame(pageContext) {
  const page = await openGame(pageContext);
  await waitForFrames(page, BANNER_FRAMES);
  return page;
}

async function chickenBox(page) {
  const box = differenceBox(await canvasPixels(page), HUD_ROWS, MOB_TOP);
  assert.ok(box, "no chicken on the picture");
  return box;
}

// How far the chicken went while `act` ran (its tail and its comb, standing
// idle before and after), in game pixels.
async function movement(page, act) {
  const before = await chickenBox(page);
  await act();
  // Past the end of any swing, whose body frames stand differently.
  await waitForFrames(page, 12);
  const after = await chickenBox(page);
  return { dx: after.left - before.left, dy: after.top - before.top };
}

// The most pixels, over the frames while `act` runs and just after, that the
// chicken covers where the idle chicken never does, taken from its tail so
// that a move across does not count: the hammer of a swing.
async function swingPixels(page, act) {
  const offsets = new Set();
  const covered = async (record) => {
    const pixels = await canvasPixels(page);
    const box = differenceBox(pixels, HUD_ROWS, MOB_TOP);
    let fresh = 0;
    for (let y = HUD_ROWS; y < MOB_TOP; ++y) {
      for (let x = 0; x < WIDTH; ++x) {
        if (samePixel(pixels, BACKGROUND, (y * WIDTH + x) * 4)) continue;
        const offset = y * 2 * WIDTH + (x - box.left + WIDTH);
        if (record) offsets.add(offset); else if (!offsets.has(offset)) ++fresh;
      }
    }
    return fresh;
  };
  for (let i = 0; i < 10; ++i) {
    await waitForFrames(page, 1);
    await covered(true);
  }
  const acting = act();
  let most = 0;
  for (let i = 0; i < 12; ++i) {
    await waitForFrames(page, 1);
    most = Math.max(most, await covered(false));
  }
  await acting;
  return most;
}

// The box of an element in CSS pixels, and the page's own measures.
async function layout(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const element = document.getElementById(id);
      if (element.hidden || getComputedStyle(element).display === "none") return null;
      const { left, top, right, bottom, width, height } = element.getBoundingClientRect();
      return { left, top, right, bottom, width, height };
    };
    return {
      viewport: { width: innerWidth, height: innerHeight },
      scroll: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
      ratio: devicePixelRatio,
      buffer: { width: canvas.width, height: canvas.height },
      picture: box("canvas"), bar: box("bar"), dpad: box("dpad"), hammer: box("hammer"),
    };
  });
}

function inside(inner, outer) {
  return inner.left >= -0.01 && inner.top >= -0.01 && inner.right <= outer.width + 0.01 &&
         inner.bottom <= outer.height + 0.01;
}

function overlaps(a, b) {
  return a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
}

describe("the picture fits every screen", () => {
  // Phones, tablets, laptops (at 100, 125 and 150 % display scaling) and
  // desktops up to 4K, each the page's own area inside the browser.
  const SCREENS = [
    { name: "phone-portrait", shot: true, ...PHONE.portrait },
    { name: "phone-landscape", shot: true, ...PHONE.landscape },
    { name: "small phone, portrait", width: 360, height: 640, ratio: 3, touch: true },
    { name: "small phone, landscape", width: 640, height: 360, ratio: 3, touch: true },
    { name: "Pixel 7, portrait", width: 412, height: 839, ratio: 2.625, touch: true },
    { name: "Pixel 7, landscape", width: 863, height: 360, ratio: 2.625, touch: true },
    { name: "tablet, portrait", width: 820, height: 1180, ratio: 2, touch: true },
    { name: "tablet, landscape", width: 1180, height: 820, ratio: 2, touch: true },
    { name: "1366x768 laptop", width: 1366, height: 657, ratio: 1 },
    { name: "1080p laptop at 125 %", width: 1536, height: 730, ratio: 1.25 },
    { name: "1080p laptop at 150 %", width: 1280, height: 593, ratio: 1.5 },
    { name: "1080p desktop", width: 1920, height: 955, ratio: 1 },
    { name: "4K desktop at 200 %", width: 1920, height: 995, ratio: 2 },
    { name: "4K desktop", width: 3840, height: 2035, ratio: 1 },
  ];

  for (const screen of SCREENS) {
    test(`${screen.name}: ${screen.width}x${screen.height} at ${screen.ratio}`, async () => {
      const pageContext = await screenContext(screen);
      const page = await openGame(pageContext);
      const shown = await layout(page);
      const { viewport, picture, buffer } = shown;
      assert.deepEqual(viewport, { width: screen.width, height: screen.height });
      assert.deepEqual(shown.scroll, viewport, "the page scrolls");
      assert.ok(inside(picture, viewport), `the picture ${JSON.stringify(picture)} is cut`);
      // The drawing buffer is the picture's size in device pixels, in the
      // picture's proportions.
      assert.ok(Math.abs(buffer.width - picture.width * screen.ratio) < 1, JSON.stringify(shown));
      assert.ok(Math.abs(buffer.height - picture.height * screen.ratio) < 1, JSON.stringify(shown));
      assert.ok(Math.abs(buffer.width * HEIGHT - buffer.height * WIDTH) <= WIDTH, JSON.stringify(buffer));
      // The largest that fits beside the page's other parts: one side meets
      // them, or it is a whole-number scale that comes within a tenth of it.
      const others = [shown.bar, shown.dpad, shown.hammer].filter(Boolean);
      for (const other of others) {
        assert.ok(inside(other, viewport), `${JSON.stringify(other)} is cut`);
        assert.ok(!overlaps(picture, other), `${JSON.stringify(other)} covers the picture`);
      }
      // The room it could have at most: the viewport less the bar, and less
      // the controls below it in portrait, between them in landscape.
      const room = { across: viewport.width, down: viewport.height - (shown.bar ? shown.bar.height : 0) };
      if (screen.touch && viewport.width > viewport.height) {
        room.across = shown.hammer.left - shown.dpad.right;
        room.down = viewport.height;
      } else if (screen.touch) {
        room.down -= shown.dpad.height;
      }
      const fits = Math.min(room.across / WIDTH, room.down / HEIGHT) * screen.ratio;
      const scale = buffer.width / WIDTH;
      assert.ok(scale >= 0.9 * fits, `scale ${scale.toFixed(3)} of ${fits.toFixed(3)} that would fit`);
      assert.equal(!!shown.dpad && !!shown.hammer, !!screen.touch, "touch controls on a touch screen only");
      if (screen.touch && viewport.height > viewport.width) {
        assert.ok(picture.top < 1 && shown.dpad.top >= picture.bottom, "portrait: the picture on top, controls below");
      }
      if (PHONE_SHOTS && screen.shot) {
        await waitForFrames(page, BANNER_FRAMES);
        await page.screenshot({ path: join(PHONE_SHOTS, `web-${screen.name}.png`) });
      }
      await pageContext.close();
    });
  }

  test("where the page cannot go fullscreen (an iPhone's Safari) it has no such button, and F11 does nothing",
       async () => {
    const pageContext = await screenContext(PHONE.landscape);
    await pageContext.addInitScript(() => {
      Object.defineProperty(Document.prototype, "fullscreenEnabled", { get: () => false });
    });
    const page = await openGame(pageContext);
    assert.equal(await page.isVisible("#fullscreen"), false);
    await page.keyboard.press("F11");
    await waitForFrames(page, 3);
    assert.equal(await page.evaluate(() => document.fullscreenElement), null);
    const shown = await layout(page);
    assert.ok(inside(shown.picture, shown.viewport) && inside(shown.bar, shown.viewport), JSON.stringify(shown));
    await pageContext.close();
  });

  test("the size at whole-number scales and between them", async () => {
    const page = await context().newPage();
    await page.goto(baseUrl());
    const cases = [
      { area: [640, 480, 1], size: [640, 480] },
      { area: [1920, 915, 1], size: [1220, 915] },       // 1.9: no whole scale comes near
      { area: [3840, 1995, 1], size: [2560, 1920] },      // 4 of 4.16: whole, exact pixels
      { area: [1280, 960, 1.25], size: [1600, 1200] },    // 2.5 in device pixels
      { area: [390, 372, 3], size: [1170, 877] },         // a phone: 1.83
      { area: [319, 1000, 1], size: [319, 239] },         // below 1
    ];
    for (const { area, size } of cases) {
      assert.deepEqual(await page.evaluate((a) => pictureSize(...a), area), { width: size[0], height: size[1] },
                       `area ${area}`);
    }
    await page.close();
  });
});

// Touches through the DevTools protocol, several fingers at once: each event
// lists every finger still down.
async function touches(session, type, fingers) {
  await session.send("Input.dispatchTouchEvent", {
    type, touchPoints: fingers.map(({ x, y, id }) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

describe("touch on a phone", () => {
  let pageContext;
  let page;
  let session;
  let pad;      // the d-pad's centre and radius
  let hammer;   // the hammer button's centre

  before(async () => {
    pageContext = await screenContext(PHONE.portrait);
    page = await openPlayingGame(pageContext);
    session = await pageContext.newCDPSession(page);
    const shown = await layout(page);
    pad = { x: (shown.dpad.left + shown.dpad.right) / 2, y: (shown.dpad.top + shown.dpad.bottom) / 2,
            radius: shown.dpad.width / 2 };
    hammer = { x: (shown.hammer.left + shown.hammer.right) / 2, y: (shown.hammer.top + shown.hammer.bottom) / 2 };
  });

  after(async () => pageContext.close());

  const onPad = (dx, dy, id = 1) => ({ x: pad.x + dx * pad.radius, y: pad.y + dy * pad.radius, id });

  async function holdFinger(finger, ms) {
    await touches(session, "touchStart", [finger]);
    await page.waitForTimeout(ms);
    await touches(session, "touchEnd", []);
  }

  test("the controls show and the hint names them", async () => {
    assert.equal(await page.isVisible("#dpad"), true);
    assert.equal(await page.isVisible("#hammer"), true);
    assert.match(await page.textContent("#status"), /십자/);
  });

  for (const { how, at, dx, dy } of [
    { how: "a touch held on the right arrow moves the chicken right", at: [0.7, 0], dx: 1, dy: 0 },
    { how: "a touch held on the left arrow moves it left", at: [-0.7, 0.05], dx: -1, dy: 0 },
    { how: "a touch between the down and right arrows moves it both ways", at: [0.5, 0.5], dx: 1, dy: 1 },
    { how: "a touch between the up and left arrows moves it both ways", at: [-0.5, -0.5], dx: -1, dy: -1 },
  ]) {
    test(how, async () => {
      const moved = await movement(page, () => holdFinger(onPad(...at), 400));
      for (const [axis, want] of [["dx", dx], ["dy", dy]]) {
        if (want === 0) assert.ok(Math.abs(moved[axis]) < 5, `${axis} ${moved[axis]}`);
        else assert.ok(moved[axis] * want >= 10, `${JSON.stringify(moved)}`);
      }
    });
  }

  test("a finger near the d-pad's centre holds no arrow", async () => {
    const moved = await movement(page, () => holdFinger(onPad(0.05, 0.05), 300));
    assert.ok(Math.abs(moved.dx) < 5 && Math.abs(moved.dy) < 5, JSON.stringify(moved));
  });

  test("a quick tap on the hammer swings", async () => {
    const fresh = await swingPixels(page, async () => {
      await touches(session, "touchStart", [{ ...hammer, id: 2 }]);
      await touches(session, "touchEnd", []);
    });
    assert.ok(fresh > 500, `the swing showed ${fresh} pixels beyond the idle chicken`);
  });

  test("a tap swings even when the game's next frame comes after the finger has lifted", async () => {
    // A busy page: the tap's press and release come in one task, 150 ms
    // apart, with no frame of the game between them.
    const fresh = await swingPixels(page, () => page.evaluate(() => {
      pressKey("touch-test", VK_SPACE, false);
      for (const end = performance.now() + 150; performance.now() < end;);
      releaseKey("touch-test", VK_SPACE, false);
    }));
    assert.ok(fresh > 500, `the swing showed ${fresh} pixels beyond the idle chicken`);
  });

  test("a move and a strike at once do both", async () => {
    const right = onPad(0.7, 0);
    let moved;
    const fresh = await swingPixels(page, async () => {
      moved = await movement(page, async () => {
        // Several frames of the arrow before the strike, so that the walk
        // shows however the frames fall.
        await touches(session, "touchStart", [right]);
        await page.waitForTimeout(300);
        await touches(session, "touchStart", [right, { ...hammer, id: 2 }]);
        await page.waitForTimeout(30);
        await touches(session, "touchEnd", [right]);
        await page.waitForTimeout(300);
        await touches(session, "touchEnd", []);
      });
    });
    assert.ok(moved.dx >= 10, `the chicken moved ${JSON.stringify(moved)}`);
    assert.ok(fresh > 500, `the swing showed ${fresh} pixels beyond the idle chicken`);
  });

  test("a cancelled touch lets go of its arrow", async () => {
    await touches(session, "touchStart", [onPad(0.7, 0)]);
    await page.waitForTimeout(200);
    await touches(session, "touchCancel", []);
    await waitForFrames(page, 3);
    const moved = await movement(page, () => page.waitForTimeout(300));
    assert.ok(Math.abs(moved.dx) < 5, `the chicken walks on after the touch was cancelled: ${moved.dx}`);
  });

  test("touches neither scroll, zoom, select nor open a menu", async () => {
    const picture = (await layout(page)).picture;
    const from = { x: picture.left + picture.width / 2, y: picture.top + picture.height / 2, id: 3 };
    await touches(session, "touchStart", [from]);
    for (let step = 1; step <= 5; ++step) await touches(session, "touchMove", [{ ...from, y: from.y - 40 * step }]);
    await touches(session, "touchEnd", []);
    const state = await page.evaluate(() => {
      const menu = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
      document.getElementById("canvas").dispatchEvent(menu);
      const style = getComputedStyle(document.body);
      return { scrollY, zoom: visualViewport.scale, selected: String(getSelection()), menuPrevented: menu.defaultPrevented,
               touchAction: style.touchAction, overscroll: style.overscrollBehaviorY, userSelect: style.userSelect };
    });
    assert.deepEqual(state, { scrollY: 0, zoom: 1, selected: "", menuPrevented: true, touchAction: "none",
                              overscroll: "none", userSelect: "none" });
  });

  test("a key hides the controls", async () => {
    await page.keyboard.press("ArrowLeft");
    assert.equal(await page.isVisible("#dpad"), false);
    assert.match(await page.textContent("#status"), /화살표/);
    const shown = await layout(page);
    assert.ok(inside(shown.picture, shown.viewport));
  });
});

describe("a gamepad", () => {
  let pageContext;
  let page;

  // One standard pad that the test moves by hand, as navigator.getGamepads
  // gives it; a pad that goes is one the list no longer holds.
  before(async () => {
    pageContext = await screenContext({ width: 1280, height: 720 });
    await pageContext.addInitScript(() => {
      const pad = { index: 0, id: "test pad", connected: true, mapping: "standard", timestamp: 0,
                    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
      window.testPad = pad;
      window.testPads = [pad];
      navigator.getGamepads = () => window.testPads;
    });
    page = await openPlayingGame(pageContext);
    await page.evaluate(() => window.dispatchEvent(new Event("gamepadconnected")));
  });

  after(async () => pageContext.close());

  const setPad = (change) => page.evaluate(change);

  for (const { how, press, release, dx, dy } of [
    { how: "the d-pad's right moves the chicken right", dx: 1, dy: 0,
      press: () => { testPad.buttons[15].pressed = true; }, release: () => { testPad.buttons[15].pressed = false; } },
    { how: "the stick pushed up and left moves it both ways", dx: -1, dy: -1,
      press: () => { testPad.axes[0] = -0.7; testPad.axes[1] = -0.7; },
      release: () => { testPad.axes[0] = 0; testPad.axes[1] = 0; } },
    { how: "the stick within its dead zone does nothing", dx: 0, dy: 0,
      press: () => { testPad.axes[0] = 0.2; testPad.axes[1] = -0.2; },
      release: () => { testPad.axes[0] = 0; testPad.axes[1] = 0; } },
  ]) {
    test(how, async () => {
      const moved = await movement(page, async () => {
        await setPad(press);
        await page.waitForTimeout(400);
        await setPad(release);
      });
      for (const [axis, want] of [["dx", dx], ["dy", dy]]) {
        if (want === 0) assert.ok(Math.abs(moved[axis]) < 5, `${axis} ${moved[axis]}`);
        else assert.ok(moved[axis] * want >= 10, `${JSON.stringify(moved)}`);
      }
    });
  }

  // The page polls its pads once an animation frame; a press shorter than
  // the gap between two polls is never seen (a loaded machine's gap can be
  // long), so the press lasts several of them.
  test("a face button swings", async () => {
    const fresh = await swingPixels(page, async () => {
      await setPad(() => { testPad.buttons[0].pressed = true; });
      await page.waitForTimeout(150);
      await setPad(() => { testPad.buttons[0].pressed = false; });
    });
    assert.ok(fresh > 500, `the swing showed ${fresh} pixels beyond the idle chicken`);
  });

  test("a pad pulled out while held lets go, and one plugged in plays", async () => {
    await setPad(() => { testPad.buttons[15].pressed = true; });
    await page.waitForTimeout(200);
    await setPad(() => { window.testPads = []; });
    await waitForFrames(page, 3);
    const still = await movement(page, () => page.waitForTimeout(300));
    assert.ok(Math.abs(still.dx) < 5, `the chicken walks on after its pad went: ${still.dx}`);
    const moved = await movement(page, async () => {
      await setPad(() => {
        testPad.buttons[15].pressed = false;
        testPad.buttons[14].pressed = true;
        window.testPads = [testPad];
        window.dispatchEvent(new Event("gamepadconnected"));
      });
      await page.waitForTimeout(400);
      await setPad(() => { testPad.buttons[14].pressed = false; });
    });
    assert.ok(moved.dx <= -10, `the chicken moved ${JSON.stringify(moved)}`);
  });

  test("a pad announced before the list holds it plays once it is there", async () => {
    await setPad(() => {
      window.testPads = [];
      window.dispatchEvent(new Event("gamepadconnected"));
    });
    await waitForFrames(page, 3);
    const moved = await movement(page, async () => {
      await setPad(() => {
        testPad.buttons[15].pressed = true;
        window.testPads = [testPad];
      });
      await page.waitForTimeout(400);
      await setPad(() => { testPad.buttons[15].pressed = false; });
    });
    assert.ok(moved.dx >= 10, `the chicken moved ${JSON.stringify(moved)}`);
  });
});

// Key order across the hands: a page with the test pad, whose every key
// event handed to the game is logged.
describe("the keys the game gets from several hands", () => {
  let pageContext;
  let page;

  before(async () => {
    pageContext = await screenContext({ width: 1280, height: 720 });
    await pageContext.addInitScript(() => {
      const pad = { index: 0, id: "test pad", connected: true, mapping: "standard", timestamp: 0,
                    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
      window.testPad = pad;
      navigator.getGamepads = () => [pad];
    });
    page = await openPlayingGame(pageContext);
    await page.evaluate(() => {
      window.dispatchEvent(new Event("gamepadconnected"));
      window.keyLog = [];
      const queue = Module.ppiyakKeys;
      const push = queue.push.bind(queue);
      queue.push = (...events) => {
        window.keyLog.push(...events);
        return push(...events);
      };
    });
  });

  after(async () => pageContext.close());

  const NAMES = { 0x20: "Space", 0x25: "Left", 0x27: "Right", 0x12: "Alt", 0x79: "F10" };

  // The events the page handed to the game since the last call, once none waits.
  async function keysGiven() {
    await page.waitForFunction(() => waiting.length === 0);
    const log = await page.evaluate(() => window.keyLog.splice(0));
    return log.filter((event) => !(event & 0x200))
      .map((event) => `${NAMES[event & 0xFF] || event & 0xFF}${event & 0x100 ? " down" : " up"}`);
  }

  const pad = (button, pressed) => page.evaluate(([b, p]) => { testPad.buttons[b].pressed = p; }, [button, pressed]);
  const finger = (keys) => page.evaluate((held) => setHandKeys("touch-test", new Set(held)), keys);
  const tap = async (key) => {
    await page.keyboard.down(key);
    await page.keyboard.up(key);
  };

  // Each case taps Alt or F10 (under 10 ms, well inside the page's minimum
  // hold) with another hand's key going up or down during that hold.
  for (const { name, act, given, swings } of [
    { name: "an arrow let go during Alt's hold",
      act: async () => {
        await page.keyboard.down("ArrowRight");
        await page.waitForTimeout(300);
        await tap("Alt");
        await page.waitForTimeout(30);
        await page.keyboard.up("ArrowRight");
      },
      given: ["Right down", "Alt down", "Alt up", "Right up"] },
    { name: "an arrow let go during F10's hold",
      act: async () => {
        await page.keyboard.down("ArrowLeft");
        await page.waitForTimeout(300);
        await tap("F10");
        await page.waitForTimeout(20);
        await page.keyboard.up("ArrowLeft");
      },
      given: ["Left down", "F10 down", "F10 up", "Left up"] },
    { name: "Space pressed and let go during Alt's hold",
      act: async () => {
        await tap("Alt");
        await page.waitForTimeout(10);
        await page.keyboard.down("Space");
        await page.waitForTimeout(20);
        await page.keyboard.up("Space");
      },
      given: ["Alt down", "Alt up", "Space down", "Space up"], swings: true },
    { name: "a pad's arrow let go during Alt's hold",
      act: async () => {
        await pad(15, true);
        await page.waitForTimeout(300);
        await tap("Alt");
        await pad(15, false);
      },
      given: ["Right down", "Alt down", "Alt up", "Right up"] },
    { name: "a pad's button pressed during F10's hold",
      act: async () => {
        await tap("F10");
        await pad(0, true);
        await page.waitForTimeout(150);
        await pad(0, false);
      },
      given: ["F10 down", "F10 up", "Space down", "Space up"], swings: true },
    { name: "a finger's arrow let go during Alt's hold",
      act: async () => {
        await finger([0x27]);
        await page.waitForTimeout(300);
        await tap("Alt");
        await finger([]);
      },
      given: ["Right down", "Alt down", "Alt up", "Right up"] },
  ]) {
    test(`${name}: the game gets every event in order, and with every key up the chicken stands`, async () => {
      await keysGiven();
      let fresh = 0;
      if (swings) fresh = await swingPixels(page, act); else await act();
      assert.deepEqual(await keysGiven(), given);
      if (swings) assert.ok(fresh > 500, `the swing showed ${fresh} pixels beyond the idle chicken`);
      await waitForFrames(page, 3);
      const still = await movement(page, () => page.waitForTimeout(1000));
      assert.ok(Math.abs(still.dx) < 5 && Math.abs(still.dy) < 5, `with every key up the chicken moved ${JSON.stringify(still)}`);
    });
  }

  test("a key two hands hold goes up when the last lets go, not the first", async () => {
    await keysGiven();
    await page.keyboard.down("ArrowLeft");
    await pad(14, true);
    await page.waitForTimeout(200);
    await page.keyboard.up("ArrowLeft");
    const moved = await movement(page, () => page.waitForTimeout(400));
    assert.ok(moved.dx <= -10, `the chicken stopped with the pad still holding the arrow: ${JSON.stringify(moved)}`);
    await pad(14, false);
    await waitForFrames(page, 3);
    assert.deepEqual(await keysGiven(), ["Left down", "Left up"]);
    const still = await movement(page, () => page.waitForTimeout(500));
    assert.ok(Math.abs(still.dx) < 5, `the chicken walks on with both hands off: ${still.dx}`);
  });

  test("a key pressed again before its release went out stays down", async () => {
    await keysGiven();
    await page.evaluate(() => {
      pressKey("keyboard", VK_LEFT, false);
      releaseKey("keyboard", VK_LEFT, false);
      pressKey("keyboard", VK_LEFT, false);
    });
    const moved = await movement(page, () => page.waitForTimeout(400));
    await page.evaluate(() => releaseKey("keyboard", VK_LEFT, false));
    assert.deepEqual(await keysGiven(), ["Left down", "Left up"]);
    assert.ok(moved.dx <= -10, `the chicken moved ${JSON.stringify(moved)}`);
  });
});

describe("the keyboard, wherever the player clicked", () => {
  let page;

  before(async () => {
    page = await openPlayingGame(context());
    await page.evaluate(() => {
      window.keysPrevented = {};
      window.addEventListener("keydown", (event) => { window.keysPrevented[event.code] = event.defaultPrevented; });
    });
  });

  after(async () => page.close());

  for (const target of ["#status", "#bar", "#fullscreen"]) {
    test(`after a click on ${target} the arrows move the chicken`, async () => {
      if (target === "#fullscreen") {
        await page.click(target);
        await page.waitForFunction(() => document.fullscreenElement !== null);
        await page.evaluate(() => document.exitFullscreen());
        await page.waitForFunction(() => document.fullscreenElement === null);
      } else {
        await page.click(target, { position: { x: 2, y: 2 } });
      }
      const moved = await movement(page, () => holdKey(page, target === "#bar" ? "ArrowRight" : "ArrowLeft", 300));
      assert.ok(Math.abs(moved.dx) >= 10, `the chicken moved ${JSON.stringify(moved)}`);
      assert.equal(await page.evaluate(() => document.activeElement.id), "canvas");
    });
  }

  test("Tab, Alt and F10 stay with the game; Space presses no button", async () => {
    for (const key of ["Tab", "Alt", "F10", "Space"]) {
      const focused = await page.evaluate(() => document.activeElement.id);
      await page.keyboard.down(key);
      await page.keyboard.up(key);
      // A lone Alt or F10 asks for the menu, which the game declines; an Esc
      // after it is one more key the game ignores.
      if (key === "Alt" || key === "F10") await page.keyboard.press("Escape");
      assert.equal(await page.evaluate(() => document.activeElement.id), focused, `${key} moved the focus`);
    }
    const prevented = await page.evaluate(() => window.keysPrevented);
    assert.deepEqual(prevented, { ...prevented, Tab: true, AltLeft: true, F10: true, Space: true });
    assert.equal(await page.evaluate(() => document.fullscreenElement), null, "Space pressed the fullscreen button");
    await waitForFrames(page, 5);
  });
});

// Headless chromium keeps every page visible, whatever tab is in front: the
// test hides the page as the browser tells a page it is hidden.
async function setHidden(page, hidden) {
  await page.evaluate((isHidden) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (isHidden ? "hidden" : "visible") });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => isHidden });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

describe("a hidden page", () => {
  test("pauses, and comes back at 20 frames a second at once with its game time moved less than a second",
       { timeout: 60000 }, async () => {
    const page = await openGame(context());
    await waitForFrames(page, 20);
    await setHidden(page, true);
    const framesAtHiding = await framesShown(page);
    await page.waitForTimeout(10000);
    const framesHidden = (await framesShown(page)) - framesAtHiding;
    await setHidden(page, false);
    await waitForFrames(page, 25);
    // Each frame's start: [the page's time, the game's clock], in ms.
    const starts = await page.evaluate(() => Module.ppiyakFrameStarts.slice(-60));
    const back = starts.findIndex((start, i) => i > 0 && start[0] - starts[i - 1][0] > 5000);
    assert.ok(back > 0, "no pause in the frames");
    const gameTime = starts[back][1] - starts[back - 1][1];
    const gaps = starts.slice(back, back + 21).map((start, i, after) => (i ? start[0] - after[i - 1][0] : 0)).slice(1);
    const sorted = [...gaps].sort((a, b) => a - b);
    console.log(`hidden 10 s: ${framesHidden} frames meanwhile, game time ${gameTime.toFixed(0)} ms across it, ` +
                `frame gaps after: median ${sorted[10].toFixed(1)} ms, longest ${sorted[19].toFixed(1)} ms`);
    assert.ok(framesHidden <= 1, `${framesHidden} frames while hidden`);
    assert.ok(gameTime < 1000, `the game's clock moved ${gameTime} ms while hidden`);
    assert.ok(sorted[10] >= 45 && sorted[10] <= 56, `median gap ${sorted[10]} ms after the return`);
    assert.ok(sorted[19] < 100, `gaps after the return: ${gaps.map((gap) => gap.toFixed(0))}`);
    await page.close();
  });
});

describe("installed and offline", () => {
  let pageContext;
  let page;

  before(async () => {
    pageContext = await screenContext({ width: 1280, height: 720 });
    page = await openGame(pageContext);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  });

  after(async () => pageContext.close());

  test("the manifest names the game, its icons and a fullscreen landscape on black", async () => {
    const manifest = await page.evaluate(async () => (await fetch("manifest.webmanifest")).json());
    assert.equal(manifest.name, "삐약쾅!!");
    assert.equal(manifest.background_color, "#000000");
    assert.equal(manifest.orientation, "landscape");
    assert.ok(["fullscreen", "standalone"].includes(manifest.display));
    const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
      const image = new Image();
      image.src = icon.src;
      await image.decode();
      return `${image.width}x${image.height} ${icon.sizes}`;
    })), manifest.icons);
    assert.deepEqual(sizes, ["192x192 192x192", "512x512 512x512"]);
  });

  test("chromium reports no installability error", async () => {
    const session = await pageContext.newCDPSession(page);
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
  });

  test("with the network gone, a reload plays", async () => {
    const cached = await page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith("ppiyakkwang-")));
    assert.equal(cached.length, 1, `caches ${cached}`);
    await pageContext.setOffline(true);
    try {
      await page.reload();
      assert.ok(await waitForGameFrame(page, 10000), "no game frame offline");
      assert.equal(await page.evaluate(() => fetch("not-cached").then(() => "online", () => "offline")), "offline");
      await waitForFrames(page, BANNER_FRAMES);
      const moved = await movement(page, () => holdKey(page, "ArrowRight", 300));
      assert.ok(moved.dx >= 10, `the chicken moved ${JSON.stringify(moved)}`);
    } finally {
      await pageContext.setOffline(false);
    }
  });
});

describe("the service worker's cache name", () => {
  const WEB_DIR = join(__dirname, "..", "..", "web");
  let folder;

  before(() => { folder = mkdtempSync(join(tmpdir(), "ppiyak-sw-")); });
  after(() => rmSync(folder, { recursive: true, force: true }));

  function listPage() {
    const run = spawnSync("cmake", [`-DPAGE_DIR=${folder}`, `-DTEMPLATE=${join(WEB_DIR, "service-worker.js")}`,
                                    "-P", join(WEB_DIR, "service_worker.cmake")], { encoding: "utf8" });
    assert.equal(run.status, 0, run.stderr);
    const worker = readFileSync(join(folder, "service-worker.js"), "utf8");
    return {
      cache: /const CACHE = CACHE_PREFIX \+ "([0-9a-f]{16})";/.exec(worker)[1],
      files: JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(worker)[1].replace(/,\s*\]/, "]")),
    };
  }

  test("lists every file of the page but its compressed copies, and changes with any of them", () => {
    writeFileSync(join(folder, "index.html"), "<p>one</p>");
    writeFileSync(join(folder, "game.wasm"), "wasm");
    writeFileSync(join(folder, "game.wasm.gz"), "gz");
    const first = listPage();
    assert.deepEqual(first.files, ["./", "game.wasm", "index.html"]);
    assert.deepEqual(listPage(), first, "the same files give the same name");
    writeFileSync(join(folder, "game.wasm"), "wasm, built again");
    const second = listPage();
    assert.notEqual(second.cache, first.cache);
    writeFileSync(join(folder, "art.pcx"), "art");
    const third = listPage();
    assert.deepEqual(third.files, ["./", "art.pcx", "game.wasm", "index.html"]);
    assert.notEqual(third.cache, second.cache);
  });
});
