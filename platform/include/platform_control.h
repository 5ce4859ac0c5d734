// Control of our Win32 layer from outside the game: tests, tools and benchmarks
// pick the backend, feed the headless window its input, read its picture back,
// and count live GDI objects and DCs. The game itself never includes this.
#ifndef PPIYAK_PLATFORM_CONTROL_H
#define PPIYAK_PLATFORM_CONTROL_H

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class Backend { Sdl, Headless };

// Chooses the backend; takes effect for windows created afterwards.
void SelectBackend(Backend backend);

// Reads PPIYAKKWANG_BACKEND (sdl, the default, or headless). An unknown value
// is reported on standard error and gives false.
bool SelectBackendFromEnvironment();

// Starts a test from nothing: destroys every window, empties the queue and the
// class table, forgets recorded message boxes, resets the clock and the hooks.
// Stock objects survive; everything a test created and leaked stays counted.
void ResetForTest();

// Input as the system would deliver it. The layer tracks Shift, Ctrl and Alt:
// with Alt held, keys arrive as WM_SYSKEYDOWN / WM_SYSKEYUP.
void InjectKey(int virtualKey, bool down, bool repeat = false);
void InjectChar(int code);
void InjectMouseMove(int x, int y);
void InjectMouseButton(bool down);
void InjectCloseButton();  // the title bar's close button
void InjectQuit();         // a WM_QUIT in the queue
void InjectExposure();     // the window's picture was lost and must be repainted

// The headless window's client area, 640 x 480 pixels of 0x00RRGGBB, row-major.
const uint32_t* HeadlessPixels();
int HeadlessWidth();
int HeadlessHeight();

// Objects alive now: fonts, bitmaps and brushes made by the program (stock
// objects not counted), and DCs (window DCs not released, memory DCs not deleted).
int LiveGdiObjects();
int LiveDeviceContexts();

struct MessageBoxRecord {
    std::string text;     // CP949 bytes, as passed
    std::string caption;  // CP949 bytes, as passed
    unsigned type;
};
const std::vector<MessageBoxRecord>& RecordedMessageBoxes();

// The headless clock: each timeGetTime returns the current value, then adds the step.
void SetHeadlessClock(uint32_t nowMs, uint32_t stepMs = 1);

// Called each time a picture is put on a window's screen (a window DC that was
// blitted into is released). The autoplayer and frame captures hang on this.
void SetPresentHook(std::function<void()> hook);

}  // namespace platform

#endif
