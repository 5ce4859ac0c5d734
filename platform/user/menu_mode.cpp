// Menu mode: messages are taken from the queue as usual, keys and clicks go
// to the menu (which the window does not have, so they do nothing but end it),
// and everything else reaches the window. The press of the key that ends the
// menu is the menu's; its release reaches the window, as on Windows (Esc's
// WM_KEYUP, Alt's or F10's WM_SYSKEYUP), but asks for no menu again.
#include "user/menu_mode.h"

#include "user/message_queue.h"
#include "user/window_table.h"

namespace platform {
namespace {

bool IsKeyboardMessage(UINT message) { return message >= WM_KEYDOWN && message <= WM_SYSCHAR; }

bool IsKeyPress(const MSG& msg) { return msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN; }

bool KeyLeavesMenu(const MSG& msg) {
    return IsKeyPress(msg) && (msg.wParam == VK_ESCAPE || msg.wParam == VK_MENU || msg.wParam == VK_F10);
}

bool ClickLeavesMenu(const MSG& msg) {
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
        if (KeyLeavesMenu(msg)) {
            KeepMenuClosedOnRelease(msg.wParam);
            return;
        }
        if (ClickLeavesMenu(msg)) return;
        if (!IsKeyboardMessage(msg.message)) DispatchMessageA(&msg);
    }
}

}  // namespace platform
