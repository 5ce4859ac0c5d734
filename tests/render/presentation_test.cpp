/*
 * Checks the way from the 16-bit frame to the window on the headless platform. A test writes
 * FrameBuffer, PresentFrame brings it into the off-screen picture, FlipToWindow shows that
 * picture, and the window's pixels are then read back as 0xRRGGBB. The two calls must come in this
 * order, with any text drawn between them. The fixture creates the window and then the off-screen
 * objects, and notes the counts of live DCs and GDI objects so that leaks show.
 */
#include "render/presentation.h"

#include <cstring>

#include "platform/include/platform_control.h"
#include "render/frame_buffer.h"
#include "tests/support/headless_fixture.h"

namespace {

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A shown 648 x 507 window (640 x 480 inside) and the off-screen DC made for it.
class PresentationTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = "PresentationTest";
        RegisterClassA(&windowClass);
        MainWindow = CreateWindowExA(0, "PresentationTest", "test", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0,
                                     648, 507, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(MainWindow, SW_SHOW);
        UpdateWindow(MainWindow);
        // Zeroed first, so the values the header test expects other than zero must come from
        // InitFrameBuffer.
        std::memset(&FrameBufferHeader, 0, sizeof FrameBufferHeader);
        std::memset(FrameBuffer, 0, sizeof FrameBuffer);
        // Counted after the window is up and just before InitFrameBuffer, so the difference later
        // is due to that call alone.
        liveDCs = platform::LiveDeviceContexts();
        liveObjects = platform::LiveGdiObjects();
        InitFrameBuffer();
    }
    void TearDown() override {
        // Windows does not delete a bitmap that is still selected into a DC, so the DC goes first.
        DeleteDC(OffscreenDC);
        DeleteObject(OffscreenBitmap);
        OffscreenDC = nullptr;
        OffscreenBitmap = nullptr;
        DestroyWindow(MainWindow);
        MainWindow = nullptr;
        HeadlessTest::TearDown();
    }

    static uint32_t Window(int x, int y) { return platform::HeadlessPixels()[y * platform::HeadlessWidth() + x]; }

    int liveDCs = 0;
    int liveObjects = 0;
};

// 5-bit channels widen by repeating their top bits: 31 -> 255, 1 -> 8.
uint32_t Expand(uint16_t pixel) {
    // A channel of 16 becomes 128 | 4 = 132, or 0x84. Shifting alone would leave full brightness
    // at 248 instead of 255.
    auto widen = [](uint32_t c) { return (c << 3) | (c >> 2); };
    return widen((pixel >> 10) & 31) << 16 | widen((pixel >> 5) & 31) << 8 | widen(pixel & 31);
}

TEST_F(PresentationTest, HeaderDescribesATopDown16BitFrame) {
    const BITMAPINFOHEADER& h = FrameBufferHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 640);
    // A negative height marks the rows as running from top to bottom; a positive one would make
    // the first row in memory the bottom one.
    EXPECT_EQ(h.biHeight, -480);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 16);
    EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(h.biSizeImage, 0u);
    EXPECT_EQ(h.biXPelsPerMeter, 0);
    EXPECT_EQ(h.biYPelsPerMeter, 0);
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_EQ(h.biClrImportant, 0u);
}

TEST_F(PresentationTest, InitKeepsOnlyTheOffscreenDCAndBitmap) {
    EXPECT_NE(OffscreenDC, nullptr);
    EXPECT_NE(OffscreenBitmap, nullptr);
    // Exactly one more of each may remain, so any DC or object InitFrameBuffer used temporarily
    // has to be released by now.
    EXPECT_EQ(platform::LiveDeviceContexts(), liveDCs + 1);
    EXPECT_EQ(platform::LiveGdiObjects(), liveObjects + 1);
}

TEST_F(PresentationTest, FirstPixelIsTheWindowsTopLeft) {
    // Fatal checks, because Window uses the platform's width as its stride and the coordinates
    // below assume this size.
    ASSERT_EQ(platform::HeadlessWidth(), 640);
    ASSERT_EQ(platform::HeadlessHeight(), 480);
    FrameBuffer[0] = 0x7C00;
    PresentFrame();
    FlipToWindow();
    EXPECT_EQ(Window(0, 0), 0xFF0000u);
    // A picture turned upside down would put the red pixel here.
    EXPECT_EQ(Window(0, 479), 0x000000u);
    EXPECT_EQ(Window(1, 0), 0x000000u);
}

TEST_F(PresentationTest, ChannelsWidenByBitReplication) {
    // The last two cases show that bit 15 is ignored: 0x8000 is black and 0xFFFF is plain white.
    // 0x2D6B has 11 in each channel, which widens to 88 | 2 = 90, or 0x5A.
    const struct {
        uint16_t pixel;
        uint32_t shown;
    } cases[] = {
        {0x7C00, 0xFF0000}, {0x03E0, 0x00FF00}, {0x001F, 0x0000FF}, {0x7FFF, 0xFFFFFF}, {0x0421, 0x080808},
        {0x4210, 0x848484}, {0x2D6B, 0x5A5A5A}, {0x8000, 0x000000}, {0xFFFF, 0xFFFFFF},
    };
    int x = 0;
    for (const auto& c : cases) {
        FrameBuffer[240 * 640 + x++] = c.pixel;
    }
    PresentFrame();
    FlipToWindow();
    x = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(Window(x++, 240), c.shown) << std::hex << c.pixel;
    }
}

// A pattern that changes along both axes shows any flip, shift or stride error.
TEST_F(PresentationTest, WholeFrameArrivesUnflippedAndUnshifted) {
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            FrameBuffer[y * 640 + x] = static_cast<uint16_t>((x * 37 + y * 1021) & 0x7FFF);
        }
    }
    PresentFrame();
    FlipToWindow();
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(Window(x, y), Expand(FrameBuffer[y * 640 + x])) << x << "," << y;
        }
    }
}

// Each frame replaces the whole picture: nothing of the previous one survives.
TEST_F(PresentationTest, NextFrameReplacesThePrevious) {
    FrameBuffer[1000] = 0x7FFF;
    PresentFrame();
    FlipToWindow();
    FrameBuffer[1000] = 0;
    PresentFrame();
    FlipToWindow();
    // Index 1000 is column 360 of row 1.
    EXPECT_EQ(Window(1000 % 640, 1000 / 640), 0u);
}

// Text goes into the off-screen picture after PresentFrame; the next
// PresentFrame paints over it.
TEST_F(PresentationTest, TextLastsOneFrame) {
    // Counts lit pixels in a corner that holds the start of the text, so the test does not depend
    // on the exact shape of the glyphs.
    auto litPixels = [] {
        int lit = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 200; ++x) {
                lit += Window(x, y) != 0;
            }
        }
        return lit;
    };
    PresentFrame();
    // With an opaque background the box behind the text could light pixels by itself, and the
    // count would not prove that glyphs were drawn.
    SetBkMode(OffscreenDC, TRANSPARENT);
    SetTextColor(OffscreenDC, RGB(255, 255, 255));
    TextOutA(OffscreenDC, 10, 10, "WWWW", 4);
    FlipToWindow();
    EXPECT_GT(litPixels(), 0);

    PresentFrame();
    FlipToWindow();
    EXPECT_EQ(litPixels(), 0);
}

TEST_F(PresentationTest, ManyFlipsLeaveNoDCOrObjectBehind) {
    // Fresh baselines, taken after InitFrameBuffer, so the off-screen DC and bitmap are already
    // included and the counts must not move at all.
    const int dcs = platform::LiveDeviceContexts();
    const int objects = platform::LiveGdiObjects();
    for (int n = 0; n < 1000; ++n) {
        FrameBuffer[n] = 0x001F;
        PresentFrame();
        FlipToWindow();
    }
    EXPECT_EQ(platform::LiveDeviceContexts(), dcs);
    EXPECT_EQ(platform::LiveGdiObjects(), objects);
    // Pixel 999 is written in the last round, so finding it blue shows that the final flip still
    // reached the window.
    EXPECT_EQ(Window(999 % 640, 999 / 640), 0x0000FFu);
}

}  // namespace
