/*
 * Turns pictures into the bytes of the game's .ani and .pcx files and puts those bytes on disk.
 * Palette indices are either kept from a PNG or found by a nearest-colour search, and both ways
 * rely on one expanded copy of BasePalette that is made on first use. The encoders work purely in
 * memory, appending frames or scan lines in order, and the finished vector then goes to one of the
 * write functions. The PCX header check reads the same offsets the encoder fills in, so the two
 * must change together.
 */
#include "tools/art_formats.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "render/palette.h"

namespace {

// A run marker has its top two bits set and the count in the other six, so 63 is the longest run
// and its marker is 0xFF.
constexpr int PCX_RUN_MAX = 63;
constexpr uint8_t PCX_RUN_FLAG = 0xC0;
constexpr uint8_t PCX_PALETTE_MARK = 0x0C;

// Lowest byte first: 640 becomes 80 02 00 00 in hex. The shifts work on the unsigned copy.
void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}

// Overwrites two bytes in place, lowest first, so out must already reach past at + 1.
void PutInt16At(std::vector<uint8_t>& out, size_t at, int value) {
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

int Int16At(const uint8_t* bytes, size_t at) { return bytes[at] | bytes[at + 1] << 8; }

// Runs never cross the end of the line, and a value that looks like a run
// marker (192 and up) is always written as a run, if only of one.
void EncodePcxLine(const uint8_t* line, std::vector<uint8_t>& out) {
    int x = 0;
    while (x < PCX_PICTURE_WIDTH) {
        const uint8_t value = line[x];
        // The pixels 5 5 5 200 7 become C3 05 C1 C8 07: a run of three, 200 as a run of one, and 7
        // as it is.
        int run = 1;
        while (x + run < PCX_PICTURE_WIDTH && run < PCX_RUN_MAX && line[x + run] == value) ++run;
        if (run > 1 || (value & PCX_RUN_FLAG) == PCX_RUN_FLAG) {
            out.push_back(uint8_t(PCX_RUN_FLAG | run));
            out.push_back(value);
        } else {
            out.push_back(value);
        }
        x += run;
    }
}

// True when every index the picture uses has its built-in colour in the file's
// palette, so the file's indices are the game's.
bool UsesBuiltInPalette(const PngImage& image) {
    const Palette8Table& builtIn = BuiltInPalette8();
    const size_t entries = image.palette.size() / 3;
    bool checked[256] = {};
    for (uint8_t index : image.indices) {
        if (checked[index]) continue;
        // The range test comes first: an index past a short palette must fail before its entry is
        // read.
        if (index >= entries || std::memcmp(&image.palette[index * 3], builtIn[index], 3) != 0) return false;
        checked[index] = true;
    }
    return true;
}

}  // namespace

// Expects c to be at most 63; higher bits would be lost. 32 becomes 130.
uint8_t Expand6To8(uint8_t c) { return uint8_t(c << 2 | c >> 4); }

const Palette8Table& BuiltInPalette8() {
    struct Expanded {
        Palette8Table table;
        Expanded() {
            for (int i = 0; i < 256; ++i)
                for (int c = 0; c < 3; ++c) table[i][c] = Expand6To8(BasePalette[i][c]);
        }
    };
    // Built once, on the first call, so the returned reference stays valid until the program ends.
    static const Expanded expanded;
    return expanded.table;
}

uint8_t NearestPaletteIndex(uint8_t r, uint8_t g, uint8_t b) {
    const Palette8Table& palette = BuiltInPalette8();
    int best = 0;
    // Larger than any real distance (at most 3 * 255 * 255 = 195075), so the first candidate
    // always replaces it.
    int bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        if (i == TRANSPARENT_INDEX) continue;
        const int dr = palette[i][0] - r;
        const int dg = palette[i][1] - g;
        const int db = palette[i][2] - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return uint8_t(best);
}

std::vector<uint8_t> PngToIndices(const PngImage& image) {
    const size_t count = size_t(image.width) * image.height;
    // Decided once for the whole picture: a single used entry that is off the built-in palette
    // sends every opaque pixel through the search.
    const bool keepIndices = image.indexed && UsesBuiltInPalette(image);
    std::vector<uint8_t> indices(count);
    for (size_t p = 0; p < count; ++p) {
        const uint8_t* rgba = &image.rgba[p * 4];
        if (rgba[3] < 128)
            indices[p] = TRANSPARENT_INDEX;
        else if (keepIndices)
            indices[p] = image.indices[p];
        else
            indices[p] = NearestPaletteIndex(rgba[0], rgba[1], rgba[2]);
    }
    return indices;
}

std::vector<uint8_t> EncodeAniFile(const std::vector<AniFrame>& frames) {
    std::vector<uint8_t> out(ANI_MAGIC, ANI_MAGIC + ANI_HEADER_SIZE);
    PutInt32(out, int32_t(frames.size()));
    // A record is 8 bytes of size plus the pixels, 14 bytes for a 2 x 3 frame. The pixel count is
    // not checked against width and height.
    for (const AniFrame& frame : frames) {
        PutInt32(out, frame.width);
        PutInt32(out, frame.height);
        out.insert(out.end(), frame.pixels.begin(), frame.pixels.end());
    }
    return out;
}

std::vector<uint8_t> EncodePcxFile(const uint8_t* picture) {
    const Palette8Table& palette = BuiltInPalette8();
    // Fields not set below stay zero, among them the left and top corner at 4 and 6, which is why
    // the far corner is the size minus one.
    std::vector<uint8_t> out(128, 0);
    out[0] = 10;  // ZSoft
    out[1] = 5;   // version 3.0 and later: 256-colour palette at the end
    out[2] = 1;   // run-length coded
    out[3] = 8;   // bits per pixel and plane
    PutInt16At(out, 8, PCX_PICTURE_WIDTH - 1);
    PutInt16At(out, 10, PCX_PICTURE_HEIGHT - 1);
    PutInt16At(out, 12, 72);
    PutInt16At(out, 14, 72);
    std::memcpy(&out[16], palette, 48);  // the 16-colour header palette: the first 16 entries
    out[65] = 1;                         // planes
    PutInt16At(out, 66, PCX_PICTURE_WIDTH);
    PutInt16At(out, 68, 1);  // colour palette
    for (int y = 0; y < PCX_PICTURE_HEIGHT; ++y) EncodePcxLine(picture + y * PCX_PICTURE_WIDTH, out);
    out.push_back(PCX_PALETTE_MARK);
    out.insert(out.end(), &palette[0][0], &palette[0][0] + 768);
    return out;
}

const char* PcxHeaderProblem(const uint8_t* header) {
    if (header[0] != 10) return "not a PCX file";
    if (header[2] != 1) return "PCX is not run-length coded";
    if (header[3] != 8 || header[65] != 1) return "PCX is not 8 bits in one plane";
    // Both corners are inclusive, so 0 to 639 gives 640. Only the difference counts: 10 to 649
    // passes too.
    const int width = Int16At(header, 8) - Int16At(header, 4) + 1;
    const int height = Int16At(header, 10) - Int16At(header, 6) + 1;
    if (width != PCX_PICTURE_WIDTH || height != PCX_PICTURE_HEIGHT) return "PCX is not 640 x 480 pixels";
    if (Int16At(header, 66) != PCX_PICTURE_WIDTH) return "PCX scan lines are not 640 bytes";
    return nullptr;
}

bool WriteFileBytes(const char* path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a short write; buffered bytes may also fail
    // only at this point.
    return std::fclose(file) == 0 && written;
}

FileUpdate UpdateFileBytes(const char* path, const std::vector<uint8_t>& bytes) {
    if (FILE* file = std::fopen(path, "rb")) {
        // The spare byte exposes a longer file: with 100 bytes expected, a file of 101 or more
        // reads 101 and counts as different.
        std::vector<uint8_t> old(bytes.size() + 1);
        const size_t got = std::fread(old.data(), 1, old.size(), file);
        std::fclose(file);
        if (got == bytes.size() && std::equal(bytes.begin(), bytes.end(), old.begin())) return FileUpdate::UNCHANGED;
    }
    return WriteFileBytes(path, bytes) ? FileUpdate::WRITTEN : FileUpdate::FAILED;
}
