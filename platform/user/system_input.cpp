// Input as the system delivers it: key messages with their lParam bits and the
// Alt rule, mouse messages in client coordinates, the close button.
#include "user/system_input.h"

#include <windows.h>

#include <bitset>

#include "user/message_queue.h"
#include "user/window_table.h"

namespace platform {
namespace {

// Bits of a key message's lParam: the repeat count in the low word, then
// whether Alt is held, whether the key was already down, and key-up.
constexpr uint32_t KEY_REPEAT_ONE = 1u;
constexpr uint32_t KEY_ALT_HELD = 1u << 29;
constexpr uint32_t KEY_WAS_DOWN = 1u << 30;
constexpr uint32_t KEY_RELEASED = 1u << 31;

// wParam of the mouse messages: which buttons are held.
constexpr WPARAM LEFT_BUTTON_HELD = 0x0001;
constexpr WPARAM RIGHT_BUTTON_HELD = 0x0002;
constexpr WPARAM MIDDLE_BUTTON_HELD = 0x0010;

struct SystemInputState {
    std::bitset<256> keyHeld;
    int mouseX = 0;
    int mouseY = 0;
    WPARAM buttons = 0;
};
SystemInputState Input;

void PostToInputWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = InputWindow();
    if (window != nullptr) PostToQueue(window->handle, message, wParam, lParam);
}

LPARAM MousePosition() {
    return LPARAM((uint32_t(Input.mouseX) & 0xFFFF) | ((uint32_t(Input.mouseY) & 0xFFFF) << 16));
}

}  // namespace

void DeliverKey(int virtualKey, bool down, bool repeat) {
    // Virtual-key codes are below 256 on every keyboard.
    if (virtualKey <= 0 || virtualKey > 255) return;
    bool wasDown = Input.keyHeld[virtualKey];
    if (down) Input.keyHeld[virtualKey] = true;
    // Alt itself counts while it goes down and up, as on Windows.
    bool alt = Input.keyHeld[VK_MENU];
    if (!down) Input.keyHeld[virtualKey] = false;

    uint32_t bits = KEY_REPEAT_ONE;
    if (alt) bits |= KEY_ALT_HELD;
    if (wasDown || repeat || !down) bits |= KEY_WAS_DOWN;
    if (!down) bits |= KEY_RELEASED;
    UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    PostToInputWindow(message, WPARAM(virtualKey), LPARAM(bits));
}

void DeliverChar(int code) { PostToInputWindow(WM_CHAR, WPARAM(code), 1); }

void DeliverMouseMove(int x, int y) {
    Input.mouseX = x;
    Input.mouseY = y;
    PostToInputWindow(WM_MOUSEMOVE, Input.buttons, MousePosition());
}

void DeliverMouseButton(int button, bool down) {
    static const WPARAM HELD[] = {LEFT_BUTTON_HELD, RIGHT_BUTTON_HELD, MIDDLE_BUTTON_HELD};
    static const UINT DOWN[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT UP[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    if (button < 0 || button > 2) return;
    if (down) {
        Input.buttons |= HELD[button];
    } else {
        Input.buttons &= ~HELD[button];
    }
    PostToInputWindow(down ? DOWN[button] : UP[button], Input.buttons, MousePosition());
}

void DeliverCloseButton() { PostToInputWindow(WM_SYSCOMMAND, SC_CLOSE, MousePosition()); }

void ResetSystemInput() { Input = SystemInputState(); }

// Nothing follows a lone Alt yet, so a kept key changes nothing here.
void NoteKeyKeptByBackend() {}

}  // namespace platform
