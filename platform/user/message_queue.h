// The thread's one message queue (user/queue.cpp). Input from the backends and
// from tests, and TranslateMessage, post here; windows drop their messages on destroy.
#ifndef PPIYAK_PLATFORM_MESSAGE_QUEUE_H
#define PPIYAK_PLATFORM_MESSAGE_QUEUE_H

#include <windows.h>

namespace platform {

// opensMenu marks the release of a lone Alt or F10 (user/system_input.cpp):
// the mark is kept beside the message, not in any of its bits.
void PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool opensMenu = false);
// True for the key message last taken from the queue if it was marked as
// asking for the menu; DefWindowProcA asks this once for the message it is given.
bool TakenKeyOpensMenu(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The next release of this key taken from the queue asks for no menu: the key
// has just ended one (user/menu_mode.cpp), and its release goes to the window.
void KeepMenuClosedOnRelease(WPARAM virtualKey);
// Removes the messages of one window.
void ForgetQueuedMessages(HWND window);
// Empties the queue and forgets which keys its messages left down and any menu mark.
void ResetQueue();

}  // namespace platform

#endif
