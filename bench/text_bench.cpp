// One frame's text as RunStage draws it: the four head-up-display lines
// (20 TextOutA in the HudFont) and a stage banner (a font created, used five
// times and deleted), into a 640 x 480 off-screen DC on the headless backend.
#include <benchmark/benchmark.h>

#include "platform/include/platform_control.h"
#include "render/presentation.h"
#include "render/text_overlay.h"

namespace {

const char* const HUD_LINES[] = {
    "1200\xC1\xA1 \xB0\xD4\xC0\xD3 \xBD\xC3\xB0\xA3 :  35\xC3\xCA",  // 1200점 게임 시간 :  35초
    // 45/100마리 살해 남은몹 40마리
    "45/100\xB8\xB6\xB8\xAE \xBB\xEC\xC7\xD8 \xB3\xB2\xC0\xBA\xB8\xF7 40\xB8\xB6\xB8\xAE",
    // 스테이지1 목표 45%/ 30%
    "\xBD\xBA\xC5\xD7\xC0\xCC\xC1\xF6" "1 \xB8\xF1\xC7\xA5 45%/ 30%",
    "\xBE\xEE\xC5\xD8\xC4\xDE\xBA\xB8 3 \xC3\xD6\xB0\xED 12",  // 어텍콤보 3 최고 12
};

// The banner size comes from the argument; 0 runs through the sizes of a
// whole stage banner, 2 up to 50 and down to 1, one per frame.
void FrameText(benchmark::State& state) {
    platform::SelectBackend(platform::Backend::Headless);
    platform::ResetForTest();
    OffscreenDC = CreateCompatibleDC(nullptr);
    OffscreenBitmap = CreateCompatibleBitmap(OffscreenDC, 640, 480);
    SelectObject(OffscreenDC, OffscreenBitmap);
    HudFont = CreateFontA(24, 12, 0, 0, FW_NORMAL, 0, 0, 0, HANGEUL_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH, FONT_FACE_NAME);
    const int fixedSize = static_cast<int>(state.range(0));
    int tick = 1;
    for (auto _ : state) {
        for (int line = 0; line < 4; ++line) DrawOutlinedText(0, 24 * line, HUD_LINES[line]);
        tick = tick < 99 ? tick + 1 : 2;
        const int size = fixedSize ? fixedSize : tick <= 50 ? tick : 100 - tick;
        DrawStageBanner(1, size);
        benchmark::ClobberMemory();
    }
    DeleteDC(OffscreenDC);
    DeleteObject(OffscreenBitmap);
    DeleteObject(HudFont);
}

BENCHMARK(FrameText)->Arg(50)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
