// Plays headless games back to back with the autoplayer, each one a whole run
// of the game's WinMain, until at least the asked number of frames have been
// shown; then checks what the games left behind. Run from the folder with the
// art files:  ppiyak-soak [frames]   (100000 by default)
// Fails when the live GDI objects or DCs at the last frame differ from those at
// the first, when anything is left after the last WinMain, or when the heap in
// use at the end of the last game exceeds that at the end of the second (the
// warm-up: every text and banner size has been drawn) by more than a few bytes.
#include <malloc.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "assets/sprite_bank.h"
#include "game/attack.h"
#include "platform/include/platform_control.h"
#include "tools/autoplayer/autoplayer.h"

namespace {

constexpr long DEFAULT_FRAMES = 100000;
constexpr long EARLY_FRAME = 1000;
constexpr int WARM_UP_GAMES = 2;
constexpr int MIN_GAMES = WARM_UP_GAMES + 1;
// After warm-up the heap at the end of every game has been the same to the
// byte. The slack is far below what a block leaked per frame or per stage
// adds up to, and below a block of more than a few dozen bytes leaked per game
// over the ten games after warm-up.
constexpr long HEAP_SLACK = 256;
// Each clock read moves the headless clock a whole frame period on, so the
// pacing wait costs one read and the soak no real time.
constexpr uint32_t CLOCK_STEP_MS = 50;
// Each game starts its clock elsewhere, so each is seeded, and plays, differently.
constexpr uint32_t CLOCK_START_PER_GAME_MS = 7919;

struct Counts {
    int gdiObjects;
    int deviceContexts;
};

struct SoakRecord {
    long frames;            // shown so far, over all games
    Counts firstFrame;      // at the first frame of the first game
    Counts lastFrame;       // at the latest frame
    size_t heapFirstFrame;  // heap in use at the first frame (after start-up)
    size_t heapEarly;       // ... after EARLY_FRAME frames
    size_t heapGameEnd;     // ... at the latest game's last frame
    size_t heapWarm;        // ... at the last frame of the warm-up
    int games;
};

SoakRecord Soak;

Counts LiveCounts() { return {platform::LiveGdiObjects(), platform::LiveDeviceContexts()}; }

size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // small-heap chunks and mmapped blocks
}

// The frame's picture has reached the window: let the autoplayer decide the
// next frame's keys, then take the figures.
void OnFrame() {
    AutoplayerStep();
    ++Soak.frames;
    Soak.lastFrame = LiveCounts();
    Soak.heapGameEnd = HeapInUse();
    if (Soak.frames == 1) {
        Soak.firstFrame = Soak.lastFrame;
        Soak.heapFirstFrame = Soak.heapGameEnd;
    }
    if (Soak.frames == EARLY_FRAME) Soak.heapEarly = Soak.heapGameEnd;
}

// One run of the game as a new process would make it: a fresh layer (no
// window, no class, an empty queue) and an empty sprite bank, since
// FreeSpriteBank keeps the sizes and counts a second load would append to. The
// chicken, the mobs and the statistics carry over from the last game.
void PlayOneGame() {
    platform::ResetForTest();
    for (SpriteSet& set : SpriteBank) set = SpriteSet{};
    platform::SetHeadlessClock(static_cast<uint32_t>(Soak.games) * CLOCK_START_PER_GAME_MS, CLOCK_STEP_MS);
    ResetAutoplayer(AUTOPLAYER_NO_LIMIT);
    platform::SetPresentHook(OnFrame);
    long framesBefore = Soak.frames;
    static char module;
    static char commandLine[] = "";
    WinMain(reinterpret_cast<HINSTANCE>(&module), nullptr, commandLine, SW_SHOWDEFAULT);
    ++Soak.games;
    printf("game %d: %ld frames, score %d, heap in use at its last frame %zu\n", Soak.games,
           Soak.frames - framesBefore, GameStats.score, Soak.heapGameEnd);
}

bool Check(bool ok, const char* what) {
    if (!ok) fprintf(stderr, "ppiyak-soak: %s\n", what);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    long target = argc > 1 ? strtol(argv[1], nullptr, 10) : DEFAULT_FRAMES;
    if (argc > 2 || target < 1) {
        fprintf(stderr, "usage: ppiyak-soak [frames]\n");
        return 2;
    }
    platform::SelectBackend(platform::Backend::Headless);
    Counts before = LiveCounts();

    PlayOneGame();
    if (!platform::RecordedMessageBoxes().empty()) {
        fprintf(stderr, "ppiyak-soak: an art file is missing or damaged: run it in the folder with the art\n");
        return 1;
    }
    while (Soak.games < WARM_UP_GAMES) PlayOneGame();
    Soak.heapWarm = Soak.heapGameEnd;
    while (Soak.games < MIN_GAMES || Soak.frames < target) PlayOneGame();
    Counts after = LiveCounts();

    long growth = static_cast<long>(Soak.heapGameEnd) - static_cast<long>(Soak.heapWarm);
    printf("frames: %ld in %d games (score %d, best combo %d)\n", Soak.frames, Soak.games, GameStats.score,
           GameStats.bestCombo);
    printf("GDI objects / DCs: first frame %d / %d, last frame %d / %d, after the last game %d / %d (before %d / %d)\n",
           Soak.firstFrame.gdiObjects, Soak.firstFrame.deviceContexts, Soak.lastFrame.gdiObjects,
           Soak.lastFrame.deviceContexts, after.gdiObjects, after.deviceContexts, before.gdiObjects,
           before.deviceContexts);
    printf("heap in use: first frame %zu, frame %ld %zu, end of warm-up %zu, end %zu (growth after warm-up %ld)\n",
           Soak.heapFirstFrame, EARLY_FRAME, Soak.heapEarly, Soak.heapWarm, Soak.heapGameEnd, growth);

    bool ok = Check(Soak.lastFrame.gdiObjects == Soak.firstFrame.gdiObjects &&
                        Soak.lastFrame.deviceContexts == Soak.firstFrame.deviceContexts,
                    "GDI objects or DCs at the last frame differ from the first");
    ok &= Check(after.gdiObjects == before.gdiObjects && after.deviceContexts == before.deviceContexts,
                "GDI objects or DCs left after WinMain returned");
    ok &= Check(growth <= HEAP_SLACK, "the heap grew after warm-up");
    return ok ? 0 : 1;
}
