// The process entry: the window class and the one window, the HUD font, the
// game, and the release of what lives for the whole process.
#include <windows.h>

#include "app/driver.h"
#include "app/input.h"
#include "render/presentation.h"
#include "render/text_overlay.h"

namespace {

// Both the class name and the title.
const char WINDOW_NAME[] = "\xBB\xDF\xBE\xE0\xC4\xE7!!";  // 삐약쾅!!

constexpr int WINDOW_WIDTH = 648;   // outer size: a 640x480 client area on
constexpr int WINDOW_HEIGHT = 507;  // the classic frame, not derived from metrics

void RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    // Without a module only the system's own icons resolve, so this leaves the
    // class with no icon and the window with the system's default one.
    windowClass.hIcon = LoadIconA(nullptr, "brimlark.ico");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = WINDOW_NAME;
    RegisterClassA(&windowClass);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    RegisterWindowClass(instance);
    MainWindow = CreateWindowExA(0, WINDOW_NAME, WINDOW_NAME, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, WINDOW_WIDTH, WINDOW_HEIGHT, nullptr, nullptr,
                                 instance, nullptr);
    ShowWindow(MainWindow, showCommand);
    UpdateWindow(MainWindow);
    HudFont = CreateFontA(24, 12, 0, 0, FW_NORMAL, 0, 0, 0, HANGEUL_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH, FONT_FACE_NAME);

    RunGame();

    // The bitmap is selected into the DC for the whole game: the DC goes first.
    DeleteDC(OffscreenDC);
    DeleteObject(OffscreenBitmap);
    DeleteObject(HudFont);
    return 0;
}
