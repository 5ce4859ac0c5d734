// Keyboard, mouse and close-button input turned into window messages, the one
// path for the sdl backend and for the tests' Inject* calls (user/system_input.cpp).
// Tracks Shift, Ctrl and Alt: with Alt held, keys come as WM_SYSKEYDOWN/WM_SYSKEYUP.
#ifndef PPIYAK_PLATFORM_SYSTEM_INPUT_H
#define PPIYAK_PLATFORM_SYSTEM_INPUT_H

namespace platform {

void DeliverKey(int virtualKey, bool down, bool repeat);
void DeliverChar(int code);
void DeliverMouseMove(int x, int y);
// button is 0 left, 1 right, 2 middle.
void DeliverMouseButton(int button, bool down);
void DeliverCloseButton();
// A key the backend keeps for itself: no message reaches the window, but Alt released after it is no lone tap.
void NoteKeyKeptByBackend();

// Every key up, the mouse at (0, 0) with no button held.
void ResetSystemInput();

}  // namespace platform

#endif
