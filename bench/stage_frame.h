// The game's steps of one stage frame up to its 16-bit picture, and the stage
// banner's sizes frame by frame, shared by the benchmarks that play a stage
// frame by frame (RunStage has no call for one frame alone).
#ifndef PPIYAK_BENCH_STAGE_FRAME_H
#define PPIYAK_BENCH_STAGE_FRAME_H

#include <cstdint>

// In RunStage's order: the chicken and the mobs move, the background is laid
// and the mobs and the chicken drawn over it. Returns the live mobs counted
// for the head-up display.
int32_t PlaySpriteSteps();

// The stage banner's sizes of a stage's first 98 frames, one per call, over
// and over.
int NextBannerSize();

#endif
