#include "bench/game_setup.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstring>
#include <string>

#include "app/input.h"
#include "assets/pcx.h"
#include "assets/sprite_bank.h"
#include "game/attack.h"
#include "game/chicken.h"
#include "game/mob.h"
#include "game/random.h"
#include "platform/include/platform_control.h"
#include "render/frame_buffer.h"
#include "render/palette.h"
#include "render/presentation.h"
#include "render/text_overlay.h"

namespace {

std::string ArtFile(const char* name) { return std::string(PPIYAK_ART_DIR) + "/" + name; }

}  // namespace

// The steps of WinMain and RunGame up to the first stage, with the globals
// first put back to their values at program start.
bool PrepareGame(uint32_t seed) {
    platform::SelectBackend(platform::Backend::Headless);
    platform::ResetForTest();
    PlayerChicken.Reset();
    for (Mob& mob : MobPool) {
        mob = Mob{};
    }
    GameStats = GameStatistics{0, 0, 0, 3, 0};
    InputState = InputRecord{};
    std::memset(SpriteBank, 0, sizeof SpriteBank);
    std::memset(BackgroundImage, 0, sizeof BackgroundImage);

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "bench";
    RegisterClassA(&windowClass);
    MainWindow = CreateWindowExA(0, "bench", "bench", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 648, 507, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(MainWindow, SW_SHOWDEFAULT);
    HudFont = CreateFontA(24, 12, 0, 0, FW_NORMAL, 0, 0, 0, HANGEUL_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH, FONT_FACE_NAME);
    InitFrameBuffer();
    BuildRowOffsets();
    ClearSpriteBank();
    bool loaded = LoadAniFile(CHICKEN_SET, ArtFile("chicken.ani").c_str()) == 1;
    loaded = LoadAniFile(FOOT_SET, ArtFile("foot.ani").c_str()) == 1 && loaded;
    loaded = LoadAniFile(MOB_SET, ArtFile("mop.ani").c_str()) == 1 && loaded;
    loaded = FileExists(ArtFile("back.pcx").c_str()) == 1 && loaded;
    LoadPcxBackground(ArtFile("back.pcx").c_str());
    BuildPalette16();
    GameRandom::srand(seed);
    GameStats.startTime = timeGetTime();
    return loaded;
}

void ReleaseGame() {
    FreeSpriteBank();
    std::memset(SpriteBank, 0, sizeof SpriteBank);
    DeleteDC(OffscreenDC);
    DeleteObject(OffscreenBitmap);
    DeleteObject(HudFont);
    platform::ResetForTest();
}
