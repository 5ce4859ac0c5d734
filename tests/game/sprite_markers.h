// Tiny sprite frames for the game tests: the test owns the pixels and puts
// them straight into the SpriteBank, then reads back what landed in
// FrameBuffer. Every palette entry gets a distinct non-zero colour.
#ifndef PPIYAK_TESTS_GAME_SPRITE_MARKERS_H
#define PPIYAK_TESTS_GAME_SPRITE_MARKERS_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <ostream>
#include <tuple>
#include <vector>

#include "assets/sprite_bank.h"
#include "render/frame_buffer.h"
#include "render/palette.h"

// The colour the canvas shows for a palette index; 0 means nothing drawn.
inline uint16_t MarkerColour(uint8_t index) { return static_cast<uint16_t>(0x4000 | index); }

struct DrawnPixel {
    int x;
    int y;
    uint16_t colour;
    bool operator==(const DrawnPixel& o) const { return x == o.x && y == o.y && colour == o.colour; }
    bool operator<(const DrawnPixel& o) const {
        return std::tie(y, x, colour) < std::tie(o.y, o.x, o.colour);
    }
};

inline std::ostream& operator<<(std::ostream& out, const DrawnPixel& p) {
    return out << "(" << p.x << ", " << p.y << ": 0x" << std::hex << p.colour << std::dec << ")";
}

class MarkerCanvas {
public:
    MarkerCanvas() {
        std::memset(SpriteBank, 0, sizeof SpriteBank);
        for (int i = 0; i < 256; ++i) {
            Palette16[i] = MarkerColour(static_cast<uint8_t>(i));
        }
        BuildRowOffsets();
        std::memset(FrameBuffer, 0, sizeof FrameBuffer);
    }
    ~MarkerCanvas() { std::memset(SpriteBank, 0, sizeof SpriteBank); }

    void PutFrame(int set, int frame, int width, int height, std::vector<uint8_t> pixels) {
        store.push_back(std::move(pixels));
        SpriteBank[set].width[frame] = width;
        SpriteBank[set].height[frame] = height;
        SpriteBank[set].pixels[frame] = store.back().data();
        SpriteBank[set].frameCount = std::max(SpriteBank[set].frameCount, frame + 1);
    }

    // Every pixel written since the canvas was made, top row first.
    static std::vector<DrawnPixel> Drawn() {
        std::vector<DrawnPixel> drawn;
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                if (FrameBuffer[y * SCREEN_WIDTH + x] != 0) {
                    drawn.push_back({x, y, FrameBuffer[y * SCREEN_WIDTH + x]});
                }
            }
        }
        return drawn;
    }

private:
    std::deque<std::vector<uint8_t>> store;
};

#endif
