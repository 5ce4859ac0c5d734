// What the headless backend exposes beyond its hooks: its screen picture, its
// message box records and its virtual clock. Read and reset through control.cpp.
#ifndef PPIYAK_PLATFORM_HEADLESS_H
#define PPIYAK_PLATFORM_HEADLESS_H

#include <cstdint>
#include <vector>

#include "gdi/gdi_objects.h"
#include "include/platform_control.h"

namespace platform {

constexpr int HEADLESS_WIDTH = 640;
constexpr int HEADLESS_HEIGHT = 480;

// The last picture presented (black at first), HEADLESS_WIDTH x HEADLESS_HEIGHT.
const Picture& HeadlessScreen();
const std::vector<MessageBoxRecord>& HeadlessMessageBoxes();
void SetHeadlessClockState(uint32_t nowMs, uint32_t stepMs);
// Black screen, no records, clock at 0 with a 1 ms step.
void ResetHeadless();

}  // namespace platform

#endif
