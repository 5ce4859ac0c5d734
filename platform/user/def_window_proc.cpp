// The default handling of the messages the game passes on: painting the class
// background, closing (close button, system menu, Alt+F4), destruction, and
// the menu that a lone Alt or F10 asks for.
#include <windows.h>

#include <algorithm>

#include "user/menu_mode.h"
#include "user/message_queue.h"
#include "user/window_table.h"

using namespace platform;

namespace {

// The low four bits of a WM_SYSCOMMAND's wParam are the system's own.
constexpr WPARAM SYSCOMMAND_MASK = 0xFFF0;

void PaintBackground(HWND handle) {
    Window* window = LookupWindow(handle);
    if (window == nullptr) return;
    GdiObject* object = LookupObject(window->background);
    if (object != nullptr && object->kind == GdiKind::Brush) {
        uint32_t pixel = PixelOf(static_cast<BrushObject*>(object)->color);
        WaitForDisplay(*window);
        std::fill_n(window->client.Data(), size_t(window->client.width) * size_t(window->client.height), pixel);
        window->client.Touch(0, window->client.height);
        PresentWindow(*window);
    }
    window->invalid = false;
}

}  // namespace

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (TakenKeyOpensMenu(window, message, wParam, lParam)) {
        SendToWindow(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    }
    switch (message) {
    case WM_PAINT:
        PaintBackground(window);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) SendToWindow(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & SYSCOMMAND_MASK) == SC_CLOSE) SendToWindow(window, WM_CLOSE, 0, 0);
        if ((wParam & SYSCOMMAND_MASK) == SC_MINIMIZE) ShowWindow(window, SW_MINIMIZE);
        if ((wParam & SYSCOMMAND_MASK) == SC_KEYMENU) RunMenuMode(window);
        return 0;
    default:
        return 0;
    }
}
