// One stage from its spawn to the end of its result banner, paced at one frame
// per FRAME_PERIOD_MS at most. Called by RunGame once per stage; the HUD
// formats are here so that tests can check their bytes.
#ifndef PPIYAK_APP_STAGE_H
#define PPIYAK_APP_STAGE_H

#include <cstdint>

constexpr uint32_t FRAME_PERIOD_MS = 50;

// The four head-up-display lines, CP949, formatted with wsprintfA.
// score, elapsed seconds
constexpr char HUD_SCORE_FORMAT[] =
    "%d\xC1\xA1 \xB0\xD4\xC0\xD3 \xBD\xC3\xB0\xA3 : %3d\xC3\xCA";  // %d점 게임 시간 : %3d초
// kills, mobCount, live mobs
constexpr char HUD_KILLS_FORMAT[] =
    "%d/%d\xB8\xB6\xB8\xAE \xBB\xEC\xC7\xD8 \xB3\xB2\xC0\xBA\xB8\xF7 %d\xB8\xB6\xB8\xAE";  // %d/%d마리 살해 남은몹 %d마리
// stage, achieved percent, quota percent
constexpr char HUD_STAGE_FORMAT[] =
    "\xBD\xBA\xC5\xD7\xC0\xCC\xC1\xF6%d \xB8\xF1\xC7\xA5%3d%%/%3d%%";  // 스테이지%d 목표%3d%%/%3d%%
// combo, best combo
constexpr char HUD_COMBO_FORMAT[] = "\xBE\xEE\xC5\xD8\xC4\xDE\xBA\xB8 %d \xC3\xD6\xB0\xED %d";  // 어텍콤보 %d 최고 %d

// 1 if the stage met its kill quota, else 0.
int RunStage(int stage, int mobCount, int quotaPercent);

// The four head-up-display lines of one frame into OffscreenDC: RunStage's
// step after PresentFrame, and the frame benchmark's.
void DrawHud(int stage, int mobCount, int quotaPercent, int32_t liveMobs);

#endif
