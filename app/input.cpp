// WindowProc records every message in InputState and hands it on to the
// default processing (all but the keyboard's menu command); PumpMessages
// drains the queue once per frame.
#include "app/input.h"

#include <cstring>

InputRecord InputState;

namespace {

// Kept for the whole process, as the pump's one message record.
MSG PumpMessage;

// The system keeps virtual-key codes below 256; a larger code has no flag.
void SetKeyFlag(WPARAM code, uint8_t down) {
    if (code < sizeof InputState.keyDown) {
        InputState.keyDown[code] = down;
    }
}

}  // namespace

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        std::memset(InputState.keyDown, 0, sizeof InputState.keyDown);
        break;
    case WM_DESTROY:
        InputState.quitRequested = 1;
        break;
    case WM_PAINT:
        InputState.paintRequested = 1;
        break;
    case WM_KEYDOWN:
        SetKeyFlag(wParam, 1);
        break;
    case WM_KEYUP:
        SetKeyFlag(wParam, 0);
        break;
    case WM_CHAR:
        InputState.charReceived = 1;
        InputState.lastChar = static_cast<int32_t>(wParam);
        break;
    case WM_MOUSEMOVE:
        InputState.mouseX = static_cast<int32_t>(static_cast<uint32_t>(lParam) & 0xFFFF);
        InputState.mouseY = static_cast<int32_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
        break;
    case WM_LBUTTONDOWN:
        InputState.leftButtonDown = 1;
        break;
    case WM_LBUTTONUP:
        InputState.leftButtonDown = 0;
        break;
    case WM_SYSCOMMAND:
        // A lone tap of Alt or F10 asks for the menu; the default processing
        // would hold the game in a modal menu loop until Esc. The window has no
        // menu bar, and its system menu still opens with the mouse.
        if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int PumpMessages() {
    InputState.lastChar = 0;
    InputState.charReceived = 0;
    while (PeekMessageA(&PumpMessage, nullptr, 0, 0, PM_NOREMOVE)) {
        // GetMessageA gives 0 for a quit message, which the game ignores.
        if (GetMessageA(&PumpMessage, nullptr, 0, 0)) {
            TranslateMessage(&PumpMessage);
            DispatchMessageA(&PumpMessage);
        }
    }
    return 0;
}

int PointInRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (InputState.mouseX < left || InputState.mouseY < top || InputState.mouseX > right ||
        InputState.mouseY > bottom) {
        return 0;
    }
    return 1;
}
