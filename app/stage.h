// One stage from its spawn to the end of its result banner, paced at one frame
// per FRAME_PERIOD_MS at most. Called by RunGame once per stage.
#ifndef PPIYAK_APP_STAGE_H
#define PPIYAK_APP_STAGE_H

#include <cstdint>

constexpr uint32_t FRAME_PERIOD_MS = 50;

// 1 if the stage met its kill quota, else 0.
int RunStage(int stage, int mobCount, int quotaPercent);

#endif
