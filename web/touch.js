// The touch controls (shown by web/page.js while the player plays by touch):
// the d-pad on the left steers in eight directions, the hammer button on the
// right strikes. Every finger is a hand of its own, so a move and a strike go
// together; a finger's keys go when it lifts or the browser cancels it.
"use strict";

// A finger this near the d-pad's centre (a share of its radius) holds no arrow.
const DPAD_DEAD_SHARE = 0.2;
const ARROW_MARKS = new Map([
  [VK_UP, document.getElementById("arrow-up")], [VK_DOWN, document.getElementById("arrow-down")],
  [VK_LEFT, document.getElementById("arrow-left")], [VK_RIGHT, document.getElementById("arrow-right")],
]);
const dpadFingers = new Set();
const hammerFingers = new Set();

function fingerHand(event) {
  return "touch" + event.pointerId;
}

// The arrows every finger on the d-pad holds, lit.
function markArrows() {
  const held = new Set();
  for (const id of dpadFingers) for (const key of handKeys.get("touch" + id) || []) held.add(key);
  for (const [key, mark] of ARROW_MARKS) mark.classList.toggle("pressed", held.has(key));
}

function steer(event) {
  const box = dpad.getBoundingClientRect();
  const radius = box.width / 2;
  const dx = event.clientX - box.left - radius;
  const dy = event.clientY - box.top - radius;
  setHandKeys(fingerHand(event), directionKeys(dx, dy, radius * DPAD_DEAD_SHARE));
  markArrows();
}

function liftFinger(event) {
  setHandKeys(fingerHand(event), new Set());
  dpadFingers.delete(event.pointerId);
  hammerFingers.delete(event.pointerId);
  markArrows();
  hammer.classList.toggle("pressed", hammerFingers.size > 0);
}

// A finger that lands on a control keeps it until it lifts, wherever it slides.
function takeFinger(element, event) {
  event.preventDefault();
  element.setPointerCapture(event.pointerId);
}

dpad.addEventListener("pointerdown", (event) => {
  takeFinger(dpad, event);
  dpadFingers.add(event.pointerId);
  steer(event);
});
dpad.addEventListener("pointermove", (event) => {
  if (dpadFingers.has(event.pointerId)) steer(event);
});

hammer.addEventListener("pointerdown", (event) => {
  takeFinger(hammer, event);
  hammerFingers.add(event.pointerId);
  pressKey(fingerHand(event), VK_SPACE, false);
  hammer.classList.add("pressed");
});

for (const type of ["pointerup", "pointercancel", "lostpointercapture"]) {
  dpad.addEventListener(type, liftFinger);
  hammer.addEventListener(type, liftFinger);
}
