// ppiyak-fullscreen-probe: a game-sized window on the sdl backend for the
// fullscreen test. Its WindowProc writes every key and mouse message it gets
// to standard output with the frame it came in; its picture is a fixed
// pattern, written first to the PPM file named on the command line, with a
// band along the bottom (rows 464-479) whose colour changes every frame.
// Runs until its window is closed.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr int BAND_TOP = 464;

int Frame = 0;
bool Closed = false;

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        std::printf("key %x %x frame %d\n", message, unsigned(wParam), Frame);
        break;
    case WM_MOUSEMOVE:
        std::printf("mouse %d %d frame %d\n", int(lParam & 0xFFFF), int((lParam >> 16) & 0xFFFF), Frame);
        break;
    case WM_DESTROY:
        Closed = true;
        break;
    default:
        break;
    }
    std::fflush(stdout);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Neighbouring pixels always differ: red follows x, green follows y.
uint16_t PatternPixel(int x, int y) {
    return uint16_t(((x & 31) << 10) | ((y & 31) << 5) | ((x / 32 + 3 * (y / 32)) & 31));
}

bool WritePattern(const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", WIDTH, HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            uint16_t pixel = PatternPixel(x, y);
            for (int shift : {10, 5, 0}) {
                int c = (pixel >> shift) & 31;
                std::fputc((c << 3) | (c >> 2), file);
            }
        }
    }
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !WritePattern(argv[1])) {
        std::fprintf(stderr, "usage: ppiyak-fullscreen-probe PATTERN.ppm\n");
        return 2;
    }
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ProbeProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = "probe";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "probe", "probe", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, WIDTH + 8, HEIGHT + 27, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOWDEFAULT);

    std::vector<uint16_t> frame(size_t(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) frame[size_t(y) * WIDTH + x] = PatternPixel(x, y);
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = WIDTH;
    info.bmiHeader.biHeight = -HEIGHT;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_RGB;

    while (!Closed) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (Closed) break;
        const uint16_t band = uint16_t(((Frame & 31) << 10) | (((Frame >> 5) & 31) << 5) | 31);
        for (size_t i = size_t(BAND_TOP) * WIDTH; i < frame.size(); ++i) frame[i] = band;
        HDC dc = GetDC(window);
        SetDIBitsToDevice(dc, 0, 0, WIDTH, HEIGHT, 0, 0, 0, HEIGHT, frame.data(), &info, DIB_RGB_COLORS);
        ReleaseDC(window, dc);
        ++Frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::printf("frames %d\n", Frame);
    return 0;
}
