// The thread's message queue: posting, peeking, getting (with the WM_PAINT that
// an invalid window gets once the queue is empty), translating keys into
// characters, and dispatching to the window procedure.
#include <windows.h>

#include <bitset>
#include <deque>

#include "backend/backend.h"
#include "user/message_queue.h"
#include "user/window_table.h"

namespace platform {
namespace {

// A message and whether it asks for the menu once taken.
struct QueuedMessage {
    MSG msg;
    bool opensMenu;
};

// Input and the layer's own messages, in arrival order; and the messages
// posted by TranslateMessage, which as on Windows are taken before any input
// (there input waits in a queue of its own), in the order they were posted.
std::deque<QueuedMessage> Queue;
std::deque<QueuedMessage> Posted;
// Keys down as of the key messages taken so far, as GetKeyState sees them:
// a character depends on the Shift state of its own moment, not of the
// newest input.
std::bitset<256> KeysTaken;
// The last message taken when it was marked as asking for the menu (message
// 0 otherwise), and the key whose next release asks for none.
MSG MenuKeyTaken = {};
WPARAM KeyThatEndedMenu = 0;

bool IsKeyRelease(UINT message) { return message == WM_KEYUP || message == WM_SYSKEYUP; }

void NoteTaken(const QueuedMessage& taken) {
    const MSG& msg = taken.msg;
    bool opensMenu = taken.opensMenu;
    if (IsKeyRelease(msg.message) && KeyThatEndedMenu != 0 && msg.wParam == KeyThatEndedMenu) {
        KeyThatEndedMenu = 0;
        opensMenu = false;
    }
    MenuKeyTaken = opensMenu ? msg : MSG{};
    if (msg.wParam > 255) return;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) KeysTaken[msg.wParam] = true;
    if (IsKeyRelease(msg.message)) KeysTaken[msg.wParam] = false;
}

bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
    if (window != nullptr && msg.hwnd != window) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return msg;
}

// The first message of one queue that passes the filter.
bool FindIn(std::deque<QueuedMessage>& queue, LPMSG out, HWND window, UINT filterMin, UINT filterMax,
            bool remove) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!Matches(it->msg, window, filterMin, filterMax)) continue;
        *out = it->msg;
        if (remove) {
            NoteTaken(*it);
            queue.erase(it);
        }
        return true;
    }
    return false;
}

// The first waiting message that passes the filter, posted ones first, or a
// WM_PAINT for an invalid window when none waits; it stays pending until the
// window is validated, so a paint is never removed from anything.
bool FindMessage(LPMSG out, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    if (FindIn(Posted, out, window, filterMin, filterMax, remove)) return true;
    if (FindIn(Queue, out, window, filterMin, filterMax, remove)) return true;
    Window* invalid = FirstInvalidWindow();
    if (invalid == nullptr) return false;
    MSG paint = MakeMessage(invalid->handle, WM_PAINT, 0, 0);
    if (!Matches(paint, window, filterMin, filterMax)) return false;
    *out = paint;
    return true;
}

// The character a key gives on a US layout, or 0 for a key that gives none.
int CharacterOf(WPARAM virtualKey, bool shift) {
    static const char SHIFTED_DIGITS[] = ")!@#$%^&*(";
    if (virtualKey >= 'A' && virtualKey <= 'Z') return shift ? int(virtualKey) : int(virtualKey - 'A' + 'a');
    if (virtualKey >= '0' && virtualKey <= '9') return shift ? SHIFTED_DIGITS[virtualKey - '0'] : int(virtualKey);
    switch (virtualKey) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return 0x08;
    case VK_TAB: return '\t';
    default: return 0;
    }
}

}  // namespace

void PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool opensMenu) {
    Queue.push_back({MakeMessage(window, message, wParam, lParam), opensMenu});
}

bool TakenKeyOpensMenu(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG& taken = MenuKeyTaken;
    if (taken.message == 0 || taken.hwnd != window || taken.message != message || taken.wParam != wParam ||
        taken.lParam != lParam) {
        return false;
    }
    MenuKeyTaken = MSG{};
    return true;
}

void KeepMenuClosedOnRelease(WPARAM virtualKey) { KeyThatEndedMenu = virtualKey; }

void ResetQueue() {
    Queue.clear();
    Posted.clear();
    KeysTaken.reset();
    MenuKeyTaken = MSG{};
    KeyThatEndedMenu = 0;
}

void ForgetQueuedMessages(HWND window) {
    for (std::deque<QueuedMessage>* queue : {&Queue, &Posted}) {
        for (auto it = queue->begin(); it != queue->end();) {
            it = it->msg.hwnd == window ? queue->erase(it) : it + 1;
        }
    }
}

}  // namespace platform

using namespace platform;

BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (msg == nullptr) return FALSE;
    ActiveBackend().pollEvents();
    return FindMessage(msg, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    if (msg == nullptr) return FALSE;
    ActiveBackend().pollEvents();
    while (!FindMessage(msg, window, filterMin, filterMax, true)) {
        if (!ActiveBackend().waitEvents()) {
            // Nothing can ever arrive (headless): an empty message, not a hang.
            *msg = MakeMessage(nullptr, WM_NULL, 0, 0);
            return TRUE;
        }
    }
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (msg == nullptr) return FALSE;
    bool system = msg->message == WM_SYSKEYDOWN;
    if (msg->message != WM_KEYDOWN && !system) {
        return (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP) ? TRUE : FALSE;
    }
    int character = CharacterOf(msg->wParam, KeysTaken[VK_SHIFT]);
    // Posted: taken behind the characters posted before it, ahead of later input.
    if (character != 0) {
        MSG posted = MakeMessage(msg->hwnd, system ? WM_SYSCHAR : WM_CHAR, WPARAM(character), msg->lParam);
        Posted.push_back({posted, false});
    }
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (msg == nullptr) return 0;
    return SendToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
