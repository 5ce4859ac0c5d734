// The table of sprite sets every animated image comes from. RunGame empties it,
// loads the three .ani files into sets 0-2 and frees it after the last stage;
// the blitter reads frames from it by set and frame number.
#ifndef PPIYAK_ASSETS_SPRITE_BANK_H
#define PPIYAK_ASSETS_SPRITE_BANK_H

#include <cstdint>

constexpr int MAX_SETS = 60;
constexpr int MAX_FRAMES = 100;

struct SpriteSet {
    int32_t width[MAX_FRAMES];
    int32_t height[MAX_FRAMES];
    int32_t frameCount;  // frames loaded so far; where the next one goes
    uint8_t* pixels[MAX_FRAMES];
};

// The sets the game loads.
enum SetId : int {
    CHICKEN_SET = 0,  // the chicken's body, "chicken.ani"
    FOOT_SET = 1,     // the chicken's foot, "foot.ani"
    MOB_SET = 2,      // the mob, "mop.ani"
};

extern SpriteSet SpriteBank[MAX_SETS];

// The loader's two message boxes, CP949 text and caption.
extern const char MISSING_FILE_TEXT[];     // 파일업어
extern const char MISSING_FILE_CAPTION[];  // 개쇅
extern const char WRONG_FORMAT_TEXT[];     // 파일형식 달라
extern const char WRONG_FORMAT_CAPTION[];  // 멀봐?

// Nulls every pixel pointer; frees nothing.
void ClearSpriteBank();
// Appends the frames of an .ani file to a set: 1 loaded, 0 not in the format,
// -1 cannot be opened. Failures show their message box and leave the set as it was.
int LoadAniFile(int setId, const char* fileName);
// Frees every frame block and nulls its pointer; sizes and counts stay.
void FreeSpriteBank();

#endif
