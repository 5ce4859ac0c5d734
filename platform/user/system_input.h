// Keyboard, pad, mouse and close-button input turned into window messages, the
// one path for the backends and for the tests' Inject* calls
// (user/system_input.cpp). Tracks Shift, Ctrl and Alt: with Alt held, and for
// F10, keys come as WM_SYSKEYDOWN/WM_SYSKEYUP; the release of a lone Alt or F10
// (no other key's event between its press and release) is queued marked as
// asking for the menu, which DefWindowProcA reads from the queue.
#ifndef PPIYAK_PLATFORM_SYSTEM_INPUT_H
#define PPIYAK_PLATFORM_SYSTEM_INPUT_H

#include <windows.h>

namespace platform {

// A key of the keyboard.
void DeliverKey(int virtualKey, bool down, bool repeat);
// A key the system lets go of because the window lost the keyboard focus
// (Alt+Tab away): it goes up, and an Alt or F10 let go so is no lone tap.
void DeliverKeyReleasedByFocusLoss(int virtualKey);
// A key held by another of the player's hands than the keyboard (a pad's
// button or stick; hand names it). A key is down while the keyboard or any
// hand holds it: the window gets its key-down from the first to press it and
// its key-up from the last to let go.
void DeliverHandKey(int hand, int virtualKey, bool down);
// Everything the hand holds goes up (a pad pulled out).
void ReleaseHand(int hand);
void DeliverChar(int code);
void DeliverMouseMove(int x, int y);
// button is 0 left, 1 right, 2 middle.
void DeliverMouseButton(int button, bool down);
void DeliverCloseButton();
// A key the backend keeps for itself: no message reaches the window, but Alt released after it is no lone tap.
void NoteKeyKeptByBackend();

// Every key up, no hand holding any, the mouse at (0, 0) with no button held.
void ResetSystemInput();

}  // namespace platform

#endif
