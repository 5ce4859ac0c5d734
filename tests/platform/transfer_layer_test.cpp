// What our layer's transfers refuse where Windows goes further: DIB formats,
// raster operations and mirrored rectangles the game never uses. Windows
// draws all of these; our layer draws nothing and says so.
#include <windows.h>

#include "tests/support/win32_fixture.h"

namespace {

class TransferLayerTest : public Win32Test {};

TEST_F(TransferLayerTest, DIBTransferReadsOnly16BitRgb) {
    const uint16_t pixel = 0x7FFF;
    MemoryPicture target(1, 1);
    struct Case {
        const char* what;
        WORD bitCount;
        DWORD compression;
    };
    for (const Case& c : {Case{"8 bits", 8, BI_RGB}, Case{"bit fields", 16, 3}}) {
        BITMAPINFO info = Header16(1, 1);
        info.bmiHeader.biBitCount = c.bitCount;
        info.bmiHeader.biCompression = c.compression;
        EXPECT_EQ(SetDIBitsToDevice(target.dc, 0, 0, 1, 1, 0, 0, 0, 1, &pixel, &info, DIB_RGB_COLORS), 0) << c.what;
        EXPECT_EQ(target.At(0, 0), 0u) << c.what;
    }
}

TEST_F(TransferLayerTest, BitBltDoesOnlySourceCopyOfUpright) {
    MemoryPicture source(1, 1);
    MemoryPicture target(1, 1);
    source.FillNumbered(5);
    const DWORD notSrcCopy = 0x00330008;
    EXPECT_FALSE(BitBlt(target.dc, 0, 0, 1, 1, source.dc, 0, 0, notSrcCopy));
    EXPECT_EQ(target.At(0, 0), 0u);
    EXPECT_TRUE(BitBlt(target.dc, 0, 0, -1, 1, source.dc, 0, 0, SRCCOPY)) << "a negative width copies nothing";
    EXPECT_EQ(target.At(0, 0), 0u);
    EXPECT_FALSE(BitBlt(target.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
}

}  // namespace
