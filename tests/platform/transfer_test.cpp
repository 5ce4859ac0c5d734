// SetDIBitsToDevice's 16 -> 32-bit conversion and row order, and BitBlt's
// clipping, checked pixel by pixel against what each call must leave behind;
// the same on our layer and on Windows.
#include <windows.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/win32_fixture.h"

namespace {

class TransferTest : public Win32Test {};

struct ColorCase {
    uint16_t pixel;
    uint32_t expected;
};

TEST_F(TransferTest, ChannelsExpandByBitReplication) {
    const ColorCase cases[] = {
        {0x0000, 0x000000}, {0x7C00, 0xFF0000}, {0x03E0, 0x00FF00}, {0x001F, 0x0000FF},
        {0x7FFF, 0xFFFFFF}, {0x8000, 0x000000}, {0xFFFF, 0xFFFFFF},  // the top bit is ignored
        {0x0421, 0x080808},                                         // 1 -> 8
        {0x4210, 0x848484},                                         // 16 -> 132
        {0x3DEF, 0x7B7B7B},                                         // 15 -> 123
        {0x5A5A, 0xB594D6},                                         // 22, 18, 26
    };
    const int count = int(sizeof cases / sizeof cases[0]);
    std::vector<uint16_t> row(count);
    for (int i = 0; i < count; ++i) row[i] = cases[i].pixel;
    MemoryPicture target(count, 1);
    BITMAPINFO info = Header16(count, -1);
    EXPECT_EQ(SetDIBitsToDevice(target.dc, 0, 0, count, 1, 0, 0, 0, 1, row.data(), &info, DIB_RGB_COLORS), 1);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(target.At(i, 0), cases[i].expected) << std::hex << "pixel 0x" << cases[i].pixel;
    }
}

// A 3 x 2 DIB: odd width, so each row is padded to 8 bytes (4 pixels).
const uint16_t ODD_ROWS[] = {0x7C00, 0x03E0, 0x001F, 0xBEEF,   // first row in memory
                             0x7FFF, 0x0000, 0x7C1F, 0xBEEF};  // second row in memory

TEST_F(TransferTest, NegativeHeightIsTopDownPositiveIsBottomUp) {
    struct Case {
        LONG height;
        int firstMemoryRowLandsAt;
    };
    for (Case c : {Case{-2, 0}, Case{2, 1}}) {
        MemoryPicture target(3, 2);
        BITMAPINFO info = Header16(3, c.height);
        ASSERT_EQ(SetDIBitsToDevice(target.dc, 0, 0, 3, 2, 0, 0, 0, 2, ODD_ROWS, &info, DIB_RGB_COLORS), 2);
        int first = c.firstMemoryRowLandsAt;
        int second = 1 - first;
        EXPECT_EQ(target.At(0, first), 0xFF0000u) << "height " << c.height;
        EXPECT_EQ(target.At(1, first), 0x00FF00u);
        EXPECT_EQ(target.At(2, first), 0x0000FFu);
        EXPECT_EQ(target.At(0, second), 0xFFFFFFu) << "the padding of the first row was read as pixels";
        EXPECT_EQ(target.At(1, second), 0x000000u);
        EXPECT_EQ(target.At(2, second), 0xFF00FFu);
    }
}

// The game's call: a top-down 640 x 480 frame whose first element is red shows
// red at the top-left corner.
TEST_F(TransferTest, TopDownFrameShowsItsFirstPixelTopLeft) {
    std::vector<uint16_t> frame(640 * 480, 0x001F);
    frame[0] = 0x7C00;
    MemoryPicture target(640, 480);
    BITMAPINFO info = Header16(640, -480);
    EXPECT_EQ(SetDIBitsToDevice(target.dc, 0, 0, 640, 480, 0, 0, 0, 480, frame.data(), &info, DIB_RGB_COLORS), 480);
    EXPECT_EQ(target.At(0, 0), 0xFF0000u);
    EXPECT_EQ(target.At(0, 479), 0x0000FFu);
    EXPECT_EQ(target.At(639, 0), 0x0000FFu);
}

// The source rectangle is placed from the image's bottom-left corner, top-down
// or not.
TEST_F(TransferTest, DIBTransferClipsToTheTargetAndTheImage) {
    // A 4 x 4 top-down DIB whose pixel (x, y) has blue x and green y.
    std::vector<uint16_t> image(16);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) image[y * 4 + x] = uint16_t((y << 5) | x);
    }
    struct Case {
        int destX, destY, width, height, srcX, srcY;
    };
    const Case cases[] = {
        {0, 0, 4, 4, 0, 0}, {-2, -1, 4, 4, 0, 0}, {3, 2, 4, 4, 0, 0}, {0, 0, 9, 9, 1, 2},
        {1, 1, 2, 2, 2, 2}, {-9, 0, 4, 4, 0, 0},  {0, 0, 4, 4, -1, -3},
    };
    BITMAPINFO info = Header16(4, -4);
    for (const Case& c : cases) {
        MemoryPicture target(5, 5);
        target.FillNumbered(0xAA000000);
        const std::vector<uint32_t> before = target.Pixels();
        SetDIBitsToDevice(target.dc, c.destX, c.destY, c.width, c.height, c.srcX, c.srcY, 0, 4, image.data(), &info,
                          DIB_RGB_COLORS);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                int dx = x - c.destX;
                int dy = y - c.destY;
                int sx = c.srcX + dx;
                int sy = 4 - c.srcY - c.height + dy;  // srcY counts from the image's bottom
                bool copied = dx >= 0 && dx < c.width && dy >= 0 && dy < c.height && sx >= 0 && sx < 4 && sy >= 0 &&
                              sy < 4;
                uint32_t expected = copied ? ((uint32_t((sy << 3) | (sy >> 2)) << 8) | uint32_t((sx << 3) | (sx >> 2)))
                                           : before[y * 5 + x];
                ASSERT_EQ(target.At(x, y), expected) << "case at " << c.destX << "," << c.destY << " pixel " << x
                                                     << "," << y;
            }
        }
    }
}

// The bits may hold only a band of scan lines; scan line 0 is the bottom row
// of a bottom-up DIB.
TEST_F(TransferTest, BandOfScanLinesFillsOnlyItsRows) {
    const uint16_t band[] = {0x7C00, 0x7C00, 0x03E0, 0x03E0};  // scan lines 1 and 2, two pixels wide
    MemoryPicture target(2, 4);
    BITMAPINFO info = Header16(2, 4);
    EXPECT_EQ(SetDIBitsToDevice(target.dc, 0, 0, 2, 4, 0, 0, 1, 2, band, &info, DIB_RGB_COLORS), 2);
    const uint32_t expectedRows[] = {0x000000, 0x00FF00, 0xFF0000, 0x000000};  // top to bottom
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(target.At(0, y), expectedRows[y]) << "row " << y;
        EXPECT_EQ(target.At(1, y), expectedRows[y]) << "row " << y;
    }
}

TEST_F(TransferTest, DIBTransferRefusesWhatItCannotRead) {
    const uint16_t pixel = 0x7FFF;
    MemoryPicture target(1, 1);
    struct Case {
        const char* what;
        WORD bitCount;
        DWORD compression;
        LONG width;
        LONG height;
    };
    const Case cases[] = {{"no width", 16, BI_RGB, 0, 1}, {"no height", 16, BI_RGB, 1, 0}};
    for (const Case& c : cases) {
        BITMAPINFO info = Header16(c.width, c.height);
        info.bmiHeader.biBitCount = c.bitCount;
        info.bmiHeader.biCompression = c.compression;
        EXPECT_EQ(SetDIBitsToDevice(target.dc, 0, 0, 1, 1, 0, 0, 0, 1, &pixel, &info, DIB_RGB_COLORS), 0) << c.what;
        EXPECT_EQ(target.At(0, 0), 0u) << c.what;
    }
    BITMAPINFO info = Header16(1, 1);
    EXPECT_EQ(SetDIBitsToDevice(nullptr, 0, 0, 1, 1, 0, 0, 0, 1, &pixel, &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBitsToDevice(target.dc, 0, 0, 1, 1, 0, 0, 0, 1, nullptr, &info, DIB_RGB_COLORS), 0);
}

struct BlitCase {
    int destX, destY, width, height, srcX, srcY;
};

// Source 4 x 3, destination 5 x 4: every pixel inside both pictures and the
// rectangle is copied, every other destination pixel keeps its value.
TEST_F(TransferTest, BitBltClipsOnBothSides) {
    const BlitCase cases[] = {
        {0, 0, 4, 3, 0, 0},    {1, 1, 4, 3, 0, 0},   {-2, -1, 4, 3, 0, 0}, {0, 0, 4, 3, 2, 1},
        {0, 0, 4, 3, -1, -2},  {2, 1, 10, 10, 1, 0}, {3, 3, 2, 2, 3, 2},   {0, 0, 0, 3, 0, 0},
        {5, 0, 4, 3, 0, 0},   {0, 0, 4, 3, 4, 0},   {-100000, -100000, 4, 3, 0, 0},
        {1, 0, 3, 3, -2, 0},
    };
    for (const BlitCase& c : cases) {
        MemoryPicture source(4, 3);
        MemoryPicture target(5, 4);
        source.FillNumbered(0x00100000);
        target.FillNumbered(0x00AA0000);
        const std::vector<uint32_t> before = target.Pixels();
        EXPECT_TRUE(BitBlt(target.dc, c.destX, c.destY, c.width, c.height, source.dc, c.srcX, c.srcY, SRCCOPY));
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                int sx = c.srcX + x - c.destX;
                int sy = c.srcY + y - c.destY;
                bool copied = x - c.destX >= 0 && x - c.destX < c.width && y - c.destY >= 0 &&
                              y - c.destY < c.height && sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
                uint32_t expected = copied ? source.At(sx, sy) : before[y * 5 + x];
                ASSERT_EQ(target.At(x, y), expected) << "blit to " << c.destX << "," << c.destY << " from "
                                                     << c.srcX << "," << c.srcY << " pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(TransferTest, BitBltWithinOnePictureCopiesOverlappingRowsIntact) {
    for (BlitCase c : {BlitCase{0, 1, 4, 3, 0, 0}, BlitCase{0, 0, 4, 3, 0, 1}, BlitCase{1, 0, 3, 4, 0, 0},
                       BlitCase{0, 0, 3, 4, 1, 0}}) {
        MemoryPicture picture(4, 4);
        picture.FillNumbered(0x00300000);
        const std::vector<uint32_t> before = picture.Pixels();
        BitBlt(picture.dc, c.destX, c.destY, c.width, c.height, picture.dc, c.srcX, c.srcY, SRCCOPY);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                ASSERT_EQ(picture.At(c.destX + x, c.destY + y), before[(c.srcY + y) * 4 + c.srcX + x])
                    << "shift " << c.destX - c.srcX << "," << c.destY - c.srcY;
            }
        }
    }
}

// The per-pixel rule, written out here on its own: each 5-bit channel to 8
// bits as (c << 3) | (c >> 2), the top bit ignored.
uint32_t Rule555(uint16_t pixel) {
    auto expand = [](uint32_t c) { return (c << 3) | (c >> 2); };
    return (expand((pixel >> 10) & 0x1F) << 16) | (expand((pixel >> 5) & 0x1F) << 8) | expand(pixel & 0x1F);
}

// The transfers take whole rows, runs of pixels and single pixels by
// different paths; random rectangles of every width and offset, over a DIB
// holding every 16-bit value, must each give what the per-pixel rule gives.
TEST_F(TransferTest, FastPathsGiveWhatThePerPixelRuleGives) {
    constexpr int SIDE = 256;
    std::vector<uint16_t> every(SIDE * SIDE);
    for (size_t i = 0; i < every.size(); ++i) every[i] = uint16_t(i);
    std::mt19937 random(20061218);
    auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    for (LONG height : {LONG(-SIDE), LONG(SIDE)}) {
        BITMAPINFO info = Header16(SIDE, height);
        MemoryPicture whole(SIDE, SIDE);
        SetDIBitsToDevice(whole.dc, 0, 0, SIDE, SIDE, 0, 0, 0, SIDE, every.data(), &info, DIB_RGB_COLORS);
        const std::vector<uint32_t> seen = whole.Pixels();
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                int row = height < 0 ? y : SIDE - 1 - y;
                ASSERT_EQ(seen[size_t(y) * SIDE + x], Rule555(every[size_t(row) * SIDE + x]))
                    << "pixel " << x << "," << y;
            }
        }
    }

    BITMAPINFO info = Header16(SIDE, -SIDE);
    MemoryPicture target(61, 29);
    for (int trial = 0; trial < 400; ++trial) {
        const BlitCase c{between(-20, 60), between(-5, 28), between(0, 70), between(0, 30), between(-10, 250),
                         between(-10, 250)};
        target.FillNumbered(0xAA000000);
        const std::vector<uint32_t> before = target.Pixels();
        SetDIBitsToDevice(target.dc, c.destX, c.destY, c.width, c.height, c.srcX, c.srcY, 0, SIDE, every.data(),
                          &info, DIB_RGB_COLORS);
        const std::vector<uint32_t> after = target.Pixels();
        for (int y = 0; y < 29; ++y) {
            for (int x = 0; x < 61; ++x) {
                // The source rectangle's origin is its bottom-left, counted
                // from the image's bottom even in a top-down DIB.
                int sx = c.srcX + x - c.destX;
                int sy = SIDE - c.srcY - c.height + y - c.destY;
                bool copied = x >= c.destX && x < c.destX + c.width && y >= c.destY && y < c.destY + c.height &&
                              sx >= 0 && sx < SIDE && sy >= 0 && sy < SIDE;
                uint32_t expected = copied ? Rule555(every[size_t(sy) * SIDE + sx]) : before[y * 61 + x];
                ASSERT_EQ(after[y * 61 + x], expected) << "transfer to " << c.destX << "," << c.destY << " size "
                                                       << c.width << "x" << c.height << " pixel " << x << "," << y;
            }
        }
    }

    // BitBlt between two pictures of one width, where whole rows are one copy.
    MemoryPicture source(40, 25);
    MemoryPicture copy(40, 25);
    source.FillNumbered(0x00100000);
    const std::vector<uint32_t> sourcePixels = source.Pixels();
    for (int trial = 0; trial < 200; ++trial) {
        const BlitCase c{between(-5, 44), between(-5, 28), between(0, 48), between(0, 30), between(-5, 44),
                         between(-5, 28)};
        copy.FillNumbered(0x00AA0000);
        const std::vector<uint32_t> before = copy.Pixels();
        BitBlt(copy.dc, c.destX, c.destY, c.width, c.height, source.dc, c.srcX, c.srcY, SRCCOPY);
        const std::vector<uint32_t> after = copy.Pixels();
        for (int y = 0; y < 25; ++y) {
            for (int x = 0; x < 40; ++x) {
                int sx = c.srcX + x - c.destX;
                int sy = c.srcY + y - c.destY;
                bool copied = x >= c.destX && x < c.destX + c.width && y >= c.destY && y < c.destY + c.height &&
                              sx >= 0 && sx < 40 && sy >= 0 && sy < 25;
                ASSERT_EQ(after[y * 40 + x], copied ? sourcePixels[size_t(sy) * 40 + sx] : before[y * 40 + x])
                    << "blit to " << c.destX << "," << c.destY << " size " << c.width << "x" << c.height;
            }
        }
    }
}

// Frame after frame, as the game draws: a 16-bit frame that changes here and
// there (or not at all) goes into one picture, text is written over it, the
// picture is copied into another and back, whole and in pieces, and each
// picture must always hold what the calls so far make of it pixel by pixel,
// however many rows came out as they were already.
TEST_F(TransferTest, FrameAfterFrameEveryPictureHoldsWhatItsCallsMadeOfIt) {
    constexpr int WIDTH = 48;
    constexpr int HEIGHT = 20;
    constexpr size_t PIXELS = size_t(WIDTH) * HEIGHT;
    std::mt19937 random(20061218);
    auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    std::vector<uint16_t> frame(PIXELS);
    for (uint16_t& pixel : frame) pixel = uint16_t(between(0, 0x7FFF));
    const BITMAPINFO info = Header16(WIDTH, -HEIGHT);
    MemoryPicture offscreen(WIDTH, HEIGHT);
    MemoryPicture shown(WIDTH, HEIGHT);
    MemoryPicture spare(WIDTH, HEIGHT);
    MemoryPicture* const pictures[] = {&offscreen, &shown, &spare};
    std::vector<uint32_t> expected[] = {offscreen.Pixels(), shown.Pixels(), spare.Pixels()};

    auto transfer = [&](int x, int y, int width, int height) {
        SetDIBitsToDevice(offscreen.dc, x, y, width, height, x, HEIGHT - y - height, 0, HEIGHT, frame.data(),
                          &info, DIB_RGB_COLORS);
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) {
                expected[0][size_t(row) * WIDTH + column] = Rule555(frame[size_t(row) * WIDTH + column]);
            }
        }
    };
    auto blit = [&](int to, int from, int x, int y, int width, int height, int fromX, int fromY) {
        BitBlt(pictures[to]->dc, x, y, width, height, pictures[from]->dc, fromX, fromY, SRCCOPY);
        const std::vector<uint32_t> source = expected[from];
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                expected[to][size_t(y + row) * WIDTH + x + column] =
                    source[size_t(fromY + row) * WIDTH + fromX + column];
            }
        }
    };

    for (int step = 0; step < 3000; ++step) {
        std::string what;
        switch (between(0, 6)) {
        case 0:  // the next frame: unchanged, a few pixels changed, or a whole row
            for (int i = between(0, 1) * between(1, 4); i > 0; --i) frame[size_t(between(0, int(PIXELS) - 1))] ^= 0x1234;
            if (between(0, 3) == 0) {
                const int row = between(0, HEIGHT - 1);
                for (int x = 0; x < WIDTH; ++x) frame[size_t(row) * WIDTH + x] = uint16_t(between(0, 0x7FFF));
            }
            transfer(0, 0, WIDTH, HEIGHT);
            what = "whole frame";
            break;
        case 1: {
            const int x = between(0, WIDTH - 1);
            const int y = between(0, HEIGHT - 1);
            transfer(x, y, between(1, WIDTH - x), between(1, HEIGHT - y));
            what = "part of the frame";
            break;
        }
        case 2: {  // text over a picture: what it drew is taken as it is
            const int target = between(0, 2);
            SetBkMode(pictures[target]->dc, between(0, 1) ? OPAQUE : TRANSPARENT);
            SetTextColor(pictures[target]->dc, RGB(between(0, 255), 0, 255));
            TextOutA(pictures[target]->dc, between(-8, WIDTH), between(-12, HEIGHT), "Ab", 2);
            expected[target] = pictures[target]->Pixels();
            what = "text";
            break;
        }
        case 3:
        case 4:
            blit(between(1, 2), 0, 0, 0, WIDTH, HEIGHT, 0, 0);
            what = "whole copy";
            break;
        case 5:  // whole rows between any two, the same one too, overlapping
        case 6: {
            const int rows = between(1, HEIGHT);
            blit(between(0, 2), between(0, 2), 0, between(0, HEIGHT - rows), WIDTH, rows, 0,
                 between(0, HEIGHT - rows));
            what = "rows copied";
            break;
        }
        }
        if (between(0, 9) == 0) {  // now and then a piece of a row
            const int width = between(1, WIDTH - 1);
            const int height = between(1, HEIGHT);
            blit(between(0, 2), between(0, 2), between(0, WIDTH - width), between(0, HEIGHT - height), width, height,
                 between(0, WIDTH - width), between(0, HEIGHT - height));
            what += ", then a piece";
        }
        for (int p = 0; p < 3; ++p) {
            ASSERT_EQ(pictures[p]->Pixels(), expected[p]) << "picture " << p << " after step " << step << ": " << what;
        }
    }
}

}  // namespace
