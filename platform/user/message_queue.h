// The thread's one message queue (user/queue.cpp). Input from the backends and
// from tests, and TranslateMessage, post here; windows drop their messages on destroy.
#ifndef PPIYAK_PLATFORM_MESSAGE_QUEUE_H
#define PPIYAK_PLATFORM_MESSAGE_QUEUE_H

#include <windows.h>

namespace platform {

void PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Removes the messages of one window.
void ForgetQueuedMessages(HWND window);
// Empties the queue and forgets which keys its messages left down.
void ResetQueue();

}  // namespace platform

#endif
