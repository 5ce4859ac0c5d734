// What the headless window shows of a transfer into its DC, and when: read
// back from our backend, so this runs on our layer only.
#include <windows.h>

#include <vector>

#include "platform/include/platform_control.h"
#include "tests/platform/recording_window.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/win32_fixture.h"

namespace {

class WindowPresentTest : public HeadlessTest {};

// What a blit into the window DC shows, and when: on ReleaseDC, then the hook.
TEST_F(WindowPresentTest, WindowShowsABlitWhenItsDCIsReleased) {
    HWND window = CreateRecordingWindow();
    MemoryPicture frame(640, 480);
    frame.FillNumbered(0x00010000);
    std::vector<uint32_t> seenByHook;
    platform::SetPresentHook([&seenByHook] {
        const uint32_t* pixels = platform::HeadlessPixels();
        seenByHook.assign(pixels, pixels + 640 * 480);
    });

    HDC dc = GetDC(window);
    BitBlt(dc, 0, 0, 640, 480, frame.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(platform::HeadlessPixels()[1], 0u) << "shown before the DC was released";
    ReleaseDC(window, dc);
    EXPECT_EQ(seenByHook, frame.Pixels());

    seenByHook.clear();
    dc = GetDC(window);
    ReleaseDC(window, dc);
    EXPECT_TRUE(seenByHook.empty()) << "a DC nobody drew into shows nothing";
}

TEST_F(WindowPresentTest, DIBTransferIntoTheWindowIsShownToo) {
    HWND window = CreateRecordingWindow();
    const uint16_t pixel = 0x03E0;
    BITMAPINFO info = Header16(1, -1);
    HDC dc = GetDC(window);
    SetDIBitsToDevice(dc, 10, 0, 1, 1, 0, 0, 0, 1, &pixel, &info, DIB_RGB_COLORS);
    ReleaseDC(window, dc);
    EXPECT_EQ(platform::HeadlessPixels()[10], 0x00FF00u);
}

}  // namespace
