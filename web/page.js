// The page around the game (web/loader.js fetches its files and the art).
// It queues key events for the web backend (platform/backend/web.cpp),
// scales the canvas by whole numbers, goes fullscreen, and says when the game
// is over.
"use strict";

const CLIENT_WIDTH = 640;
const CLIENT_HEIGHT = 480;

const screenBox = document.getElementById("screen");
const canvas = document.getElementById("canvas");
const bar = document.getElementById("bar");
const statusLine = document.getElementById("status");
const fullscreenButton = document.getElementById("fullscreen");
const newGameButton = document.getElementById("new-game");

// Windows virtual-key codes by DOM key code.
const VIRTUAL_KEYS = new Map([
  ["ArrowLeft", 0x25], ["ArrowUp", 0x26], ["ArrowRight", 0x27], ["ArrowDown", 0x28],
  ["Space", 0x20], ["Enter", 0x0D], ["NumpadEnter", 0x0D], ["Escape", 0x1B],
  ["Backspace", 0x08], ["Tab", 0x09], ["ShiftLeft", 0x10], ["ShiftRight", 0x10],
  ["ControlLeft", 0x11], ["ControlRight", 0x11], ["AltLeft", 0x12], ["AltRight", 0x12],
  ["Pause", 0x13], ["CapsLock", 0x14], ["PageUp", 0x21], ["PageDown", 0x22],
  ["End", 0x23], ["Home", 0x24], ["Insert", 0x2D], ["Delete", 0x2E],
]);
for (let i = 0; i < 26; ++i) VIRTUAL_KEYS.set("Key" + String.fromCharCode(65 + i), 0x41 + i);
for (let i = 0; i < 10; ++i) VIRTUAL_KEYS.set("Digit" + i, 0x30 + i);
for (let i = 1; i <= 12; ++i) if (i !== 11) VIRTUAL_KEYS.set("F" + i, 0x6F + i);

// Keys the browser would act on (scrolling): the game has them instead.
const GAME_ONLY_KEYS = new Set(["ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown", "Space"]);

const heldKeys = new Set();

function queueKey(virtualKey, down, repeat) {
  Module.ppiyakKeys.push(virtualKey | (down ? 0x100 : 0) | (repeat ? 0x200 : 0));
}

function onKey(event) {
  const down = event.type === "keydown";
  if (event.code === "F11") {
    event.preventDefault();
    if (down && !event.repeat) toggleFullscreen();
    return;
  }
  if (GAME_ONLY_KEYS.has(event.code)) event.preventDefault();
  const virtualKey = VIRTUAL_KEYS.get(event.code);
  if (virtualKey === undefined) return;
  if (down) heldKeys.add(virtualKey); else heldKeys.delete(virtualKey);
  queueKey(virtualKey, down, down && event.repeat);
}

// A key let go while the canvas had no focus would otherwise stay held.
function releaseHeldKeys() {
  for (const virtualKey of heldKeys) queueKey(virtualKey, false, false);
  heldKeys.clear();
}

// The largest whole scale at which the picture fits; the bar stays visible
// beside the window but not in fullscreen.
function fitCanvas() {
  const fullscreen = document.fullscreenElement === screenBox;
  const width = window.innerWidth;
  const height = window.innerHeight - (fullscreen ? 0 : bar.offsetHeight);
  const scale = Math.max(1, Math.floor(Math.min(width / CLIENT_WIDTH, height / CLIENT_HEIGHT)));
  canvas.style.width = CLIENT_WIDTH * scale + "px";
  canvas.style.height = CLIENT_HEIGHT * scale + "px";
}

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    screenBox.requestFullscreen().catch((error) => console.warn("fullscreen refused:", error.message));
  }
  canvas.focus();
}

function gameOver() {
  statusLine.textContent = "게임이 끝났습니다.";
  newGameButton.hidden = false;
  newGameButton.focus();
}

var Module = {
  canvas: canvas,
  ppiyakKeys: [],
  ppiyakGameOver: gameOver,
};

canvas.addEventListener("keydown", onKey);
canvas.addEventListener("keyup", onKey);
canvas.addEventListener("blur", releaseHeldKeys);
canvas.addEventListener("mousedown", () => canvas.focus());
fullscreenButton.addEventListener("click", toggleFullscreen);
newGameButton.addEventListener("click", () => window.location.reload());
document.addEventListener("fullscreenchange", fitCanvas);
window.addEventListener("resize", fitCanvas);
window.addEventListener("load", () => canvas.focus());
fitCanvas();
canvas.focus();
