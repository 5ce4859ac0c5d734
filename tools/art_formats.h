// Writing the game's art formats, and the built-in palette in the 8-bit form
// image files use. The art generator and ppiyak-art write every .ani and .pcx
// through here; reading goes through the game's own readers in assets/.
#ifndef PPIYAK_TOOLS_ART_FORMATS_H
#define PPIYAK_TOOLS_ART_FORMATS_H

#include <cstdint>
#include <vector>

#include "assets/ani_file.h"
#include "tools/png_io.h"

constexpr int PCX_PICTURE_WIDTH = 640;
constexpr int PCX_PICTURE_HEIGHT = 480;

using Palette8Table = uint8_t[256][3];

// A 6-bit palette component as 8 bits: (c << 2) | (c >> 4), so 63 becomes 255.
uint8_t Expand6To8(uint8_t c);
// BasePalette with every component expanded.
const Palette8Table& BuiltInPalette8();

// The index of the built-in colour nearest to an 8-bit RGB colour, by squared
// distance, the lowest index on a tie. Never TRANSPARENT_INDEX: that index
// means see-through, so an opaque pixel must not land on it.
uint8_t NearestPaletteIndex(uint8_t r, uint8_t g, uint8_t b);

// Palette indices for every pixel of a PNG: alpha below 128 gives
// TRANSPARENT_INDEX. A palette PNG whose used entries are the built-in colours
// keeps its indices (so colours that appear twice in the palette survive a
// round trip); any other PNG takes the nearest colour.
std::vector<uint8_t> PngToIndices(const PngImage& image);

// The whole .ani file: the magic, the frame count, then each frame's record.
std::vector<uint8_t> EncodeAniFile(const std::vector<AniFrame>& frames);

// A 640x480 8-bit PCX: the 128-byte header, run-length scan lines that each end
// with a decoding break, then 0x0C and the built-in palette in 8-bit form.
std::vector<uint8_t> EncodePcxFile(const uint8_t* picture);

// Why a 128-byte PCX header is not one the game can show (640x480, 8 bits, one
// plane, run-length coded), or nullptr when it is.
const char* PcxHeaderProblem(const uint8_t* header);

// Writes bytes to path; false when the file cannot be written completely.
bool WriteFileBytes(const char* path, const std::vector<uint8_t>& bytes);

// Writes bytes to path unless the file holds exactly them already, so a file
// that is right keeps its time stamp and one that differs (edited, damaged,
// from an older generator) is put right.
enum class FileUpdate { UNCHANGED, WRITTEN, FAILED };
FileUpdate UpdateFileBytes(const char* path, const std::vector<uint8_t>& bytes);

#endif
