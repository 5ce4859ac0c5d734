// libFuzzer target for LoadAniFile. Each input is loaded twice into the same
// set, so the second load appends and meets the set's room limit; a rejected
// load must leave the set exactly as it was, and a loaded frame's block must
// hold all width * height of its pixels.
#include <cstring>

#include "assets/sprite_bank.h"
#include "fuzz/fuzz_input.h"
#include "platform/include/platform_control.h"

namespace {

constexpr int FUZZ_SET = MOB_SET;
// The headless layer records every message box; forgetting them costs a reset
// of the whole layer, so it is done only now and then.
constexpr size_t MAX_KEPT_BOXES = 4096;

void LoadAndCheck(const char* path) {
    SpriteSet before;
    memcpy(&before, &SpriteBank[FUZZ_SET], sizeof before);
    size_t boxesBefore = platform::RecordedMessageBoxes().size();

    int result = LoadAniFile(FUZZ_SET, path);
    const SpriteSet& set = SpriteBank[FUZZ_SET];
    size_t newBoxes = platform::RecordedMessageBoxes().size() - boxesBefore;

    Require(result == 0 || result == 1, "an existing file gave neither 0 nor 1");
    if (result == 0) {
        Require(newBoxes == 1, "a rejected file showed no single message box");
        Require(memcmp(&before, &set, sizeof before) == 0, "a rejected file changed the set");
        return;
    }
    Require(newBoxes == 0, "a loaded file showed a message box");
    Require(set.frameCount >= before.frameCount && set.frameCount <= MAX_FRAMES, "frame count out of range");
    Require(memcmp(before.pixels, set.pixels, sizeof(uint8_t*) * before.frameCount) == 0,
            "a load moved frames that were already there");
    for (int k = before.frameCount; k < set.frameCount; ++k) {
        Require(set.width[k] >= 0 && set.height[k] >= 0, "a negative frame size was loaded");
        size_t bytes = static_cast<size_t>(set.width[k]) * static_cast<size_t>(set.height[k]);
        Require((bytes == 0) == (set.pixels[k] == nullptr), "pixel block present iff the frame has pixels");
        // Touching both ends lets AddressSanitizer catch a block shorter than the frame.
        if (bytes > 0) {
            volatile uint8_t first = set.pixels[k][0];
            volatile uint8_t last = set.pixels[k][bytes - 1];
            (void)first;
            (void)last;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SelectBackend(platform::Backend::Headless);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (platform::RecordedMessageBoxes().size() > MAX_KEPT_BOXES) platform::ResetForTest();
    const char* path = WriteInputFile(data, size);
    LoadAndCheck(path);
    LoadAndCheck(path);
    FreeSpriteBank();
    SpriteBank[FUZZ_SET] = SpriteSet{};
    return 0;
}
