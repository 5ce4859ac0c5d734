// The page around the game (web/loader.js fetches its files and the art).
// It turns the player's hands (keyboard here, touch in touch.js, pads in
// gamepad.js) into the key events the web backend (platform/backend/web/web.cpp)
// reads, lays the picture out on any screen, goes fullscreen, and says when
// the game is over and starts each game (a new one without a reload).
"use strict";

const CLIENT_WIDTH = 640;
const CLIENT_HEIGHT = 480;

const screenBox = document.getElementById("screen");
const pictureBox = document.getElementById("picture");
let canvas = document.getElementById("canvas");  // each game has a canvas of its own
const bar = document.getElementById("bar");
const statusLine = document.getElementById("status");
const fullscreenButton = document.getElementById("fullscreen");
const ending = document.getElementById("ending");
const endingScore = document.getElementById("ending-score");
const newGameButton = document.getElementById("new-game");
const dpad = document.getElementById("dpad");
const hammer = document.getElementById("hammer");

const VK_SPACE = 0x20;
const VK_LEFT = 0x25;
const VK_UP = 0x26;
const VK_RIGHT = 0x27;
const VK_DOWN = 0x28;

// Windows virtual-key codes by DOM key code.
const VIRTUAL_KEYS = new Map([
  ["ArrowLeft", VK_LEFT], ["ArrowUp", VK_UP], ["ArrowRight", VK_RIGHT], ["ArrowDown", VK_DOWN],
  ["Space", VK_SPACE], ["Enter", 0x0D], ["NumpadEnter", 0x0D], ["Escape", 0x1B],
  ["Backspace", 0x08], ["Tab", 0x09], ["ShiftLeft", 0x10], ["ShiftRight", 0x10],
  ["ControlLeft", 0x11], ["ControlRight", 0x11], ["AltLeft", 0x12], ["AltRight", 0x12],
  ["Pause", 0x13], ["CapsLock", 0x14], ["PageUp", 0x21], ["PageDown", 0x22],
  ["End", 0x23], ["Home", 0x24], ["Insert", 0x2D], ["Delete", 0x2E],
]);
for (let i = 0; i < 26; ++i) VIRTUAL_KEYS.set("Key" + String.fromCharCode(65 + i), 0x41 + i);
for (let i = 0; i < 10; ++i) VIRTUAL_KEYS.set("Digit" + i, 0x30 + i);
for (let i = 1; i <= 12; ++i) if (i !== 11) VIRTUAL_KEYS.set("F" + i, 0x6F + i);

// Keys the browser would act on (scrolling, moving the focus, its menus,
// pressing a button): the game has them instead.
const GAME_ONLY_KEYS = new Set(["ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown", "Space", "Tab",
                                "AltLeft", "AltRight", "F10"]);

// ---- The hands: every press reaches the game as a key event in one queue.

// A key goes down when the first hand presses it and up when the last lets
// go, but no sooner than MIN_HOLD_MS after it went down and not before the
// game has taken the press from the queue: the game reads its keys once a
// frame (50 ms, longer on a busy machine), and a quicker tap would come and
// go in one reading, unseen. A release so held keeps its place: every event
// after it waits behind it, so that no key overtakes another. (An arrow let
// go during Alt's hold would reach the game while Alt is still down, as a
// system key's release, which the game does not take for one; a press
// would be lost the same way.)
const MIN_HOLD_MS = 60;
const RELEASE_RETRY_MS = 10;
const heldKeys = new Map();   // virtual key -> { hands, since, queuedAs, releasing }
const handKeys = new Map();   // hand -> the set of keys it holds
const waiting = [];           // events not queued yet, in order: { key, virtualKey, down, repeat, focusLost }
let waitTimer = 0;
let keysQueued = 0;           // key events queued so far; the backend takes them in order
let gameRunning = true;       // once the game is over nothing takes them

// A key let go because the page lost the focus is flagged: a lone Alt so
// released opens no menu.
function queueKey(virtualKey, down, repeat, focusLost) {
  if (!gameRunning) return;
  Module.ppiyakKeys.push(virtualKey | (down ? 0x100 : 0) | (repeat ? 0x200 : 0) | (focusLost ? 0x400 : 0));
  ++keysQueued;
}

// Whether the backend has taken the key event that was queued as number `queuedAs`.
function keyTaken(queuedAs) {
  return !gameRunning || keysQueued - Module.ppiyakKeys.length >= queuedAs;
}

// Queues the waiting events from the first on, up to a release that must
// wait longer; it tries again when that one may go.
function sendWaiting() {
  waitTimer = 0;
  while (waiting.length > 0) {
    const event = waiting[0];
    const key = event.key;
    if (!event.down) {
      const wait = key.since + MIN_HOLD_MS - performance.now();
      if (wait > 0 || !keyTaken(key.queuedAs)) {
        waitTimer = setTimeout(sendWaiting, wait > 0 ? wait : RELEASE_RETRY_MS);
        return;
      }
      if (heldKeys.get(event.virtualKey) === key) heldKeys.delete(event.virtualKey);
    }
    waiting.shift();
    queueKey(event.virtualKey, event.down, event.repeat, event.focusLost);
    if (event.down && !event.repeat) key.queuedAs = keysQueued;
  }
}

function send(event) {
  waiting.push(event);
  if (!waitTimer) sendWaiting();
}

function pressKey(hand, virtualKey, repeat) {
  let key = heldKeys.get(virtualKey);
  const last = waiting[waiting.length - 1];
  if (key && key.releasing && last && last.key === key && !last.down) {
    // Pressed again before its release went out, and nothing after it: it stays down.
    waiting.pop();
    key.releasing = false;
    if (waiting.length === 0 && waitTimer) {
      clearTimeout(waitTimer);
      waitTimer = 0;
    }
  } else if (!key || key.releasing) {
    // A release still waiting behind other events goes out first, then this press.
    key = { hands: new Set(), since: performance.now(), queuedAs: Infinity, releasing: false };
    heldKeys.set(virtualKey, key);
    send({ key, virtualKey, down: true, repeat: false });
  } else if (repeat) {
    send({ key, virtualKey, down: true, repeat: true });
  }
  key.hands.add(hand);
  if (!handKeys.has(hand)) handKeys.set(hand, new Set());
  handKeys.get(hand).add(virtualKey);
}

function releaseKey(hand, virtualKey, focusLost) {
  const keys = handKeys.get(hand);
  if (keys) keys.delete(virtualKey);
  const key = heldKeys.get(virtualKey);
  if (!key || key.releasing || !key.hands.delete(hand) || key.hands.size > 0) return;
  key.releasing = true;
  send({ key, virtualKey, down: false, repeat: false, focusLost });
}

// The hand holds exactly these keys from now on.
function setHandKeys(hand, wanted) {
  const holding = handKeys.get(hand) || new Set();
  for (const virtualKey of [...holding]) if (!wanted.has(virtualKey)) releaseKey(hand, virtualKey);
  for (const virtualKey of wanted) if (!holding.has(virtualKey)) pressKey(hand, virtualKey, false);
}

// The arrows for a push of (dx, dy) from the centre, y downwards, in eight
// sectors of 45 degrees: a push between two arrows holds both. Nothing
// within deadRadius of the centre.
function directionKeys(dx, dy, deadRadius) {
  const keys = new Set();
  if (Math.hypot(dx, dy) <= deadRadius) return keys;
  const sector = (Math.round(Math.atan2(dy, dx) / (Math.PI / 4)) + 8) % 8;
  if (sector === 7 || sector <= 1) keys.add(VK_RIGHT);
  if (sector >= 1 && sector <= 3) keys.add(VK_DOWN);
  if (sector >= 3 && sector <= 5) keys.add(VK_LEFT);
  if (sector >= 5 && sector <= 7) keys.add(VK_UP);
  return keys;
}

// The touch controls show while the player plays by touch, and go once a key
// or a pad is used; the hint under the picture names the hand in use.
const HINTS = {
  keyboard: "화살표: 움직이기, 스페이스: 내려치기",
  touch: "왼쪽\u00a0십자: 움직이기, 오른쪽\u00a0쾅: 내려치기",  // a narrow column breaks at the comma
  pad: "십자·스틱: 움직이기, 버튼: 내려치기",
};
let handInUse = "";

function useHand(kind) {
  if (kind === handInUse) return;
  handInUse = kind;
  dpad.hidden = hammer.hidden = kind !== "touch";
  if (ending.hidden) statusLine.textContent = HINTS[kind];
  layOut();
}

// ---- The keyboard, wherever the focus is on the page.

function onKey(event) {
  const down = event.type === "keydown";
  if (event.code === "F11") {
    event.preventDefault();
    if (down && !event.repeat) toggleFullscreen();
    return;
  }
  // A focused button takes Enter as a click; Space stays the game's.
  const onButton = event.target instanceof HTMLButtonElement;
  if (onButton && (event.code === "Enter" || event.code === "NumpadEnter")) return;
  if (GAME_ONLY_KEYS.has(event.code)) event.preventDefault();
  const virtualKey = VIRTUAL_KEYS.get(event.code);
  if (virtualKey === undefined) return;
  if (down) {
    useHand("keyboard");
    pressKey("keyboard", virtualKey, event.repeat);
  } else {
    releaseKey("keyboard", virtualKey);
  }
}

// ---- The layout: the largest picture that fits, counted in device pixels.

// A whole-number scale is taken when it gives at least this share of the
// largest picture that fits: its pixels are exact.
const WHOLE_SCALE_SHARE = 0.9;
// Room the touch controls need: below the picture in portrait, beside it on
// each side in landscape (CSS pixels).
const TOUCH_ROW_MIN = 150;
const TOUCH_SIDE_MIN = 140;
const TOUCH_SIZE_MAX = 200;

// The picture's size in device pixels in an area of cssWidth x cssHeight CSS
// pixels at `ratio` device pixels each.
function pictureSize(cssWidth, cssHeight, ratio) {
  const scale = Math.min(Math.floor(cssWidth * ratio) / CLIENT_WIDTH, Math.floor(cssHeight * ratio) / CLIENT_HEIGHT);
  const whole = Math.floor(scale);
  const chosen = whole >= 1 && whole >= WHOLE_SCALE_SHARE * scale ? whole : scale;
  return { width: Math.max(1, Math.floor(CLIENT_WIDTH * chosen)),
           height: Math.max(1, Math.floor(CLIENT_HEIGHT * chosen)) };
}

function place(element, left, top, width, height) {
  element.style.left = left + "px";
  element.style.top = top + "px";
  if (width !== undefined) element.style.width = width + "px";
  if (height !== undefined) element.style.height = height + "px";
}

function placeRound(element, centreX, centreY, diameter) {
  place(element, centreX - diameter / 2, centreY - diameter / 2, diameter, diameter);
  element.style.fontSize = diameter + "px";
}

// Puts the picture in the area, at its top or in its middle, on whole device
// pixels, and sizes the canvas's drawing buffer to it; returns its box in CSS pixels.
function placePicture(area, atTop, ratio) {
  const size = pictureSize(area.width, area.height, ratio);
  const width = size.width / ratio;
  const height = size.height / ratio;
  const left = Math.round((area.left + (area.width - width) / 2) * ratio) / ratio;
  const top = Math.round((area.top + (atTop ? 0 : (area.height - height) / 2)) * ratio) / ratio;
  place(pictureBox, left, top, width, height);
  canvas.style.width = width + "px";
  canvas.style.height = height + "px";
  pictureBox.style.fontSize = Math.max(12, height / 18) + "px";
  if (canvas.width !== size.width || canvas.height !== size.height) {
    canvas.width = size.width;
    canvas.height = size.height;
    if (Module.ppiyakRedraw) Module.ppiyakRedraw();
  }
  return { left, top, width, height };
}

// The bar under everything, or in landscape with touch controls in the
// right-hand column; fullscreen has none.
function placeBar(left, top, width, side) {
  bar.classList.toggle("side", side);
  place(bar, left, top, width);
  return bar.offsetHeight;
}

function layOut() {
  const fullscreen = document.fullscreenElement === screenBox;
  const ratio = window.devicePixelRatio || 1;
  const width = window.innerWidth;
  const height = window.innerHeight;
  bar.hidden = fullscreen;
  if (dpad.hidden) {
    const barHeight = fullscreen ? 0 : placeBar(0, 0, width, false);
    const area = { left: 0, top: 0, width, height: height - barHeight };
    const picture = placePicture(area, false, ratio);
    if (!fullscreen) place(bar, 0, Math.min(picture.top + picture.height, height - barHeight));
  } else if (height >= width) {
    const barHeight = fullscreen ? 0 : placeBar(0, 0, width, false);
    const area = { left: 0, top: 0, width, height: height - barHeight - TOUCH_ROW_MIN };
    const picture = placePicture(area, true, ratio);
    const below = picture.top + picture.height;
    if (!fullscreen) place(bar, 0, below);
    const rowTop = below + barHeight;
    const diameter = Math.min(TOUCH_SIZE_MAX, 0.85 * (height - rowTop), 0.42 * width);
    const centreY = rowTop + (height - rowTop) / 2;
    placeRound(dpad, width * 0.25, centreY, diameter);
    placeRound(hammer, width * 0.75, centreY, diameter * 0.8);
  } else {
    const area = { left: TOUCH_SIDE_MIN, top: 0, width: width - 2 * TOUCH_SIDE_MIN, height };
    const picture = placePicture(area, false, ratio);
    const side = picture.left;
    const rightLeft = picture.left + picture.width;
    const barHeight = fullscreen ? 0 : placeBar(rightLeft, 0, width - rightLeft, true);
    const diameter = Math.min(TOUCH_SIZE_MAX, 0.9 * side, 0.9 * (height - barHeight));
    // Both thumbs at the same height, low on the screen, the hammer below the bar.
    const centreY = Math.max(Math.min(0.6 * height, height - diameter / 2 - 8), barHeight + 0.4 * diameter + 8);
    placeRound(dpad, side / 2, centreY, diameter);
    placeRound(hammer, rightLeft + (width - rightLeft) / 2, centreY, diameter * 0.8);
  }
}

// Where the page cannot go fullscreen (Safari on an iPhone), there is no button.
function toggleFullscreen() {
  if (!document.fullscreenEnabled) return;
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    screenBox.requestFullscreen().catch((error) => console.warn("fullscreen refused:", error.message));
  }
  canvas.focus();
}

// ---- The end of a game, and a new one.

// The new-game button takes no input this long, so that a player still
// hammering away does not start a new game by accident.
const NEW_GAME_LOCK_MS = 1000;

function gameOver(score, bestCombo) {
  gameRunning = false;
  // The game's module is done: what it hooked into the page goes, so that
  // nothing keeps it once the next game starts.
  Module.ppiyakGameEnd.abort();
  statusLine.textContent = "게임이 끝났습니다.";
  endingScore.textContent = `점수 ${score}점 · 최고 콤보 ${bestCombo}`;
  newGameButton.disabled = true;
  ending.hidden = false;
  setTimeout(() => {
    newGameButton.disabled = false;
    newGameButton.focus();
  }, NEW_GAME_LOCK_MS);
}

// A game is an instance of the game's module (PpiyakGame, ppiyakkwang.js),
// made from Module: the first once the loader has the runtime (loader.js), a
// new one on the new-game button. Its state is then what static construction
// makes, so a new game starts as the page's first did, in the same page
// (fullscreen, the offline copy and the loaded files kept). Each game's
// Module has a canvas, a key queue and an end of its own, and what else the
// page's scripts gave the first one.
var Module = {
  canvas: canvas,
  ppiyakKeys: [],
  ppiyakGameEnd: new AbortController(),
  ppiyakGameOver: gameOver,
};
const GAME_OWN = ["canvas", "ppiyakKeys", "ppiyakGameEnd"];
let moduleSetup = null;

// Module's setup from the page's scripts, arrays copied (the runtime empties
// Module.preRun); none of a game's own, which would keep that game alive.
function copySetup(from) {
  return Object.fromEntries(Object.entries(from).filter(([name]) => !GAME_OWN.includes(name))
    .map(([name, value]) => [name, Array.isArray(value) ? [...value] : value]));
}

function startFirstGame() {
  moduleSetup = copySetup(Module);
  PpiyakGame(Module);
}

// On a fresh canvas: the last game's module keeps its context and its
// listeners on the old one, out of the page.
function startNewGame() {
  const fresh = canvas.cloneNode(false);
  canvas.replaceWith(fresh);
  canvas = fresh;
  Module = Object.assign(copySetup(moduleSetup), { canvas, ppiyakKeys: [], ppiyakGameEnd: new AbortController() });
  gameRunning = true;
  ending.hidden = true;
  statusLine.textContent = HINTS[handInUse];
  canvas.focus();
  PpiyakGame(Module);
}

window.addEventListener("keydown", onKey, true);
window.addEventListener("keyup", onKey, true);
// A key let go while the page had no focus would otherwise stay held.
window.addEventListener("blur", () => {
  for (const virtualKey of [...(handKeys.get("keyboard") || [])]) releaseKey("keyboard", virtualKey, true);
});
// No right-click or long-press menu over the game.
window.addEventListener("contextmenu", (event) => event.preventDefault());
window.addEventListener("pointerdown", (event) => {
  if (event.pointerType === "touch") useHand("touch");
});
// A click anywhere, a button's too, leaves the keyboard with the game.
window.addEventListener("mousedown", (event) => {
  event.preventDefault();
  canvas.focus();
});
fullscreenButton.hidden = !document.fullscreenEnabled;
// F11 is named only where there is a keyboard to press it: not on a phone or tablet.
if (!window.matchMedia("(any-pointer: fine)").matches) fullscreenButton.textContent = "전체 화면";
fullscreenButton.addEventListener("click", toggleFullscreen);
newGameButton.addEventListener("click", startNewGame);
document.addEventListener("fullscreenchange", layOut);
window.addEventListener("resize", layOut);
// A window moved to a screen of another pixel density may keep its size: the
// canvas follows the density all the same.
function watchPixelRatio() {
  window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener("change", () => {
    layOut();
    watchPixelRatio();
  }, { once: true });
}
watchPixelRatio();
window.addEventListener("load", () => canvas.focus());
// The offline copy is made once the game shows its first frame: its worker
// then finds the page's files in the browser's cache rather than fetching
// them a second time beside the first load.
function registerWorkerAfterFirstFrame() {
  if (!((Module.ppiyakFrames || 0) > 0)) {
    requestAnimationFrame(registerWorkerAfterFirstFrame);
    return;
  }
  navigator.serviceWorker.register("service-worker.js")
    .catch((error) => console.warn("no offline play:", error.message));
}
if ("serviceWorker" in navigator) registerWorkerAfterFirstFrame();
useHand(window.matchMedia("(pointer: coarse)").matches ? "touch" : "keyboard");
canvas.focus();
