// Input as the system delivers it: key messages with their lParam bits and the
// Alt rule, the keys of the keyboard and of the other hands as one, mouse
// messages in client coordinates, the close button, and which key releases
// open the menu.
#include "user/system_input.h"

#include <windows.h>

#include <bitset>
#include <map>

#include "user/message_queue.h"
#include "user/window_table.h"

namespace platform {
namespace {

// Bits of a key message's lParam: the repeat count in the low word, then
// whether the key is one of the keyboard's extended keys, whether Alt is
// held, whether the key was already down, and key-up.
constexpr uint32_t KEY_REPEAT_ONE = 1u;
constexpr uint32_t KEY_EXTENDED = 1u << 24;
constexpr uint32_t KEY_ALT_HELD = 1u << 29;
constexpr uint32_t KEY_WAS_DOWN = 1u << 30;
constexpr uint32_t KEY_RELEASED = 1u << 31;

// wParam of the mouse messages: which buttons are held.
constexpr WPARAM LEFT_BUTTON_HELD = 0x0001;
constexpr WPARAM RIGHT_BUTTON_HELD = 0x0002;
constexpr WPARAM MIDDLE_BUTTON_HELD = 0x0010;

struct SystemInputState {
    std::bitset<256> keyHeld;       // down as the window has been told: by the keyboard or a hand
    std::bitset<256> keyboardHeld;  // down on the keyboard
    std::map<int, std::bitset<256>> hands;
    int mouseX = 0;
    int mouseY = 0;
    WPARAM buttons = 0;
    // The Alt or F10 pressed with no event of another key since: its release
    // is a lone tap. 0 when there is none.
    int loneMenuKey = 0;
};
SystemInputState Input;

bool IsMenuKey(int virtualKey) { return virtualKey == VK_MENU || virtualKey == VK_F10; }

bool IsKeyCode(int virtualKey) { return virtualKey > 0 && virtualKey <= 255; }

// The arrows and the block above them, keypad divide and Num Lock: keys of
// their own on a full keyboard, which Windows marks as extended.
bool IsExtendedKey(int virtualKey) {
    static const int EXTENDED[] = {VK_LEFT,   VK_UP,  VK_RIGHT, VK_DOWN, VK_INSERT, VK_DELETE,
                                   VK_HOME,   VK_END, VK_PRIOR, VK_NEXT, VK_DIVIDE, VK_NUMLOCK};
    for (int key : EXTENDED) {
        if (key == virtualKey) return true;
    }
    return false;
}

bool HeldByAHand(int virtualKey) {
    for (const auto& hand : Input.hands) {
        if (hand.second[virtualKey]) return true;
    }
    return false;
}

void PostToInputWindow(UINT message, WPARAM wParam, LPARAM lParam, bool opensMenu = false) {
    Window* window = InputWindow();
    if (window != nullptr) PostToQueue(window->handle, message, wParam, lParam, opensMenu);
}

LPARAM MousePosition() {
    return LPARAM((uint32_t(Input.mouseX) & 0xFFFF) | ((uint32_t(Input.mouseY) & 0xFFFF) << 16));
}

// One key message, as Windows builds it from the key's state before and after.
void PostKey(int virtualKey, bool down, bool repeat) {
    bool wasDown = Input.keyHeld[virtualKey];
    // Any event of another key, a release too, between a menu key's press
    // and its release makes it no lone tap; its own repeats do not.
    if (virtualKey != Input.loneMenuKey) Input.loneMenuKey = 0;
    if (down && !wasDown && !repeat && IsMenuKey(virtualKey)) Input.loneMenuKey = virtualKey;
    bool loneTap = !down && virtualKey == Input.loneMenuKey;
    if (loneTap) Input.loneMenuKey = 0;
    Input.keyHeld[virtualKey] = down;
    // Alt as it is after this key's change: held while it goes down, not while it goes up.
    bool alt = Input.keyHeld[VK_MENU];

    uint32_t bits = KEY_REPEAT_ONE;
    if (IsExtendedKey(virtualKey)) bits |= KEY_EXTENDED;
    if (alt) bits |= KEY_ALT_HELD;
    if (wasDown || repeat || !down) bits |= KEY_WAS_DOWN;
    if (!down) bits |= KEY_RELEASED;
    // F10 is a system key of its own. Alt's release is one only after a lone
    // tap: once another key came between, it is a plain key-up.
    bool system = virtualKey == VK_F10 || (virtualKey == VK_MENU ? down || loneTap : alt);
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Whether the release asks for the menu travels beside the message in the
    // queue, decided now: no count kept beside the queue can drift from it,
    // and lParam keeps only the bits Windows gives.
    PostToInputWindow(message, WPARAM(virtualKey), LPARAM(bits), loneTap);
}

}  // namespace

void DeliverKey(int virtualKey, bool down, bool repeat) {
    // Virtual-key codes are below 256 on every keyboard.
    if (!IsKeyCode(virtualKey)) return;
    Input.keyboardHeld[virtualKey] = down;
    if (!down && HeldByAHand(virtualKey)) return;
    PostKey(virtualKey, down, repeat);
}

void DeliverKeyReleasedByFocusLoss(int virtualKey) {
    if (virtualKey == Input.loneMenuKey) Input.loneMenuKey = 0;
    DeliverKey(virtualKey, false, false);
}

void DeliverHandKey(int hand, int virtualKey, bool down) {
    if (!IsKeyCode(virtualKey)) return;
    std::bitset<256>& held = Input.hands[hand];
    if (held[virtualKey] == down) return;
    held[virtualKey] = down;
    if (down) {
        if (!Input.keyHeld[virtualKey]) PostKey(virtualKey, true, false);
    } else if (!Input.keyboardHeld[virtualKey] && !HeldByAHand(virtualKey)) {
        PostKey(virtualKey, false, false);
    }
}

void ReleaseHand(int hand) {
    auto it = Input.hands.find(hand);
    if (it == Input.hands.end()) return;
    const std::bitset<256> held = it->second;
    for (int key = 1; key < 256; ++key) {
        if (held[key]) DeliverHandKey(hand, key, false);
    }
    Input.hands.erase(hand);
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

void NoteKeyKeptByBackend() { Input.loneMenuKey = 0; }

void ResetSystemInput() { Input = SystemInputState(); }

}  // namespace platform
