/*
 * Checks the sprite blitter against results worked out by hand for clipping, transparency,
 * recolouring and lookup in the sprite bank. The fixture gives palette index n the colour 0x1000 +
 * n and fills the frame with a marker value, so a test can read back which source byte landed
 * where and which pixels were left alone. One clipping table serves both the plain and the
 * recolouring form. Palette, frame and sprite bank are globals, so the fixture resets them before
 * each test, and table loops that compare drawn pixels clear the frame again for each case.
 */
#include "render/blitter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "assets/sprite_bank.h"
#include "render/frame_buffer.h"
#include "render/palette.h"

namespace {

// Both bytes must be equal, because ClearFrameBuffer repeats the low byte of its argument: 0xEE
// gives 0xEEEE. The value also has to stay outside 0x1000 to 0x10FF, the range of the test
// palette.
constexpr uint16_t UNTOUCHED = 0xEEEE;

// Every index gets a colour of its own, so a written pixel names its source
// byte; UNTOUCHED is none of them.
class BlitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 256; ++i) {
            Palette16[i] = static_cast<uint16_t>(0x1000 + i);
        }
        BuildRowOffsets();
        ClearFrameBuffer(UNTOUCHED);
        std::memset(SpriteBank, 0, sizeof SpriteBank);
    }
    // A test may leave the address of one of its local arrays in the bank, so the bank is emptied
    // before another test can follow that pointer.
    void TearDown() override { std::memset(SpriteBank, 0, sizeof SpriteBank); }

    static uint16_t Colour(uint8_t index) { return static_cast<uint16_t>(0x1000 + index); }
    static uint16_t At(int x, int y) { return FrameBuffer[y * 640 + x]; }

    static bool FrameUntouched() {
        for (int i = 0; i < SCREEN_PIXELS; ++i) {
            if (FrameBuffer[i] != UNTOUCHED) {
                return false;
            }
        }
        return true;
    }
};

// Opaque, never 255, different from row to row and column to column.
std::vector<uint8_t> Pattern(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    for (int j = 0; j < height; ++j) {
        for (int k = 0; k < width; ++k) {
            // The remainder keeps values within 0 to 249, so neither 254 nor 255 can occur. Column
            // 2 of row 1 holds 31 + 14 = 45.
            pixels[j * width + k] = static_cast<uint8_t>((j * 31 + k * 7) % 250);
        }
    }
    return pixels;
}

struct ClipCase {
    const char* name;
    int x, y, width, height;
    // The visible part: where it lands, which source column and row it starts
    // from, and its size.
    int destX, destY, srcCol, srcRow, cols, rows;
};

// In "left edge" a sprite 30 wide at x = -10 loses 10 columns, so it lands at column 0, starts
// from source column 10 and shows 20. In "wider than the frame" 5 columns are lost on the left and
// 5 on the right, which leaves 640 of 650.
const ClipCase CLIP_CASES[] = {
    {"inside", 10, 20, 5, 3, 10, 20, 0, 0, 5, 3},
    {"left edge", -10, 100, 30, 4, 0, 100, 10, 0, 20, 4},
    {"right edge", 630, 100, 20, 4, 630, 100, 0, 0, 10, 4},
    {"top edge", 100, -5, 8, 12, 100, 0, 0, 5, 8, 7},
    {"bottom edge", 100, 475, 8, 12, 100, 475, 0, 0, 8, 5},
    {"top-left corner", -3, -2, 6, 5, 0, 0, 3, 2, 3, 3},
    {"bottom-right corner", 637, 478, 6, 5, 637, 478, 0, 0, 3, 2},
    {"wider than the frame", -5, 0, 650, 2, 0, 0, 5, 0, 640, 2},
};

// Walks the whole frame and not just the visible rectangle, so a stray write anywhere outside it
// fails too. The assertion returns from this helper at the first mismatch, and the caller's loop
// still goes on to the next case.
void ExpectClipped(const ClipCase& c, const std::vector<uint8_t>& src) {
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const int dx = x - c.destX;
            const int dy = y - c.destY;
            uint16_t want = UNTOUCHED;
            if (dx >= 0 && dx < c.cols && dy >= 0 && dy < c.rows) {
                // The row stride is the sprite's full width, not the visible cols. For "left
                // edge", screen pixel (0, 101) has dx 0 and dy 1, which selects src[1 * 30 + 10] =
                // src[40].
                want = static_cast<uint16_t>(0x1000 + src[(c.srcRow + dy) * c.width + c.srcCol + dx]);
            }
            ASSERT_EQ(FrameBuffer[y * 640 + x], want) << c.name << " at " << x << "," << y;
        }
    }
}

TEST_F(BlitterTest, ClipsEachEdgeAndKeepsRowsAligned) {
    for (const ClipCase& c : CLIP_CASES) {
        // Without this, pixels of the previous case would remain where the current one expects the
        // marker.
        ClearFrameBuffer(UNTOUCHED);
        const std::vector<uint8_t> src = Pattern(c.width, c.height);
        BlitSprite(c.x, c.y, c.width, c.height, src.data());
        ExpectClipped(c, src);
    }
}

// The pattern holds no 254, so this recolouring changes nothing: the
// recolouring form must clip exactly like the plain one.
TEST_F(BlitterTest, RecoloredClipsLikePlain) {
    for (const ClipCase& c : CLIP_CASES) {
        ClearFrameBuffer(UNTOUCHED);
        const std::vector<uint8_t> src = Pattern(c.width, c.height);
        BlitSpriteRecolored(c.x, c.y, c.width, c.height, 254, 0, src.data());
        ExpectClipped(c, src);
    }
}

TEST_F(BlitterTest, WhollyOutsideWritesNothing) {
    const struct {
        int x, y, width, height;
    } cases[] = {
        {640, 0, 10, 10},    {-10, 0, 10, 10},        {0, 480, 10, 10},       {0, -10, 10, 10},
        {700, 500, 10, 10},  {100000, 100, 5, 5},     {-100000, 100, 5, 5},   {100, -100000, 5, 5},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> src = Pattern(c.width, c.height);
        BlitSprite(c.x, c.y, c.width, c.height, src.data());
        BlitSpriteRecolored(c.x, c.y, c.width, c.height, 7, 9, src.data());
        // The frame is not cleared between cases, so a stray write also fails the cases that come
        // after it.
        EXPECT_TRUE(FrameUntouched()) << c.x << "," << c.y;
    }
}

// The pixel pointer is null: reading it would crash.
TEST_F(BlitterTest, EmptyOrNegativeSizeReadsNothing) {
    const struct {
        int width, height;
    } cases[] = {{0, 5}, {5, 0}, {0, 0}, {-1, 5}, {5, -1}, {-7, -7}};
    for (const auto& c : cases) {
        BlitSprite(10, 10, c.width, c.height, nullptr);
        BlitSpriteRecolored(10, 10, c.width, c.height, 146, 40, nullptr);
    }
    EXPECT_TRUE(FrameUntouched());
}

TEST_F(BlitterTest, TransparentIndexIsSkippedAndIndexZeroDrawn) {
    const uint8_t src[] = {255, 0, 255, 9};
    BlitSprite(0, 0, 4, 1, src);
    EXPECT_EQ(At(0, 0), UNTOUCHED);
    EXPECT_EQ(At(1, 0), Colour(0));
    EXPECT_EQ(At(2, 0), UNTOUCHED);
    EXPECT_EQ(At(3, 0), Colour(9));
}

TEST_F(BlitterTest, LaterSpriteCoversEarlierWhereOpaque) {
    const uint8_t first[] = {1, 1, 1};
    const uint8_t second[] = {2, 255, 2};
    // Both sprites go to the same place, so the 255 in the middle of the second must let the first
    // one's colour show through.
    BlitSprite(50, 50, 3, 1, first);
    BlitSprite(50, 50, 3, 1, second);
    EXPECT_EQ(At(50, 50), Colour(2));
    EXPECT_EQ(At(51, 50), Colour(1));
    EXPECT_EQ(At(52, 50), Colour(2));
}

TEST_F(BlitterTest, RecoloursOneIndex) {
    // Transparency is decided on the source byte, before recolouring. With from = 255 the byte is
    // therefore still skipped and not drawn as 3, and with to = 255 a source 146 is drawn in the
    // colour of entry 255. A source byte that already equals the target, such as the 40 in the
    // first case, is drawn as it is.
    const struct {
        const char* name;
        uint8_t from, to;
        std::vector<uint8_t> src;
        std::vector<uint16_t> want;
    } cases[] = {
        {"mob colour",
         146,
         40,
         {146, 40, 7, 255, 0},
         {Colour(40), Colour(40), Colour(7), UNTOUCHED, Colour(0)}},
        {"255 stays transparent as fromIndex", 255, 3, {255, 3, 5}, {UNTOUCHED, Colour(3), Colour(5)}},
        {"255 as toIndex is a colour", 146, 255, {146, 255}, {Colour(255), UNTOUCHED}},
    };
    for (const auto& c : cases) {
        ClearFrameBuffer(UNTOUCHED);
        const int width = static_cast<int>(c.src.size());
        BlitSpriteRecolored(5, 7, width, 1, c.from, c.to, c.src.data());
        for (int k = 0; k < width; ++k) {
            EXPECT_EQ(At(5 + k, 7), c.want[k]) << c.name << ", pixel " << k;
        }
    }
}

TEST_F(BlitterTest, DrawFrameLooksTheFrameUpInTheBank) {
    uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
    // Set 5 and frame 3 differ, so swapping the two arguments would look up an empty slot and draw
    // nothing.
    SpriteBank[5].width[3] = 3;
    SpriteBank[5].height[3] = 2;
    SpriteBank[5].pixels[3] = pixels;

    DrawFrame(5, 3, 10, 20);
    const uint8_t plain[2][3] = {{1, 2, 3}, {4, 5, 6}};
    for (int j = 0; j < 2; ++j) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(At(10 + k, 20 + j), Colour(plain[j][k])) << k << "," << j;
        }
    }

    // Drawn well away from the first copy, so pixels of the plain draw cannot satisfy these
    // checks. Only the 5 in the middle of the second row becomes 9.
    DrawFrameRecolored(5, 3, 5, 9, 100, 200);
    const uint8_t recoloured[2][3] = {{1, 2, 3}, {4, 9, 6}};
    for (int j = 0; j < 2; ++j) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(At(100 + k, 200 + j), Colour(recoloured[j][k])) << k << "," << j;
        }
    }
}

// Slots never loaded are 0 x 0 with null pointers.
TEST_F(BlitterTest, UnloadedSetDrawsNothing) {
    // SetUp has zeroed the bank, so every frame slot of the set is empty here.
    for (int frame = 0; frame < MAX_FRAMES; ++frame) {
        DrawFrame(MOB_SET, frame, 100, 100);
        DrawFrameRecolored(MOB_SET, frame, RECOLOR_INDEX, 40, 100, 100);
    }
    EXPECT_TRUE(FrameUntouched());
}

}  // namespace
