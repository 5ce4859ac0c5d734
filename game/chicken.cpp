// The player's chicken: movement, the body and foot animation, the attack
// timer and the three sprites it is drawn with.
#include "game/chicken.h"

#include "app/input.h"
#include "assets/sprite_bank.h"
#include "game/attack.h"
#include "render/blitter.h"

// Stored with a bias of (100, 90): a foot lands at chicken + value - bias.
const int32_t FootOffsetTable[4][4] = {
    {154, 166, 130, 178},
    {153, 167, 129, 177},
    {147, 175, 120, 175},
    {137, 181, 113, 169},
};

Chicken PlayerChicken;

namespace {

constexpr int32_t STEP = 5;
constexpr int32_t FOOT_BIAS_X = 100;
constexpr int32_t FOOT_BIAS_Y = 90;
constexpr int32_t IDLE_LAST = 9;     // bodyCounter runs 0..9 while idle
constexpr int32_t ATTACK_FIRST = 10;  // and 10..19 while attacking
constexpr int32_t ATTACK_LAST = 19;
constexpr int32_t COUNTS_PER_BODY_FRAME = 5;
constexpr int32_t CALLS_PER_FOOT_STEP = 3;
constexpr int32_t LAST_FOOT_FRAME = 7;

bool KeyDown(int virtualKey) { return InputState.keyDown[virtualKey] != 0; }

// A foot swings 0..7 and back, holding each end frame while it turns.
void StepFoot(int32_t& frame, int32_t& direction) {
    if (direction != 0) {
        if (frame > 0) {
            --frame;
        } else {
            direction = 0;
        }
    } else {
        if (frame < LAST_FOOT_FRAME) {
            ++frame;
        } else {
            direction = 1;
        }
    }
}

}  // namespace

Chicken::Chicken() { Reset(); }

void Chicken::Reset() {
    x = 170;
    y = 200;
    footStep = 0;
    footFrameA = 3;
    footFrameB = 3;
    footDirA = 0;
    footDirB = 1;
    bodyCounter = 0;
    attacking = 0;
}

void Chicken::Update() {
    if (attacking == 1) {
        ++bodyCounter;
        if (bodyCounter > ATTACK_LAST) {
            bodyCounter = 0;
            attacking = 0;
            ResolveAttack();
        }
    }
    HandleInput();
}

void Chicken::HandleInput() {
    if (KeyDown(VK_UP)) {
        y -= STEP;
    }
    if (KeyDown(VK_DOWN)) {
        y += STEP;
    }
    if (KeyDown(VK_RIGHT)) {
        x += STEP;
    }
    if (KeyDown(VK_LEFT)) {
        x -= STEP;
    }
    Animate();
    Animate();
    if (attacking == 0 && KeyDown(VK_SPACE)) {
        attacking = 1;
        bodyCounter = ATTACK_FIRST;
    }
}

void Chicken::Animate() {
    if (attacking == 0) {
        ++bodyCounter;
        if (bodyCounter > IDLE_LAST) {
            bodyCounter = 0;
        }
    }
    ++footStep;
    if (footStep < CALLS_PER_FOOT_STEP) {
        return;
    }
    footStep = 0;
    StepFoot(footFrameA, footDirA);
    StepFoot(footFrameB, footDirB);
}

void Chicken::Draw() {
    const int32_t row = bodyCounter / COUNTS_PER_BODY_FRAME;
    const int32_t* feet = FootOffsetTable[row];
    DrawFrame(FOOT_SET, footFrameA, x + feet[0] - FOOT_BIAS_X, y + feet[1] - FOOT_BIAS_Y);
    DrawFrame(CHICKEN_SET, row, x, y);
    DrawFrame(FOOT_SET, footFrameB, x + feet[2] - FOOT_BIAS_X, y + feet[3] - FOOT_BIAS_Y);
}
