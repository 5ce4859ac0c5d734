// Writes the fuzzers' seed corpus: well-formed .ani and .pcx files and every
// damaged shape the loaders must survive. Run it from the source tree after a
// change and commit the output:  ppiyak-make-corpus fuzz/corpus
// The names say what a file is: ok-* well-formed, bad-* damaged (the art tool
// must refuse them), odd-* not well-formed yet taken by the game as it is.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/ani_file.h"
#include "assets/pcx.h"
#include "assets/sprite_bank.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void Put32(Bytes& out, int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

Bytes Cut(const Bytes& whole, size_t length) { return Bytes(whole.begin(), whole.begin() + length); }

// ---- .ani ----

Bytes AniHeader(const char* magic, int32_t frameCount) {
    Bytes out(ANI_HEADER_SIZE, 0);
    memcpy(out.data(), magic, strlen(magic));
    Put32(out, frameCount);
    return out;
}

// A frame record whose pixels run through the palette, transparent and
// recoloured indices included.
void PutFrame(Bytes& out, int32_t width, int32_t height) {
    Put32(out, width);
    Put32(out, height);
    for (int32_t i = 0; i < width * height; ++i) {
        static const uint8_t indices[] = {255, 146, 0, 15, 104, 80};
        out.push_back(indices[i % 6]);
    }
}

Bytes AniWithFrames(int32_t frameCount, int32_t frames, int32_t width, int32_t height) {
    Bytes out = AniHeader(ANI_MAGIC, frameCount);
    for (int32_t i = 0; i < frames; ++i) PutFrame(out, width, height);
    return out;
}

// Header, N = 2, a 3x2 and a 2x2 frame: 32 + 14 + 12 bytes.
Bytes AniTwoFrames() {
    Bytes out = AniHeader(ANI_MAGIC, 2);
    PutFrame(out, 3, 2);
    PutFrame(out, 2, 2);
    return out;
}

// A record that declares width x height but carries only a few pixel bytes.
Bytes AniBadSize(int32_t width, int32_t height) {
    Bytes out = AniHeader(ANI_MAGIC, 1);
    Put32(out, width);
    Put32(out, height);
    for (int i = 0; i < 8; ++i) out.push_back(0);
    return out;
}

std::vector<std::pair<std::string, Bytes>> AniCorpus() {
    Bytes two = AniTwoFrames();
    Bytes zeroSizes = AniHeader(ANI_MAGIC, 3);
    PutFrame(zeroSizes, 0, 5);
    PutFrame(zeroSizes, 4, 0);
    PutFrame(zeroSizes, 2, 1);
    Bytes trailing = two;
    for (int i = 0; i < 16; ++i) trailing.push_back(static_cast<uint8_t>(0xA0 + i));
    Bytes version = two;
    memcpy(version.data(), "Vornhaskel ANI FILE VER 1.0", 27);
    Bytes byte27 = two;
    byte27[27] = 'X';
    Bytes missingFrame = two;
    missingFrame[28] = 3;
    return {
        {"ok-empty.ani", AniHeader(ANI_MAGIC, 0)},
        {"ok-two-frames.ani", two},
        {"ok-zero-size-frames.ani", zeroSizes},
        {"ok-trailing-bytes.ani", trailing},
        {"ok-hundred-frames.ani", AniWithFrames(MAX_FRAMES, MAX_FRAMES, 1, 1)},
        {"odd-negative-count.ani", AniHeader(ANI_MAGIC, -5)},
        {"bad-empty.ani", Bytes()},
        {"bad-short-header.ani", Cut(two, 20)},
        {"bad-version.ani", version},
        {"bad-byte27.ani", byte27},
        {"bad-no-count.ani", Cut(two, 28)},
        {"bad-cut-count.ani", Cut(two, 30)},
        {"bad-cut-width.ani", Cut(two, 34)},
        {"bad-cut-height.ani", Cut(two, 38)},
        {"bad-cut-pixels.ani", Cut(two, 43)},
        {"bad-cut-second-frame.ani", Cut(two, 50)},
        {"bad-missing-frame.ani", missingFrame},
        {"bad-too-many-frames.ani", AniWithFrames(MAX_FRAMES + 1, MAX_FRAMES + 1, 1, 1)},
        {"bad-negative-width.ani", AniBadSize(-3, 2)},
        {"bad-negative-height.ani", AniBadSize(2, -3)},
        {"bad-size-wraps-to-zero.ani", AniBadSize(65536, 65536)},
        {"bad-size-wraps-negative.ani", AniBadSize(0x7FFFFFFF, 3)},
        {"bad-size-beyond-file.ani", AniBadSize(1000, 1000)},
    };
}

// ---- .pcx ----

Bytes PcxHeader(int width, int height, int bitsPerPixel, int planes) {
    Bytes out;
    out.push_back(10);  // manufacturer: ZSoft
    out.push_back(5);   // version 3.0 and later, with a 256-colour palette
    out.push_back(1);   // run-length encoding
    out.push_back(static_cast<uint8_t>(bitsPerPixel));
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width - 1);
    Put16(out, height - 1);
    Put16(out, 72);
    Put16(out, 72);
    out.resize(out.size() + 48, 0);  // the 16-colour palette, unused at 8 bits
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(planes));
    Put16(out, width * bitsPerPixel / 8);
    Put16(out, 1);  // colour palette
    out.resize(PCX_HEADER_SIZE, 0);
    return out;
}

// One scan line in standard PCX form: runs of at most 63 that stop at the end
// of the line, and a run of one for every index of 192 or more.
void PutScanLine(Bytes& out, const std::vector<uint8_t>& line) {
    size_t x = 0;
    while (x < line.size()) {
        size_t run = 1;
        while (x + run < line.size() && run < 63 && line[x + run] == line[x]) ++run;
        if (run > 1 || line[x] >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
        out.push_back(line[x]);
        x += run;
    }
}

constexpr int GROUND_TOP = 310;  // where the mobs walk

// Sky above ground in bands, with lone pixels of 255 and 191 on every line so
// both the one-pixel run and the highest literal appear.
std::vector<uint8_t> BandLine(int width, int y) {
    uint8_t band = static_cast<uint8_t>(y < GROUND_TOP ? 208 + y * 8 / GROUND_TOP : 48 + (y - GROUND_TOP) * 16 / 170);
    std::vector<uint8_t> line(static_cast<size_t>(width), band);
    for (int x = 17; x < width; x += 160) line[static_cast<size_t>(x)] = 255;
    for (int x = 97; x < width; x += 160) line[static_cast<size_t>(x)] = 191;
    return line;
}

void PutPalette(Bytes& out) {
    out.push_back(0x0C);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) out.push_back(static_cast<uint8_t>(i));
}

Bytes PcxPicture(int width, int height, int bitsPerPixel, int planes, bool palette) {
    Bytes out = PcxHeader(width, height, bitsPerPixel, planes);
    for (int y = 0; y < height; ++y) PutScanLine(out, BandLine(width, y));
    if (palette) PutPalette(out);
    return out;
}

// Every line as runs of 63 from column 0, so the run at column 630 crosses the
// end of the line; a well-formed file breaks it there.
Bytes PcxRunsAcrossLines() {
    Bytes out = PcxHeader(640, 480, 8, 1);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; x += 63) {
            out.push_back(0xC0 | 63);
            out.push_back(static_cast<uint8_t>(x / 63 + y % 40));
        }
    PutPalette(out);
    return out;
}

// Runs of length 0 (the code 0xC0 and its value byte) before every line.
Bytes PcxZeroRuns() {
    Bytes out = PcxHeader(640, 480, 8, 1);
    for (int y = 0; y < 480; ++y) {
        out.push_back(0xC0);
        out.push_back(0x77);
        PutScanLine(out, BandLine(640, y));
    }
    PutPalette(out);
    return out;
}

std::vector<std::pair<std::string, Bytes>> PcxCorpus() {
    Bytes good = PcxPicture(640, 480, 8, 1, true);
    Bytes goodNoPalette = PcxPicture(640, 480, 8, 1, false);
    Bytes manufacturer = good;
    manufacturer[0] = 0x0B;
    Bytes cutAfterMarker = Cut(good, PCX_HEADER_SIZE);
    cutAfterMarker.push_back(0xC0 | 20);
    return {
        {"ok-bands.pcx", good},
        {"odd-no-palette.pcx", goodNoPalette},
        {"odd-runs-across-lines.pcx", PcxRunsAcrossLines()},
        {"odd-zero-runs.pcx", PcxZeroRuns()},
        {"bad-empty.pcx", Bytes()},
        {"bad-short-header.pcx", Cut(good, 60)},
        {"bad-header-only.pcx", Cut(good, PCX_HEADER_SIZE)},
        {"bad-cut-data.pcx", Cut(goodNoPalette, (goodNoPalette.size() + PCX_HEADER_SIZE) / 2)},
        {"bad-cut-after-marker.pcx", cutAfterMarker},
        {"bad-manufacturer.pcx", manufacturer},
        {"bad-320x200.pcx", PcxPicture(320, 200, 8, 1, true)},
        {"bad-4-bits.pcx", PcxPicture(640, 480, 4, 1, false)},
        {"bad-3-planes.pcx", PcxPicture(640, 480, 8, 3, true)},
    };
}

bool WriteAll(const std::string& dir, const std::vector<std::pair<std::string, Bytes>>& files) {
    for (const auto& [name, bytes] : files) {
        std::string path = dir + "/" + name;
        FILE* file = fopen(path.c_str(), "wb");
        bool ok = file && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (file && fclose(file) != 0) ok = false;
        if (!ok) {
            fprintf(stderr, "ppiyak-make-corpus: %s: cannot write\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: ppiyak-make-corpus CORPUS_DIR (with ani/ and pcx/ in it)\n");
        return 2;
    }
    std::string dir = argv[1];
    return WriteAll(dir + "/ani", AniCorpus()) && WriteAll(dir + "/pcx", PcxCorpus()) ? 0 : 1;
}
