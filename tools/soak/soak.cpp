// Plays headless games back to back with the autoplayer, each one a whole run
// of the game's WinMain, until at least the asked number of frames have been
// shown; then checks what the games left behind. Run from the folder with the
// art files:  ppiyak-soak [frames]   (100000 by default)
// Fails when the live GDI objects or DCs at the last frame differ from those at
// the first, when anything is left after the last WinMain, or when the heap in
// use at the end of the last game exceeds that at the end of the first (the
// warm-up: every banner size has been drawn once) by more than a small bound.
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
// Allowed growth after warm-up. Games end at slightly different points, so the
// heap then differs by a few kilobytes either way; a leak of one block per
// frame or per stage shows as far more over a soak of dozens of stages.
constexpr long HEAP_SLACK = 16 * 1024;
// Each clock read moves the headless clock a whole frame period on, so the
// pacing wait costs one read and the soak no real time.
constexpr uint32_t CLOCK_STEP_MS = 50;

struct Counts {
    int gdiObjects;
    int deviceContexts;
};

struct SoakRecord {
    long frames;            // shown so far, over all games
    long gameFrames;        // shown in the current game
    Counts firstFrame;      // at the first frame of the first game
    Counts lastFrame;       // at the latest frame
    size_t heapFirstFrame;  // heap in use at the first frame (after start-up)
    size_t heapEarly;       // ... after EARLY_FRAME frames
    size_t heapGameEnd;     // ... at the latest game's last frame
    size_t heapWarm;        // ... at the first game's last frame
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
    ++Soak.gameFrames;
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
    platform::SetHeadlessClock(0, CLOCK_STEP_MS);
    ResetAutoplayer(AUTOPLAYER_NO_LIMIT);
    platform::SetPresentHook(OnFrame);
    Soak.gameFrames = 0;
    static char module;
    static char commandLine[] = "";
    WinMain(reinterpret_cast<HINSTANCE>(&module), nullptr, commandLine, SW_SHOWDEFAULT);
    ++Soak.games;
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
    Soak.heapWarm = Soak.heapGameEnd;
    while (Soak.frames < target) PlayOneGame();
    Counts after = LiveCounts();

    long growth = static_cast<long>(Soak.heapGameEnd) - static_cast<long>(Soak.heapWarm);
    printf("frames: %ld in %d games (score %d, best combo %d)\n", Soak.frames, Soak.games, GameStats.score,
           GameStats.bestCombo);
    printf("GDI objects / DCs: first frame %d / %d, last frame %d / %d, after the last game %d / %d (before %d / %d)\n",
           Soak.firstFrame.gdiObjects, Soak.firstFrame.deviceContexts, Soak.lastFrame.gdiObjects,
           Soak.lastFrame.deviceContexts, after.gdiObjects, after.deviceContexts, before.gdiObjects,
           before.deviceContexts);
    printf("heap in use: first frame %zu, frame %ld %zu, end of first game %zu, end %zu (growth after warm-up %ld)\n",
           Soak.heapFirstFrame, EARLY_FRAME, Soak.heapEarly, Soak.heapWarm, Soak.heapGameEnd, growth);

    bool ok = Check(Soak.lastFrame.gdiObjects == Soak.firstFrame.gdiObjects &&
                        Soak.lastFrame.deviceContexts == Soak.firstFrame.deviceContexts,
                    "GDI objects or DCs at the last frame differ from the first");
    ok &= Check(after.gdiObjects == before.gdiObjects && after.deviceContexts == before.deviceContexts,
                "GDI objects or DCs left after WinMain returned");
    ok &= Check(growth <= HEAP_SLACK, "the heap grew after warm-up");
    return ok ? 0 : 1;
}
