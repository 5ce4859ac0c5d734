// The text cells the game's fonts give: where TextOutA fills the background
// and the glyphs lie inside. The same on our layer and on Windows.
#include <windows.h>

#include <cstring>
#include <vector>

#include "tests/support/win32_fixture.h"

namespace {

const uint32_t BACKDROP = 0x336699;
const COLORREF INK = RGB(10, 200, 30);
const uint32_t INK_PIXEL = 0x0AC81E;

class FontCellsTest : public Win32Test {};

// In the default opaque mode the cells are filled first: exactly the text's
// bytes times the width, by the cell height, from the given top-left; the
// glyphs lie inside.
struct CellCase {
    int height, width;
    const char* text;
    int boxWidth, boxHeight;
};

TEST_F(FontCellsTest, OpaqueModeFillsExactlyTheCells) {
    const CellCase cases[] = {
        {24, 12, "S\xB0\xD4S", 48, 24},  // S게S
        {24, 0, "S\xB0\xD4S", 48, 24},   // width 0: the face's own aspect, half the em
        {-24, 12, "Sg", 24, 24},         // the em is the cell in this face
        {100, 50, "STAGE 1", 350, 100},
        {24, 12, "A\xB0", 24, 24},       // a lead byte with nothing after it still takes its cell
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryPicture canvas(640, 200);
        canvas.Fill(BACKDROP);
        HFONT font = CreateFontA(c.height, c.width, 0, 0, FW_NORMAL, 0, 0, 0, HANGEUL_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH,
                                 "\xB1\xBC\xB8\xB2\xC3\xBC");  // 굴림체, as the game asks
        HGDIOBJ previous = SelectObject(canvas.dc, font);
        SetBkColor(canvas.dc, RGB(255, 255, 0));
        SetTextColor(canvas.dc, INK);
        TextOutA(canvas.dc, 9, 5, c.text, static_cast<int>(std::strlen(c.text)));
        SelectObject(canvas.dc, previous);
        DeleteObject(font);
        const std::vector<uint32_t> pixels = canvas.Pixels();
        int inside = 0, ink = 0;
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                bool inBox = x >= 9 && x < 9 + c.boxWidth && y >= 5 && y < 5 + c.boxHeight;
                uint32_t pixel = pixels[size_t(y) * canvas.width + x];
                if (!inBox) {
                    ASSERT_EQ(pixel, BACKDROP) << "outside the cells at " << x << ", " << y;
                    continue;
                }
                ASSERT_TRUE(pixel == 0xFFFF00 || pixel == INK_PIXEL) << x << ", " << y;
                ++inside;
                ink += pixel == INK_PIXEL;
            }
        }
        EXPECT_EQ(inside, c.boxWidth * c.boxHeight);
        EXPECT_GT(ink, 0);
    }
}

}  // namespace
