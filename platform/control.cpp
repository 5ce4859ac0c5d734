// The control API for tests, tools and benchmarks: input injection, the
// headless picture and records, the clock, the present hook, and the reset
// that makes each test start from nothing.
#include "include/platform_control.h"

#include "backend/headless.h"
#include "user/message_queue.h"
#include "user/system_input.h"
#include "user/window_table.h"

namespace platform {

void ResetForTest() {
    ForgetAllWindows();
    ResetQueue();
    ForgetWindowClasses();
    ResetSystemInput();
    ResetHeadless();
    PresentHook = nullptr;
}

void InjectKey(int virtualKey, bool down, bool repeat) { DeliverKey(virtualKey, down, repeat); }

void InjectChar(int code) { DeliverChar(code); }

void InjectMouseMove(int x, int y) { DeliverMouseMove(x, y); }

void InjectMouseButton(bool down) { DeliverMouseButton(0, down); }

void InjectCloseButton() { DeliverCloseButton(); }

void InjectQuit() { PostToQueue(nullptr, WM_QUIT, 0, 0); }

void InjectExposure() { InvalidateAllWindows(); }

const uint32_t* HeadlessPixels() { return HeadlessScreen().pixels.data(); }

int HeadlessWidth() { return HeadlessScreen().width; }

int HeadlessHeight() { return HeadlessScreen().height; }

const std::vector<MessageBoxRecord>& RecordedMessageBoxes() { return HeadlessMessageBoxes(); }

void SetHeadlessClock(uint32_t nowMs, uint32_t stepMs) { SetHeadlessClockState(nowMs, stepMs); }

void SetPresentHook(std::function<void()> hook) { PresentHook = std::move(hook); }

}  // namespace platform
