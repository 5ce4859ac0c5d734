// Menu mode: messages are taken from the queue as usual, keys and clicks go
// to the menu (which the window does not have, so they do nothing but end it),
// and everything else reaches the window.
#include "user/menu_mode.h"

#include "user/message_queue.h"
#include "user/system_input.h"
#include "user/window_table.h"

namespace platform {
namespace {

bool IsKeyboardMessage(UINT message) { return message >= WM_KEYDOWN && message <= WM_SYSCHAR; }

bool LeavesMenu(const MSG& msg) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        return msg.wParam == VK_ESCAPE || msg.wParam == VK_MENU || msg.wParam == VK_F10;
    }
    return msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN;
}

}  // namespace

void RunMenuMode(HWND window) {
    MSG msg;
    while (LookupWindow(window) != nullptr) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // The quit is the caller's: put it back for its own loop.
            PostToQueue(nullptr, WM_QUIT, msg.wParam, 0);
            return;
        }
        // GetMessageA's answer when nothing can ever arrive (headless).
        if (msg.message == WM_NULL && msg.hwnd == nullptr) return;
        if (IsKeyboardMessage(msg.message)) {
            // Kept in step with the presses the window sees, though none opens the menu now.
            KeyMessageOpensMenu(msg.message, msg.wParam, msg.lParam);
        }
        if (LeavesMenu(msg)) return;
        if (!IsKeyboardMessage(msg.message)) DispatchMessageA(&msg);
    }
}

}  // namespace platform
