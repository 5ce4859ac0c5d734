// The process entry: the window class and the one window, the HUD font, the
// game, and the release of what lives for the whole process.
#include <windows.h>
#include <mmsystem.h>

#include "app/driver.h"
#include "app/input.h"
#include "render/presentation.h"
#include "render/text_overlay.h"

namespace {

// Both the class name and the title.
const char WINDOW_NAME[] = "\xBB\xDF\xBE\xE0\xC4\xE7!!";  // 삐약쾅!!

constexpr DWORD WINDOW_STYLE = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int CLIENT_WIDTH = 640;  // the frame is copied to the client's top-left
constexpr int CLIENT_HEIGHT = 480;

// The frame of a window differs from system to system (thicker on today's
// Windows), so the outer size comes from the client size the game needs.
RECT OuterRectForClient() {
    RECT rect = {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
    AdjustWindowRectEx(&rect, WINDOW_STYLE, FALSE, 0);
    return rect;
}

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
    RECT outer = OuterRectForClient();
    MainWindow = CreateWindowExA(0, WINDOW_NAME, WINDOW_NAME, WINDOW_STYLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                 outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance,
                                 nullptr);
    ShowWindow(MainWindow, showCommand);
    UpdateWindow(MainWindow);
    HudFont = CreateFontA(24, 12, 0, 0, FW_NORMAL, 0, 0, 0, HANGEUL_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH, FONT_FACE_NAME);

    // Without a finer period timeGetTime moves in steps of about 15.6 ms on
    // Windows, and every 50 ms frame wait would last four of them.
    timeBeginPeriod(1);
    RunGame();
    timeEndPeriod(1);

    // The bitmap is selected into the DC for the whole game: the DC goes first.
    DeleteDC(OffscreenDC);
    DeleteObject(OffscreenBitmap);
    DeleteObject(HudFont);
    return 0;
}
