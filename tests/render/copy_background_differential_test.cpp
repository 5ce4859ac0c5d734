// CopyBackground against its definition, FrameBuffer[i] = Palette16[
// BackgroundImage[i]] for every pixel, over a run of frames in which the
// frame is drawn over and the palette and the background change between
// calls, or change and change back.
#include "render/frame_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "assets/pcx.h"
#include "render/palette.h"

namespace {

class CopyBackgroundDifferentialTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::mt19937 random(99);
        for (uint16_t& colour : Palette16) {
            // The mask keeps bit 15 clear, leaving three 5-bit channels.
            colour = static_cast<uint16_t>(random() & 0x7FFF);
        }
        for (uint8_t& index : BackgroundImage) {
            index = static_cast<uint8_t>(random());
        }
    }
    void TearDown() override { std::memset(BackgroundImage, 0, sizeof BackgroundImage); }

    // Reports the first wrong pixel and stops, so that one bad frame does not produce a failure
    // for each of its pixels.
    static void ExpectAsDefined() {
        for (int i = 0; i < SCREEN_PIXELS; ++i) {
            if (FrameBuffer[i] != Palette16[BackgroundImage[i]]) {
                ADD_FAILURE() << "pixel (" << i % SCREEN_WIDTH << ", " << i / SCREEN_WIDTH << ") is "
                              << FrameBuffer[i] << ", not " << Palette16[BackgroundImage[i]];
                return;
            }
        }
    }
};

TEST_F(CopyBackgroundDifferentialTest, EveryFrameIsTheConversionOfTheCurrentInputs) {
    // Carries the old colour from the step that changes entry 17 to the one that restores it, so
    // those two steps must stay in this order.
    uint16_t savedColour = 0;
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on one another: nothing is reset between them, and each starts from the
    // frame, palette and background the previous one left.
    const Step steps[] = {
        {"first frame", [] {}},
        {"same inputs again", [] {}},
        {"frame drawn over", [] { ClearFrameBuffer(0xAB); }},
        {"palette entry of the first pixel", [] { Palette16[BackgroundImage[0]] ^= 0x0421; }},
        {"last background pixel", [] { BackgroundImage[SCREEN_PIXELS - 1] ^= 0x5A; }},
        {"first background pixel and a palette entry",
         [] {
             // The pixel is pointed at entry 255 before that entry changes, so the expected colour
             // depends on both changes. Flipping all 15 colour bits guarantees a different value.
             BackgroundImage[0] = 255;
             Palette16[255] ^= 0x7FFF;
         }},
        {"palette entry changed", [&] { savedColour = Palette16[17]++; }},
        {"and changed back", [&] { Palette16[17] = savedColour; }},
        {"no background", [] { std::memset(BackgroundImage, 0, sizeof BackgroundImage); }},
        {"frame drawn over again", [] { FrameBuffer[SCREEN_PIXELS / 2] ^= 1; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Copying after every step means that a result held over from earlier inputs would show up
        // as a mismatch, also when a colour changes and then returns.
        CopyBackground();
        ExpectAsDefined();
    }
}

}  // namespace
