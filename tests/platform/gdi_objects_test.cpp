// Lifetime and selection of GDI objects and DCs: what SelectObject hands back,
// what DeleteObject refuses, and that nothing is left alive after use.
#include <windows.h>

#include "platform/gdi/gdi_objects.h"
#include "platform/include/platform_control.h"
#include "tests/platform/recording_window.h"
#include "tests/support/headless_fixture.h"

namespace {

// Checks object and DC lifetimes from two sides: API calls create, select and delete, then the
// platform namespace's lookups and live counts show what the layer still holds. A selected object
// that is deleted stays alive until it is deselected or its DC goes, so the counts are read
// between those steps. Objects and DCs are counted apart, and stock objects are left out of the
// count.
class GdiObjectsTest : public HeadlessTest {
protected:
    // The base fixture is set up first, so that anything it creates is already in the baselines;
    // tests then check differences such as objectsBefore + 1.
    void SetUp() override {
        HeadlessTest::SetUp();
        objectsBefore = platform::LiveGdiObjects();
        contextsBefore = platform::LiveDeviceContexts();
    }
    int objectsBefore = 0;
    int contextsBefore = 0;
};

TEST_F(GdiObjectsTest, StockObjectsAreSharedAndNotCounted) {
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_NE(GetStockObject(WHITE_BRUSH), GetStockObject(BLACK_BRUSH));
    ASSERT_NE(GetStockObject(SYSTEM_FONT), nullptr);
    EXPECT_EQ(GetStockObject(7), nullptr) << "a stock object the layer does not have";
    platform::GdiObject* font = platform::LookupObject(GetStockObject(SYSTEM_FONT));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->kind, platform::GdiKind::Font);
    EXPECT_TRUE(font->stock);
    EXPECT_EQ(platform::LiveGdiObjects(), objectsBefore);
    // Deleting one succeeds and leaves it, as on Windows.
    EXPECT_TRUE(DeleteObject(GetStockObject(SYSTEM_FONT)));
    EXPECT_EQ(platform::LookupObject(GetStockObject(SYSTEM_FONT)), font);
}

TEST_F(GdiObjectsTest, SelectedBitmapBecomesTheTargetAndGoesWithItsDC) {
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 640, 480);
    SelectObject(memory, bitmap);
    // The pointer is kept for comparison after the deletion below: getting the same one shows the
    // DC still draws into the same picture.
    platform::Picture* target = platform::TargetPicture(platform::LookupDC(memory));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->width, 640);
    EXPECT_EQ(target->height, 480);
    EXPECT_EQ(target->pixels, std::vector<uint32_t>(640 * 480, 0u)) << "a new bitmap is black";

    EXPECT_TRUE(DeleteObject(bitmap)) << "deleted while selected";
    EXPECT_EQ(platform::LiveGdiObjects(), objectsBefore + 1) << "kept while the DC holds it";
    EXPECT_EQ(platform::TargetPicture(platform::LookupDC(memory)), target);
    // This ends the last hold on the bitmap, so the earlier DeleteObject takes effect now and the
    // object count falls back by one.
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteObject(bitmap)) << "gone with its DC";
    EXPECT_EQ(platform::LiveGdiObjects(), objectsBefore);
    EXPECT_EQ(platform::LiveDeviceContexts(), contextsBefore);
}

// Fonts come from CreateFontA in the text code, which registers them with AddObject.
TEST_F(GdiObjectsTest, SelectedFontIsKeptUntilDeselected) {
    // AddObject takes the font over through the unique_ptr; from here the test works with the
    // handle, and DeleteObject ends it.
    HGDIOBJ font = platform::AddObject(std::make_unique<platform::FontObject>());
    EXPECT_EQ(platform::LiveGdiObjects(), objectsBefore + 1);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, font);
    EXPECT_EQ(previous, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(platform::LookupDC(memory)->font, platform::LookupObject(font));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(platform::LookupDC(memory)->font, platform::LookupObject(font)) << "the DC's font was taken away";
    EXPECT_EQ(platform::LiveGdiObjects(), objectsBefore + 1);
    EXPECT_EQ(SelectObject(memory, previous), font);
    EXPECT_EQ(platform::LiveGdiObjects(), objectsBefore) << "gone once deselected";
    EXPECT_FALSE(DeleteObject(font));
    DeleteDC(memory);
}

TEST_F(GdiObjectsTest, BitmapCreationRefusesNonsense) {
    HDC memory = CreateCompatibleDC(nullptr);
    struct Case {
        int width;
        int height;
    };
    // 100000 x 100000 is 10,000,000,000 pixels, past the 2,147,483,647 a 32-bit int holds, so a
    // size check must not multiply in int.
    for (Case c : {Case{0, 10}, Case{10, 0}, Case{-1, 10}, Case{100000, 100000}}) {
        EXPECT_EQ(CreateCompatibleBitmap(memory, c.width, c.height), nullptr) << c.width << "x" << c.height;
    }
    // A non-null address that belongs to no DC, so a null test alone cannot refuse it.
    // CreateCompatibleDC does accept null, as above.
    static char notADC;
    EXPECT_EQ(CreateCompatibleBitmap(reinterpret_cast<HDC>(&notADC), 4, 4), nullptr);
    EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(&notADC)), nullptr);
    DeleteDC(memory);
    EXPECT_EQ(platform::LiveGdiObjects(), objectsBefore);
}

TEST_F(GdiObjectsTest, WindowDCsComeBackThroughReleaseDCOnly) {
    HWND window = CreateRecordingWindow();
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(platform::LiveDeviceContexts(), contextsBefore + 1);
    // Neither this nor the mismatched release below gives the DC up, so the right ReleaseDC still
    // returns 1.
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0) << "released against the wrong window";
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(ReleaseDC(window, dc), 0) << "released twice";
    EXPECT_EQ(platform::LiveDeviceContexts(), contextsBefore);
}

// The game's per-frame pattern, many times over: nothing may pile up.
TEST_F(GdiObjectsTest, ManyFramesLeaveNoObjectOrDCBehind) {
    HWND window = CreateRecordingWindow();
    HDC windowDC = GetDC(window);
    HDC offscreen = CreateCompatibleDC(windowDC);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDC, 640, 480);
    SelectObject(offscreen, bitmap);
    ReleaseDC(window, windowDC);
    int presents = 0;
    // Set after the setup DC is released, so counting starts with the loop, where a blit and a
    // release make one present: 2000 frames, 2000 presents.
    platform::SetPresentHook([&presents] { ++presents; });

    for (int frame = 0; frame < 2000; ++frame) {
        HDC dc = GetDC(window);
        BitBlt(dc, 0, 0, 640, 480, offscreen, 0, 0, SRCCOPY);
        ReleaseDC(window, dc);
    }
    EXPECT_EQ(presents, 2000);
    // What remains is the offscreen DC and its bitmap, one of each; a leak of one per frame would
    // add 2000.
    EXPECT_EQ(platform::LiveDeviceContexts(), contextsBefore + 1);
    EXPECT_EQ(platform::LiveGdiObjects(), objectsBefore + 1);
    DeleteDC(offscreen);
    DeleteObject(bitmap);
    EXPECT_EQ(platform::LiveDeviceContexts(), contextsBefore);
    EXPECT_EQ(platform::LiveGdiObjects(), objectsBefore);
}

TEST_F(GdiObjectsTest, DCOfADestroyedWindowDrawsNowhere) {
    HWND window = CreateRecordingWindow();
    HDC dc = GetDC(window);
    DestroyWindow(window);
    EXPECT_EQ(platform::TargetPicture(platform::LookupDC(dc)), nullptr);
    // The source DC is valid, so the failed BitBlt comes from the destination, whose window is
    // gone. That DC must still be released, and ReleaseDC takes the destroyed window's handle for
    // it.
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    DeleteDC(memory);
}

}  // namespace
