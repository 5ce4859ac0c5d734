// A window whose procedure writes down every message it gets before passing
// it to DefWindowProcA, and a pump that runs the queue the way the game does.
// Used by the layer's message tests on both backends.
#ifndef PPIYAK_TESTS_PLATFORM_RECORDING_WINDOW_H
#define PPIYAK_TESTS_PLATFORM_RECORDING_WINDOW_H

#include <windows.h>

#include <vector>

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Received>& ReceivedMessages() {
    static std::vector<Received> received;
    return received;
}

inline LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ReceivedMessages().push_back(Received{message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

// "삐약쾅!!": the game's class name and title.
constexpr const char* GAME_TITLE = "\xBB\xDF\xBE\xE0\xC4\xE7!!";

inline HWND CreateRecordingWindow(int width = 648, int height = 507, HBRUSH background = nullptr) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hbrBackground =
        background != nullptr ? background : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = GAME_TITLE;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, GAME_TITLE, GAME_TITLE, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                           CW_USEDEFAULT, width, height, nullptr, nullptr, nullptr, nullptr);
}

// Peek, then get, translate and dispatch until the queue is empty; a WM_QUIT
// is taken and dropped.
inline void PumpAll() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

#endif
