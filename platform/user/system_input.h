// Keyboard, mouse and close-button input turned into window messages, the one
// path for the sdl backend and for the tests' Inject* calls (user/system_input.cpp).
// Tracks Shift, Ctrl and Alt: with Alt held, and for F10, keys come as
// WM_SYSKEYDOWN/WM_SYSKEYUP. DefWindowProcA asks here whether a key opens the menu.
#ifndef PPIYAK_PLATFORM_SYSTEM_INPUT_H
#define PPIYAK_PLATFORM_SYSTEM_INPUT_H

#include <windows.h>

namespace platform {

void DeliverKey(int virtualKey, bool down, bool repeat);
void DeliverChar(int code);
void DeliverMouseMove(int x, int y);
// button is 0 left, 1 right, 2 middle.
void DeliverMouseButton(int button, bool down);
void DeliverCloseButton();
// A key the backend keeps for itself: no message reaches the window, but Alt released after it is no lone tap.
void NoteKeyKeptByBackend();

// Fed every key message the default processing sees, in the order it sees
// them: true for the release of a lone Alt or F10 (pressed and released with
// no other key between), which asks for the menu.
bool KeyMessageOpensMenu(UINT message, WPARAM virtualKey, LPARAM lParam);

// Every key up, the mouse at (0, 0) with no button held.
void ResetSystemInput();

}  // namespace platform

#endif
