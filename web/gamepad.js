// Gamepads through the Gamepad API, read once an animation frame while any
// is connected or announced: the d-pad and the left stick are the arrows,
// the face buttons the space bar. Each pad is a hand of web/page.js's; a pad
// that goes lets go of its keys.
"use strict";

// The stick holds no arrow within this share of its travel from the centre.
const STICK_DEAD_ZONE = 0.35;
// The standard mapping's face buttons and d-pad.
const FACE_BUTTONS = [0, 1, 2, 3];
const PAD_ARROWS = [[12, VK_UP], [13, VK_DOWN], [14, VK_LEFT], [15, VK_RIGHT]];

const padHands = new Set();
let padsPolled = false;
// Pads the browser has announced and not taken back. Polling goes on while
// there is one, though a poll finds none: the list can lag the announcement.
let padsAnnounced = 0;

function padKeys(pad) {
  const pressed = (index) => pad.buttons[index] !== undefined && pad.buttons[index].pressed;
  const keys = directionKeys(pad.axes[0] || 0, pad.axes[1] || 0, STICK_DEAD_ZONE);
  if (pad.mapping === "standard") for (const [button, key] of PAD_ARROWS) if (pressed(button)) keys.add(key);
  if (FACE_BUTTONS.some(pressed)) keys.add(VK_SPACE);
  return keys;
}

function pollPads() {
  const present = new Set();
  for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
    if (!pad || !pad.connected) continue;
    const hand = "pad" + pad.index;
    const keys = padKeys(pad);
    if (keys.size > 0) useHand("pad");
    setHandKeys(hand, keys);
    present.add(hand);
    padHands.add(hand);
  }
  for (const hand of padHands) {
    if (present.has(hand)) continue;
    setHandKeys(hand, new Set());
    padHands.delete(hand);
  }
  padsPolled = present.size > 0 || padsAnnounced > 0;
  if (padsPolled) requestAnimationFrame(pollPads);
}

function startPollingPads() {
  if (!padsPolled) pollPads();
}

window.addEventListener("gamepadconnected", () => {
  ++padsAnnounced;
  startPollingPads();
});
window.addEventListener("gamepaddisconnected", () => {
  padsAnnounced = Math.max(0, padsAnnounced - 1);
});
startPollingPads();
