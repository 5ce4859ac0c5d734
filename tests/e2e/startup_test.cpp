// The program as it starts: WinMain on the headless backend from the state the
// process begins with, nothing reset by the test. This binary holds this one
// test so that its game is the first of its process. Its first frame is
// composed here from the art and the built-in palette alone: the chicken at
// its starting place with both feet in frame 3, no mob on the screen yet, the
// HUD of a fresh game (best combo 3) in the HUD font's cells, and the stage
// banner at size 2.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/pcx.h"
#include "assets/sprite_bank.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/include/platform_control.h"
#include "render/frame_buffer.h"
#include "render/palette.h"
#include "render/presentation.h"
#include "render/text_overlay.h"
#include "tests/e2e/e2e_support.h"

namespace {

// A palette entry as RGB555: each 6-bit component drops its lowest bit.
uint16_t Rgb555(uint8_t index) {
    const uint8_t* c = BasePalette[index];
    return static_cast<uint16_t>((c[0] >> 1) << 10 | (c[1] >> 1) << 5 | (c[2] >> 1));
}

// One frame of a loaded set over the picture, 255 left out, clipped.
void Put(std::vector<uint16_t>& picture, int set, int frame, int x, int y) {
    const SpriteSet& s = SpriteBank[set];
    for (int j = 0; j < s.height[frame]; ++j) {
        for (int k = 0; k < s.width[frame]; ++k) {
            const uint8_t c = s.pixels[frame][j * s.width[frame] + k];
            if (c != TRANSPARENT_INDEX && x + k >= 0 && x + k < SCREEN_WIDTH && y + j >= 0 && y + j < SCREEN_HEIGHT)
                picture[(y + j) * SCREEN_WIDTH + x + k] = Rgb555(c);
        }
    }
}

// Hands a 16-bit picture to OffscreenDC with a header of our own.
void ShowInOffscreen(const std::vector<uint16_t>& picture) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = SCREEN_WIDTH;
    header.biHeight = -SCREEN_HEIGHT;
    header.biPlanes = 1;
    header.biBitCount = 16;
    header.biCompression = BI_RGB;
    SetDIBitsToDevice(OffscreenDC, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, 0, SCREEN_HEIGHT, picture.data(),
                      reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS);
}

TEST(Startup, FirstFrameIsTheFreshGame) {
    platform::SelectBackend(platform::Backend::Headless);
    int frames = 0;
    bool compared = false;
    platform::SetPresentHook([&] {
        if (++frames != 1) return;
        const Pixels actual = WindowPixels();

        std::vector<uint16_t> picture(SCREEN_PIXELS);
        for (int i = 0; i < SCREEN_PIXELS; ++i) picture[i] = Rgb555(BackgroundImage[i]);
        // Foot A behind the body, foot B in front: body frame 0 at the start
        // place (170, 200), its feet at (+54, +76) and (+30, +88).
        Put(picture, FOOT_SET, 3, 224, 276);
        Put(picture, CHICKEN_SET, 0, 170, 200);
        Put(picture, FOOT_SET, 3, 200, 288);
        ShowInOffscreen(picture);
        DrawHudLines({ToCp949(u8"0점 게임 시간 :   0초"), ToCp949(u8"0/100마리 살해 남은몹 100마리"),
                      ToCp949(u8"스테이지1 목표  0%/ 30%"), ToCp949(u8"어텍콤보 0 최고 3")});
        // "STAGE 1" at size 2: a 4 x 2 font at (320 - 7 * 2 / 2, 240 - 2 / 2).
        DrawBannerReference("STAGE 1", 4, 2, 313, 239);

        EXPECT_TRUE(RowsMatch(actual, OffscreenPixels(), 0, SCREEN_HEIGHT - 1, "startup-frame1"));

        // The HUD font as the layer recorded its creation: weight 400,
        // HANGEUL_CHARSET, FF_SWISS with DEFAULT_PITCH, and the face a font
        // of that name finds.
        auto* hud = static_cast<platform::FontObject*>(platform::LookupObject(HudFont));
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->kind, platform::GdiKind::Font);
        EXPECT_EQ(hud->height, 24);
        EXPECT_EQ(hud->width, 12);
        EXPECT_EQ(hud->weight, 400);
        EXPECT_EQ(hud->charSet, 129u);
        EXPECT_EQ(hud->pitchAndFamily, 0x20u);
        HFONT mine = CreateGameFaceFont(24, 12);
        EXPECT_EQ(hud->face, static_cast<platform::FontObject*>(platform::LookupObject(mine))->face);
        DeleteObject(mine);
        compared = true;
        platform::InjectCloseButton();
    });
    static char commandLine[] = "";
    EXPECT_EQ(WinMain(nullptr, nullptr, commandLine, SW_SHOWDEFAULT), 0);
    platform::SetPresentHook(nullptr);
    EXPECT_TRUE(compared);
    EXPECT_EQ(frames, 1) << "the close is pumped in frame 2, which shows no picture";
}

}  // namespace
