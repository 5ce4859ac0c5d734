// The thread's one message queue (user/queue.cpp). Input from the backends and
// from tests, and TranslateMessage, post here; windows drop their messages on destroy.
#ifndef PPIYAK_PLATFORM_MESSAGE_QUEUE_H
#define PPIYAK_PLATFORM_MESSAGE_QUEUE_H

#include <windows.h>

namespace platform {

void PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Removes the messages of one window, or every message when window is null.
void ForgetQueuedMessages(HWND window);

}  // namespace platform

#endif
