// Input as the system delivers it: key messages with their lParam bits and the
// Alt rule, mouse messages in client coordinates, the close button, and which
// key releases open the menu.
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
    // Key presses delivered so far (auto-repeat not counted), and the number
    // of the press a key kept by the backend followed: that press is no lone tap.
    uint64_t pressesDelivered = 0;
    uint64_t pressSpoiled = 0;
};
SystemInputState Input;

// The same presses as the window's key messages show them, which may lag
// behind the delivery by the messages still in the queue.
struct MenuKeyState {
    uint64_t pressesSeen = 0;
    WPARAM lastPressed = 0;  // the key of the last press seen
};
MenuKeyState MenuKeys;

bool IsMenuKey(WPARAM virtualKey) { return virtualKey == VK_MENU || virtualKey == VK_F10; }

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
    if (down && !wasDown && !repeat) ++Input.pressesDelivered;
    if (down) Input.keyHeld[virtualKey] = true;
    // Alt itself counts while it goes down and up, as on Windows.
    bool alt = Input.keyHeld[VK_MENU];
    if (!down) Input.keyHeld[virtualKey] = false;

    uint32_t bits = KEY_REPEAT_ONE;
    if (alt) bits |= KEY_ALT_HELD;
    if (wasDown || repeat || !down) bits |= KEY_WAS_DOWN;
    if (!down) bits |= KEY_RELEASED;
    // F10 is a system key of its own: it asks for the menu as Alt does.
    bool system = alt || virtualKey == VK_F10;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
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

void NoteKeyKeptByBackend() { Input.pressSpoiled = Input.pressesDelivered; }

bool KeyMessageOpensMenu(UINT message, WPARAM virtualKey, LPARAM lParam) {
    bool press = (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && !(uint32_t(lParam) & KEY_WAS_DOWN);
    if (press) {
        ++MenuKeys.pressesSeen;
        MenuKeys.lastPressed = virtualKey;
        return false;
    }
    if (message != WM_SYSKEYUP || !IsMenuKey(virtualKey) || MenuKeys.lastPressed != virtualKey) return false;
    // Only the first release after the press counts.
    MenuKeys.lastPressed = 0;
    return MenuKeys.pressesSeen != Input.pressSpoiled;
}

void ResetSystemInput() {
    Input = SystemInputState();
    MenuKeys = MenuKeyState();
}

}  // namespace platform
