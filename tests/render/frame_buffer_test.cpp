/*
 * Checks the row offset table, the clearing of the frame and the conversion of the background
 * image into frame pixels. The fixture builds the 16-bit palette from the built-in one and empties
 * the background, so each test starts from a known picture and marks only what it needs.
 */
#include "render/frame_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "assets/pcx.h"
#include "render/palette.h"

namespace {

class FrameBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(BackgroundImage, 0, sizeof BackgroundImage);
        // Filled with ones so that the 0 expected for the first row has to be written by
        // BuildRowOffsets.
        std::memset(RowOffsets, 0xFF, sizeof RowOffsets);
        BuildPalette16();
        // A fill other than zero, so that a black frame can only come from CopyBackground.
        ClearFrameBuffer(0x5A);
    }
    void TearDown() override { std::memset(BackgroundImage, 0, sizeof BackgroundImage); }
};

TEST_F(FrameBufferTest, RowOffsetsStartEachRow) {
    BuildRowOffsets();
    EXPECT_EQ(RowOffsets[0], 0);
    EXPECT_EQ(RowOffsets[1], 640);
    // 479 * 640 = 306560, the start of the last row.
    EXPECT_EQ(RowOffsets[479], 306560);
}

// The low byte of the fill goes into both bytes of every pixel.
TEST_F(FrameBufferTest, ClearSetsEveryByteToTheLowByteOfTheFill) {
    ClearFrameBuffer(0x12AB);
    for (int i = 0; i < SCREEN_PIXELS; ++i) {
        ASSERT_EQ(FrameBuffer[i], 0xABAB) << "pixel " << i;
    }
}

TEST_F(FrameBufferTest, NoBackgroundGivesABlackFrame) {
    CopyBackground();
    for (int i = 0; i < SCREEN_PIXELS; ++i) {
        ASSERT_EQ(FrameBuffer[i], 0x0000) << "pixel " << i;
    }
}

// A few marked pixels land at their own positions; 255 is a colour here, not
// transparency.
TEST_F(FrameBufferTest, BackgroundLandsPixelForPixel) {
    const struct {
        int x, y;
        uint8_t index;
        uint16_t colour;
    } marks[] = {
        {0, 0, 15, 0x7FFF},
        {639, 0, 1, 0x0015},
        {0, 1, 255, 0x7BDE},
        {320, 240, 7, 0x56B5},
        {639, 479, 146, 0x7F9B},
    };
    for (const auto& m : marks) {
        BackgroundImage[m.y * 640 + m.x] = m.index;
    }
    CopyBackground();
    int coloured = 0;
    for (int i = 0; i < SCREEN_PIXELS; ++i) {
        coloured += FrameBuffer[i] != 0;
    }
    // The rest of the background is index 0, which is black, so the five marks must be the only
    // lit pixels.
    EXPECT_EQ(coloured, 5);
    for (const auto& m : marks) {
        EXPECT_EQ(FrameBuffer[m.y * 640 + m.x], m.colour) << m.x << "," << m.y;
    }
}

}  // namespace
