// The blitter against its definition: a plain per-pixel loop over the whole
// sprite that tests transparency and the four edges for every source pixel.
// The frame must come out identical for every position, size and recolouring.
#include "render/blitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "render/frame_buffer.h"
#include "render/palette.h"

namespace {

// The definition, into a frame of its own. Sums are taken in 64 bits: with
// k and j never negative, a 32-bit sum that wrapped would be negative and fail
// the edge tests just as the true sum, which lies beyond 639 or 479, does.
void DefinedBlit(std::vector<uint16_t>& frame, int x, int y, int width, int height, bool recolour,
                 uint8_t fromIndex, uint8_t toIndex, const uint8_t* pixels) {
    int64_t i = 0;
    for (int j = 0; j < height; ++j) {
        for (int k = 0; k < width; ++k) {
            const uint8_t c = pixels[i];
            const int64_t px = int64_t{x} + k;
            const int64_t py = int64_t{y} + j;
            if (c != TRANSPARENT_INDEX && px >= 0 && py >= 0 && px < SCREEN_WIDTH && py < SCREEN_HEIGHT) {
                frame[py * SCREEN_WIDTH + px] = Palette16[recolour && c == fromIndex ? toIndex : c];
            }
            ++i;
        }
    }
}

struct Sprite {
    int x, y, width, height;
};

class BlitterDifferentialTest : public ::testing::Test {
protected:
    // Each index its own colour, and a frame of noise that none of them
    // matches by accident everywhere, so every write and every skipped
    // pixel shows.
    void SetUp() override {
        for (int i = 0; i < 256; ++i) {
            Palette16[i] = static_cast<uint16_t>(0x4000 + i * 37);
        }
        BuildRowOffsets();
        std::mt19937 noise(7);
        start_.resize(SCREEN_PIXELS);
        for (uint16_t& pixel : start_) {
            pixel = static_cast<uint16_t>(noise());
        }
    }

    // Source bytes for the sprite, exactly width x height of them (none for an
    // empty sprite): runs of transparent bytes, long and short, between runs
    // of opaque ones of which many have the recoloured index.
    std::vector<uint8_t> SourceFor(const Sprite& s, uint8_t fromIndex) {
        std::vector<uint8_t> pixels;
        if (s.width > 0 && s.height > 0) {
            pixels.resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
            size_t i = 0;
            while (i < pixels.size()) {
                const bool transparent = random_() % 2 == 0;
                const size_t end = std::min(pixels.size(), i + 1 + random_() % 24);
                for (; i < end; ++i) {
                    const uint32_t roll = random_() % 3;
                    pixels[i] = transparent ? TRANSPARENT_INDEX
                                : roll == 0 ? fromIndex
                                            : static_cast<uint8_t>(random_());
                }
            }
        }
        return pixels;
    }

    // Both forms, with the same source, against the definition.
    void ExpectAsDefined(const Sprite& s, uint8_t fromIndex, uint8_t toIndex) {
        std::vector<uint8_t> source = SourceFor(s, fromIndex);
        const uint8_t* pixels = source.empty() ? nullptr : source.data();
        for (bool recolour : {false, true}) {
            SCOPED_TRACE(testing::Message() << "sprite " << s.width << "x" << s.height << " at (" << s.x << ", "
                                            << s.y << "), " << (recolour ? "recoloured " : "plain ")
                                            << int{fromIndex} << "->" << int{toIndex});
            expected_ = start_;
            DefinedBlit(expected_, s.x, s.y, s.width, s.height, recolour, fromIndex, toIndex, pixels);
            std::memcpy(FrameBuffer, start_.data(), sizeof FrameBuffer);
            if (recolour) {
                BlitSpriteRecolored(s.x, s.y, s.width, s.height, fromIndex, toIndex, pixels);
            } else {
                BlitSprite(s.x, s.y, s.width, s.height, pixels);
            }
            ExpectFrame(expected_);
        }
    }

    static void ExpectFrame(const std::vector<uint16_t>& expected) {
        if (std::memcmp(FrameBuffer, expected.data(), sizeof FrameBuffer) == 0) return;
        for (int i = 0; i < SCREEN_PIXELS; ++i) {
            if (FrameBuffer[i] != expected[i]) {
                ADD_FAILURE() << "first difference at (" << i % SCREEN_WIDTH << ", " << i / SCREEN_WIDTH
                              << "): " << FrameBuffer[i] << " instead of " << expected[i];
                return;
            }
        }
    }

    std::vector<uint16_t> start_;
    std::vector<uint16_t> expected_;
    std::mt19937 random_{12345};
};

// fromIndex and toIndex pairs, the game's own and the ones at the ends.
const uint8_t RECOLOURINGS[][2] = {
    {RECOLOR_INDEX, 40}, {RECOLOR_INDEX, RECOLOR_INDEX}, {TRANSPARENT_INDEX, 40}, {40, TRANSPARENT_INDEX}, {0, 254},
};

TEST_F(BlitterDifferentialTest, RandomPositionsAndSizes) {
    std::uniform_int_distribution<int> position(-300, 940);
    std::uniform_int_distribution<int> size(-3, 200);
    for (int n = 0; n < 3000; ++n) {
        const Sprite s{position(random_), position(random_) - 80, size(random_), size(random_) / 2};
        const uint8_t* recolouring = RECOLOURINGS[n % (sizeof RECOLOURINGS / sizeof RECOLOURINGS[0])];
        ExpectAsDefined(s, recolouring[0], recolouring[1]);
        if (HasFailure()) return;
    }
}

// Sprites that end exactly on an edge or one pixel either side of it, and the
// frame's corners.
TEST_F(BlitterDifferentialTest, EdgesAndCorners) {
    const int w = 30, h = 20;
    const int xs[] = {-w - 1, -w, -w + 1, -1, 0, 1, 639 - w, 640 - w, 641 - w, 638, 639, 640, 641};
    const int ys[] = {-h - 1, -h, -h + 1, -1, 0, 1, 479 - h, 480 - h, 481 - h, 478, 479, 480, 481};
    for (int x : xs) {
        for (int y : ys) {
            ExpectAsDefined({x, y, w, h}, RECOLOR_INDEX, 40);
        }
    }
}

// Sizes that draw nothing, with no source at all, and sizes larger than the
// frame.
TEST_F(BlitterDifferentialTest, EmptyAndOversizedSprites) {
    const Sprite sprites[] = {
        {10, 10, 0, 0},       {10, 10, 0, 5},         {10, 10, 5, 0},        {10, 10, -1, 5},
        {10, 10, 5, -1},      {10, 10, -5, -5},       {10, 10, INT_MIN, 3},  {10, 10, 3, INT_MIN},
        {-10, 10, 0, 5},      {0, 0, -640, -480},     {-100, 5, 900, 3},     {5, -100, 3, 700},
        {-50, -60, 800, 600}, {0, 0, 640, 480},
    };
    for (const Sprite& s : sprites) {
        ExpectAsDefined(s, RECOLOR_INDEX, 40);
    }
}

// Positions near the ends of the int range, where x + width or y + height is
// past INT_MAX, and sprites so wide or tall that only their far end shows.
TEST_F(BlitterDifferentialTest, PositionsNearTheIntLimits) {
    const int wide = 1 << 20;
    const Sprite sprites[] = {
        {INT_MAX, 10, 20, 4},          {INT_MAX - 5, 10, 20, 4},     {10, INT_MAX, 4, 20},
        {10, INT_MAX - 5, 4, 20},      {INT_MAX, INT_MAX, 8, 8},     {INT_MIN, 10, 20, 4},
        {INT_MIN + 1, 10, 20, 4},      {10, INT_MIN, 4, 20},         {INT_MIN, INT_MIN, 8, 8},
        {INT_MAX - 10, INT_MIN, 30, 3}, {-wide + 10, 100, wide, 2},  {100, -wide + 3, 2, wide},
        {-wide - 5, 100, wide, 2},     {630, 100, wide, 2},
    };
    for (const Sprite& s : sprites) {
        ExpectAsDefined(s, RECOLOR_INDEX, 40);
    }
}

// Every recolouring pair over sprites inside, across an edge and across a
// corner.
TEST_F(BlitterDifferentialTest, Recolourings) {
    const Sprite sprites[] = {{100, 100, 40, 30}, {620, 200, 40, 30}, {-20, 460, 40, 30}};
    for (const Sprite& s : sprites) {
        for (const auto& recolouring : RECOLOURINGS) {
            ExpectAsDefined(s, recolouring[0], recolouring[1]);
        }
    }
}

}  // namespace
