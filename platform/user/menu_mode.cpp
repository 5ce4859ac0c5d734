// Menu mode: messages are taken from the queue as usual, keys and clicks go
// to the menu (which the window does not have, so they do nothing but end it),
// and everything else reaches the window. A key that ends the menu is the
// menu's to its release: the window sees neither its press nor its release,
// so the release of an Alt that leaves the menu cannot ask for it again.
#include "user/menu_mode.h"

#include "user/message_queue.h"
#include "user/window_table.h"

namespace platform {
namespace {

bool IsKeyboardMessage(UINT message) { return message >= WM_KEYDOWN && message <= WM_SYSCHAR; }

bool IsKeyPress(const MSG& msg) { return msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN; }

bool IsKeyRelease(const MSG& msg) { return msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP; }

bool KeyLeavesMenu(const MSG& msg) {
    return IsKeyPress(msg) && (msg.wParam == VK_ESCAPE || msg.wParam == VK_MENU || msg.wParam == VK_F10);
}

bool ClickLeavesMenu(const MSG& msg) {
    return msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN;
}

}  // namespace

void RunMenuMode(HWND window) {
    MSG msg;
    WPARAM leavingKey = 0;  // the key that ended the menu, until its release
    while (LookupWindow(window) != nullptr) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // The quit is the caller's: put it back for its own loop.
            PostToQueue(nullptr, WM_QUIT, msg.wParam, 0);
            return;
        }
        // GetMessageA's answer when nothing can ever arrive (headless).
        if (msg.message == WM_NULL && msg.hwnd == nullptr) return;
        if (leavingKey != 0) {
            if (IsKeyRelease(msg) && msg.wParam == leavingKey) return;
        } else if (KeyLeavesMenu(msg)) {
            leavingKey = msg.wParam;
        } else if (ClickLeavesMenu(msg)) {
            return;
        }
        if (!IsKeyboardMessage(msg.message)) DispatchMessageA(&msg);
    }
}

}  // namespace platform
