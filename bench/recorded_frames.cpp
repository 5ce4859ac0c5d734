#include "bench/recorded_frames.h"

#include "bench/stage_frame.h"
#include "game/attack.h"
#include "game/mob.h"

namespace {

// After this many frames the first mobs have crossed the screen and it is as
// full as it gets.
constexpr int WARM_UP_FRAMES = 150;
constexpr int KEPT_FRAMES = 100;

// The keys the chicken reads for frame i: a square walked twenty frames a
// side, and the space bar every eighth frame.
void HoldKeys(int i) {
    const int sides[] = {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP};
    for (int key : sides) InputState.keyDown[key] = 0;
    InputState.keyDown[sides[(i / 20) % 4]] = 1;
    InputState.keyDown[VK_SPACE] = i % 8 == 0 ? 1 : 0;
}

}  // namespace

std::vector<RecordedFrame> RecordFrames() {
    GameStats.kills = 0;
    GameStats.combo = 0;
    SpawnMobs(RECORDED_MOB_COUNT);
    std::vector<RecordedFrame> frames;
    for (int i = 0; i < WARM_UP_FRAMES + KEPT_FRAMES; ++i) {
        PumpMessages();
        HoldKeys(i);
        const int32_t liveMobs = PlaySpriteSteps();
        if (i >= WARM_UP_FRAMES) {
            frames.push_back({std::vector<uint16_t>(FrameBuffer, FrameBuffer + SCREEN_PIXELS), liveMobs,
                              NextBannerSize()});
        }
    }
    return frames;
}
