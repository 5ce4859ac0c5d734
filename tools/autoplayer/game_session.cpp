/*
 * Sets up and tears down the globals a stage runs on, for callers that take the place of the
 * program's own start-up. These are the game's own shared globals, so there is one session at a
 * time. ResetGameGlobals belongs before StartGameSession, because it empties the sprite bank and
 * background that StartGameSession fills; EndGameSession comes last.
 */
#include "tools/autoplayer/game_session.h"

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
#include "render/frame_buffer.h"
#include "render/palette.h"
#include "render/presentation.h"
#include "render/text_overlay.h"

namespace {

const char CLASS_NAME[] = "session";

void OpenWindowAndFont() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = CLASS_NAME;
    RegisterClassA(&windowClass);
    MainWindow = CreateWindowExA(0, CLASS_NAME, CLASS_NAME, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, 648, 507, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(MainWindow, SW_SHOWDEFAULT);
    HudFont = CreateFontA(24, 12, 0, 0, FW_NORMAL, 0, 0, 0, HANGEUL_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH, FONT_FACE_NAME);
}

}  // namespace

void ResetGameGlobals() {
    PlayerChicken.Reset();
    for (Mob& mob : MobPool) {
        mob = Mob{};
    }
    // One member starts at 3, so an empty GameStatistics{} would not do here.
    GameStats = GameStatistics{0, 0, 0, 3, 0};
    InputState = InputRecord{};
    // The blocks are freed before the memset, which wipes the bank's record of them.
    FreeSpriteBank();
    std::memset(SpriteBank, 0, sizeof SpriteBank);
    std::memset(BackgroundImage, 0, sizeof BackgroundImage);
}

bool StartGameSession(uint32_t seed, const char* artDir) {
    auto art = [artDir](const char* name) { return std::string(artDir) + "/" + name; };
    OpenWindowAndFont();
    InitFrameBuffer();
    BuildRowOffsets();
    ClearSpriteBank();
    // Each load stands to the left of && loaded, so it still runs after an earlier one has failed.
    bool loaded = LoadAniFile(CHICKEN_SET, art("chicken.ani").c_str()) == 1;
    loaded = LoadAniFile(FOOT_SET, art("foot.ani").c_str()) == 1 && loaded;
    loaded = LoadAniFile(MOB_SET, art("mop.ani").c_str()) == 1 && loaded;
    loaded = FileExists(art("back.pcx").c_str()) == 1 && loaded;
    LoadPcxBackground(art("back.pcx").c_str());
    BuildPalette16();
    GameRandom::srand(seed);
    // Taken last, so the time spent loading art does not count as play.
    GameStats.startTime = timeGetTime();
    return loaded;
}

void EndGameSession() {
    FreeSpriteBank();
    // The DC goes before the bitmap, since GDI does not delete a bitmap that is still selected
    // into a DC.
    DeleteDC(OffscreenDC);
    DeleteObject(OffscreenBitmap);
    DeleteObject(HudFont);
}
