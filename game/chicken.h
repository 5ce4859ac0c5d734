// The player's chicken: moved by the arrow keys, a bobbing body with two
// swinging feet, an attack of ten frames on the space bar. RunStage calls
// Update right after the pump and Draw after the mobs.
#ifndef PPIYAK_GAME_CHICKEN_H
#define PPIYAK_GAME_CHICKEN_H

#include <cstdint>

class Chicken {
public:
    Chicken();
    void Reset();
    void Update();
    void HandleInput();
    void Animate();
    void Draw();

    int32_t x;
    int32_t y;
    int32_t footStep;
    int32_t footFrameA;
    int32_t footFrameB;
    int32_t footDirA;
    int32_t footDirB;
    int32_t bodyCounter;
    uint8_t attacking;
};

// Per body frame: foot A x, foot A y, foot B x, foot B y, biased by (100, 90).
extern const int32_t FootOffsetTable[4][4];

// The one chicken, built before the entry runs.
extern Chicken PlayerChicken;

#endif
