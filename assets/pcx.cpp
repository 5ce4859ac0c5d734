#include "assets/pcx.h"

uint8_t BackgroundImage[640 * 480];

namespace {

constexpr int PCX_WIDTH = 640;
constexpr int PCX_HEIGHT = 480;

// End of file reads as -1, kept as its low 8 bits: 255.
uint8_t NextByte(FILE* file) {
    return static_cast<uint8_t>(std::getc(file) & 0xFF);
}

}  // namespace

// Each row starts with the next code at column 0; a run that would pass column
// 639 is cut there and carries nothing into the next row. Past the end of the
// file every code is a run of 63 of 255, so what is left of the picture is 255.
void DecodePcxPicture(FILE* file, uint8_t* picture) {
    std::fseek(file, PCX_HEADER_SIZE, SEEK_SET);
    for (int r = 0; r < PCX_HEIGHT; ++r) {
        uint8_t* row = picture + r * PCX_WIDTH;
        int c = 0;
        while (c < PCX_WIDTH) {
            const uint8_t b = NextByte(file);
            if ((b & 0xC0) == 0xC0) {
                const int n = b & 0x3F;
                const uint8_t v = NextByte(file);
                for (int k = 0; k < n && c + k < PCX_WIDTH; ++k) {
                    row[c + k] = v;
                }
                c += n;
            } else {
                row[c] = b;
                ++c;
            }
        }
    }
}

// A path that opens but cannot be read (a directory) is treated as missing,
// as on Windows, where it does not open at all.
void LoadPcxBackground(const char* fileName) {
    FILE* file = std::fopen(fileName, "rb");
    if (!file) {
        return;
    }
    if (std::getc(file) == EOF && std::ferror(file)) {
        std::fclose(file);
        return;
    }
    DecodePcxPicture(file, BackgroundImage);
    std::fclose(file);
}

int FileExists(const char* fileName) {
    FILE* file = std::fopen(fileName, "rb");
    if (!file) {
        return 0;
    }
    std::fclose(file);
    return 1;
}

int FileSize(const char* fileName) {
    FILE* file = std::fopen(fileName, "rb");
    if (!file) {
        return 0;
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    return static_cast<int>(size);
}
