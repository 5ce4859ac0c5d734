// What a memory DC holds at first, what SelectObject hands back, what the
// drawing-state calls return, and when DeleteObject takes an object: through
// the API alone, the same on our layer and on Windows.
#include <windows.h>

#include <vector>

#include "tests/support/win32_fixture.h"

namespace {

// Checks GDI selection and lifetime by comparing handles and return values, with no look inside
// the objects. The selection tests are chains: SelectObject hands back what an earlier call put
// in, so one line proves the last, and reordering them changes the expected handles. Deletion is
// checked the same way, a second DeleteObject returning false once the object is gone.
class GdiDefaultsTest : public Win32Test {};

TEST_F(GdiDefaultsTest, SelectObjectReturnsTheObjectItReplaces) {
    HDC memory = CreateCompatibleDC(nullptr);
    // On Windows a bitmap made compatible with a new memory DC is monochrome, as the DC's own 1 x
    // 1 bitmap is; this test compares handles, so colour depth plays no part.
    HBITMAP first = CreateCompatibleBitmap(memory, 4, 4);
    HBITMAP second = CreateCompatibleBitmap(memory, 4, 4);
    HGDIOBJ systemFont = GetStockObject(SYSTEM_FONT);
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);

    // A new memory DC holds the system font, the white brush and a 1 x 1
    // stock bitmap: deleting it succeeds and leaves it.
    HGDIOBJ defaultBitmap = SelectObject(memory, first);
    ASSERT_NE(defaultBitmap, nullptr);
    EXPECT_TRUE(DeleteObject(defaultBitmap));
    EXPECT_EQ(SelectObject(memory, second), first);
    EXPECT_EQ(SelectObject(memory, defaultBitmap), second);
    // Selecting the system font over itself reads the default: the same handle coming back shows
    // it was there already.
    EXPECT_EQ(SelectObject(memory, systemFont), systemFont);
    EXPECT_EQ(SelectObject(memory, black), white);
    EXPECT_EQ(SelectObject(memory, white), black);
    EXPECT_EQ(SelectObject(memory, defaultBitmap), defaultBitmap) << "the DC holds its own bitmap again";

    EXPECT_EQ(SelectObject(memory, nullptr), nullptr);
    EXPECT_EQ(SelectObject(nullptr, first), nullptr);
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_TRUE(DeleteDC(memory));
}

TEST_F(GdiDefaultsTest, BitmapSitsInOneDCAtATime) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(a);
    HBITMAP bitmap = CreateCompatibleBitmap(a, 2, 2);
    ASSERT_NE(SelectObject(a, bitmap), nullptr);
    // Refused while a holds the bitmap. Null means failure here, as b has a default bitmap it
    // would otherwise hand back.
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    EXPECT_EQ(SelectObject(a, bitmap), bitmap) << "selecting it again into its own DC is fine";
    DeleteDC(a);
    EXPECT_NE(SelectObject(b, bitmap), nullptr) << "free again once its DC is gone";
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(GdiDefaultsTest, DrawingStateReturnsThePreviousValue) {
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetBkMode(memory, TRANSPARENT), OPAQUE);
    // Zero can mean failure because both modes are nonzero (TRANSPARENT is 1, OPAQUE 2). The
    // rejected 99 leaves the mode alone, so the next call still gets TRANSPARENT back.
    EXPECT_EQ(SetBkMode(memory, 99), 0) << "not a mode";
    EXPECT_EQ(SetBkMode(memory, OPAQUE), TRANSPARENT);
    EXPECT_EQ(SetTextColor(memory, RGB(255, 255, 255)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(memory, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(memory, RGB(0, 0, 0)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(memory, RGB(9, 9, 9)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(memory, RGB(0, 0, 0)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(memory, RGB(0, 0, 0)), RGB(9, 9, 9));
    EXPECT_EQ(SetBkMode(memory, OPAQUE), OPAQUE);
    DeleteDC(memory);
    EXPECT_EQ(SetBkMode(memory, TRANSPARENT), 0) << "a deleted DC";
}

// Deleting an object a DC still holds succeeds; the DC keeps using it, and it
// goes when it is deselected.
TEST_F(GdiDefaultsTest, DeletedSelectedObjectsGoWhenDeselected) {
    MemoryPicture picture(2, 1);
    const BITMAPINFO info = Header16(1, -1);
    // Five bits per colour with red highest: 0x7C00 >> 10 is 31, the full value, which reads back
    // as 0xFF0000.
    const uint16_t red = 0x7C00;
    EXPECT_TRUE(DeleteObject(picture.bitmap));
    // One scan line is copied, hence 1. The target x is 1, so pixel 0 stays black and pixel 1
    // turns red.
    EXPECT_EQ(SetDIBitsToDevice(picture.dc, 1, 0, 1, 1, 0, 0, 0, 1, &red, &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(picture.Pixels(), (std::vector<uint32_t>{0x000000, 0xFF0000})) << "still drawn into";

    HBITMAP other = CreateCompatibleBitmap(picture.dc, 1, 1);
    EXPECT_EQ(SelectObject(picture.dc, other), picture.bitmap) << "still selected";
    EXPECT_FALSE(DeleteObject(picture.bitmap)) << "gone once deselected";
    EXPECT_TRUE(DeleteObject(other));  // goes with the DC

    HFONT font = CreateFontA(24, 12, 0, 0, FW_NORMAL, 0, 0, 0, HANGEUL_CHARSET, 0, 0, 0, 0, "");
    HGDIOBJ systemFont = SelectObject(picture.dc, font);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(SelectObject(picture.dc, systemFont), font) << "still selected";
    EXPECT_FALSE(DeleteObject(font)) << "gone once deselected";
}

TEST_F(GdiDefaultsTest, StockObjectsAreSharedAndOutliveDeletion) {
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_NE(GetStockObject(WHITE_BRUSH), GetStockObject(BLACK_BRUSH));
    ASSERT_NE(GetStockObject(SYSTEM_FONT), nullptr);
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    DeleteObject(white);
    HDC memory = CreateCompatibleDC(nullptr);
    // The DC is made after the deletion, so the handle it gives up shows that a new DC still
    // starts with the same white brush.
    EXPECT_EQ(SelectObject(memory, GetStockObject(BLACK_BRUSH)), white) << "the white brush is still there";
    DeleteDC(memory);
}

}  // namespace
