// A hundred frames of stage 3 in play, recorded once as the 16-bit pictures
// the sprites leave, and the layer's share of a frame played from one of
// them: the steps the stage loop takes after the sprites. Shared by the sdl
// frame benchmark and the same frames timed under Wine, so both play the
// same pictures through the same calls.
#ifndef PPIYAK_BENCH_RECORDED_FRAMES_H
#define PPIYAK_BENCH_RECORDED_FRAMES_H

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/input.h"
#include "app/stage.h"
#include "render/frame_buffer.h"
#include "render/presentation.h"
#include "render/text_overlay.h"

constexpr uint32_t RECORDED_SEED = 20061218;
constexpr int RECORDED_STAGE = 3;
constexpr int RECORDED_MOB_COUNT = 300;
constexpr int RECORDED_QUOTA = 50;

struct RecordedFrame {
    std::vector<uint16_t> pixels;
    int32_t liveMobs;
    int bannerSize;
};

// Plays the stage from a prepared game (the art loaded, the generator seeded
// with RECORDED_SEED) until the screen is as full of mobs as it gets, the
// chicken walking a square and striking as it goes, and keeps the frames
// after that.
std::vector<RecordedFrame> RecordFrames();

// The stage loop's steps after the sprites, FlipToWindow's three taken
// apart: PresentFrame, the head-up display and the stage banner, BitBlt to
// the window, then the present: ReleaseDC and the next frame's message pump.
// Our layer hands the picture to the display at ReleaseDC, on a thread of its
// own, and the pump waits for that; Wine hands it over in the pump. So either
// way the picture is with the display when the step ends. mark(i) is called
// before step i and, as mark(4), after the last.
template <typename Mark>
void PlayRecordedFrame(const RecordedFrame& frame, Mark&& mark) {
    std::memcpy(FrameBuffer, frame.pixels.data(), sizeof FrameBuffer);
    mark(0);
    PresentFrame();
    mark(1);
    DrawHud(RECORDED_STAGE, RECORDED_MOB_COUNT, RECORDED_QUOTA, frame.liveMobs);
    DrawStageBanner(RECORDED_STAGE, frame.bannerSize);
    mark(2);
    HDC windowDC = GetDC(MainWindow);
    BitBlt(windowDC, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, OffscreenDC, 0, 0, SRCCOPY);
    mark(3);
    ReleaseDC(MainWindow, windowDC);
    PumpMessages();
    mark(4);
}

#endif
