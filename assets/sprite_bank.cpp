#include "assets/sprite_bank.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/ani_file.h"

SpriteSet SpriteBank[MAX_SETS];

const char MISSING_FILE_TEXT[] = "\xC6\xC4\xC0\xCF\xBE\xF7\xBE\xEE";                  // 파일업어
const char MISSING_FILE_CAPTION[] = "\xB0\xB3\x99\xB8";                              // 개쇅
const char WRONG_FORMAT_TEXT[] = "\xC6\xC4\xC0\xCF\xC7\xFC\xBD\xC4 \xB4\xDE\xB6\xF3";  // 파일형식 달라
const char WRONG_FORMAT_CAPTION[] = "\xB8\xD6\xBA\xC1?";                            // 멀봐?

namespace {

// Copies the frames into blocks of the bank's own, from frameCount on. Either
// every block is allocated and the set takes them all, or the set is untouched
// and nothing stays allocated. An empty frame gets no block.
bool CommitFrames(SpriteSet& set, const std::vector<AniFrame>& frames) {
    std::vector<uint8_t*> blocks(frames.size(), nullptr);
    for (size_t n = 0; n < frames.size(); ++n) {
        const std::vector<uint8_t>& pixels = frames[n].pixels;
        if (pixels.empty()) {
            continue;
        }
        blocks[n] = static_cast<uint8_t*>(std::malloc(pixels.size()));
        if (!blocks[n]) {
            for (uint8_t* block : blocks) {
                std::free(block);
            }
            return false;
        }
        std::memcpy(blocks[n], pixels.data(), pixels.size());
    }
    for (size_t n = 0; n < frames.size(); ++n) {
        const int k = set.frameCount;
        set.width[k] = frames[n].width;
        set.height[k] = frames[n].height;
        set.pixels[k] = blocks[n];
        ++set.frameCount;
    }
    return true;
}

}  // namespace

void ClearSpriteBank() {
    for (SpriteSet& set : SpriteBank) {
        for (uint8_t*& pixels : set.pixels) {
            pixels = nullptr;
        }
    }
}

// A file that opens but cannot be read (a directory, an I/O error) counts as
// missing. Any damage after the header rejects the whole file, so a set never
// holds part of one.
int LoadAniFile(int setId, const char* fileName) {
    FILE* file = std::fopen(fileName, "rb");
    if (!file) {
        MessageBoxA(nullptr, MISSING_FILE_TEXT, MISSING_FILE_CAPTION, MB_OK);
        return -1;
    }
    SpriteSet& set = SpriteBank[setId];
    std::vector<AniFrame> frames;
    const AniStatus status = ReadAniFile(file, MAX_FRAMES - set.frameCount, frames);
    const bool unreadable = status != AniStatus::Ok && std::ferror(file);
    std::fclose(file);
    if (unreadable) {
        MessageBoxA(nullptr, MISSING_FILE_TEXT, MISSING_FILE_CAPTION, MB_OK);
        return -1;
    }
    if (status != AniStatus::Ok || !CommitFrames(set, frames)) {
        MessageBoxA(nullptr, WRONG_FORMAT_TEXT, WRONG_FORMAT_CAPTION, MB_OK);
        return 0;
    }
    return 1;
}

void FreeSpriteBank() {
    for (SpriteSet& set : SpriteBank) {
        for (uint8_t*& pixels : set.pixels) {
            if (pixels != nullptr) {
                std::free(pixels);
                pixels = nullptr;
            }
        }
    }
}
