// The .ani and .pcx writers against the game's own readers, the 8-bit palette,
// and how PNG pixels become palette indices.
#include "tools/art_formats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <array>
#include <cstring>

#include "assets/pcx.h"
#include "render/palette.h"
#include "tests/support/file_fixtures.h"

namespace {

// Bytes in a temporary file, read from its start.
FILE* AsFile(const std::vector<uint8_t>& bytes) {
    FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

int SquaredDistance(const uint8_t* a, const uint8_t* b) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) sum += (a[c] - b[c]) * (a[c] - b[c]);
    return sum;
}

TEST(Palette8, ExpandsSixBitsByRepeatingTheTopBits) {
    const struct {
        uint8_t in, out;
    } cases[] = {{0, 0}, {1, 4}, {16, 65}, {21, 85}, {42, 170}, {62, 251}, {63, 255}};
    for (const auto& c : cases) EXPECT_EQ(Expand6To8(c.in), c.out) << int(c.in);

    const Palette8Table& palette = BuiltInPalette8();
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(palette[i][c], Expand6To8(BasePalette[i][c])) << i;
}

TEST(NearestPaletteIndex, EveryBuiltInColourFindsItsFirstEntry) {
    const Palette8Table& palette = BuiltInPalette8();
    for (int i = 0; i < 255; ++i) {
        const uint8_t found = NearestPaletteIndex(palette[i][0], palette[i][1], palette[i][2]);
        EXPECT_LE(found, i);
        EXPECT_EQ(std::memcmp(palette[found], palette[i], 3), 0) << "index " << i << " gave " << int(found);
    }
    // Black is entry 0 and also 31, 227, 237, 240 and 241: the first one wins.
    EXPECT_EQ(NearestPaletteIndex(0, 0, 0), 0);
}

TEST(NearestPaletteIndex, NeverPicksTheSeeThroughIndex) {
    const Palette8Table& palette = BuiltInPalette8();
    const uint8_t* grey = palette[TRANSPARENT_INDEX];
    const uint8_t found = NearestPaletteIndex(grey[0], grey[1], grey[2]);
    EXPECT_NE(found, TRANSPARENT_INDEX);
    // And it is the closest of all the others.
    for (int i = 0; i < 255; ++i) EXPECT_LE(SquaredDistance(palette[found], grey), SquaredDistance(palette[i], grey));
}

TEST(NearestPaletteIndex, OffPaletteColoursTakeTheClosestEntry) {
    const Palette8Table& palette = BuiltInPalette8();
    const uint8_t colours[][3] = {{255, 0, 0}, {1, 2, 3}, {128, 128, 128}, {250, 250, 90}, {12, 200, 40}};
    for (const auto& c : colours) {
        const uint8_t found = NearestPaletteIndex(c[0], c[1], c[2]);
        for (int i = 0; i < 255; ++i)
            ASSERT_LE(SquaredDistance(palette[found], c), SquaredDistance(palette[i], c))
                << int(c[0]) << "," << int(c[1]) << "," << int(c[2]) << " gave " << int(found) << ", " << i
                << " is closer";
    }
}

// An RGBA image of one row.
PngImage RgbaRow(const std::vector<std::array<uint8_t, 4>>& pixels) {
    PngImage image;
    image.width = int32_t(pixels.size());
    image.height = 1;
    for (const auto& p : pixels) image.rgba.insert(image.rgba.end(), p.begin(), p.end());
    return image;
}

// A palette image of one row, with the given palette and the RGBA that a
// reader would give for it (alpha 0 at see-through entries).
PngImage PaletteRow(const std::vector<uint8_t>& indices, const Palette8Table& palette, int seeThrough) {
    PngImage image;
    image.width = int32_t(indices.size());
    image.height = 1;
    image.indexed = true;
    image.indices = indices;
    image.palette.assign(&palette[0][0], &palette[0][0] + 768);
    for (uint8_t i : indices) {
        image.rgba.insert(image.rgba.end(), palette[i], palette[i] + 3);
        image.rgba.push_back(i == seeThrough ? 0 : 255);
    }
    return image;
}

TEST(PngToIndices, AlphaBelowHalfIsSeeThrough) {
    const Palette8Table& palette = BuiltInPalette8();
    const uint8_t* yellow = palette[104];
    const PngImage image = RgbaRow({{yellow[0], yellow[1], yellow[2], 0},
                                    {yellow[0], yellow[1], yellow[2], 127},
                                    {yellow[0], yellow[1], yellow[2], 128},
                                    {yellow[0], yellow[1], yellow[2], 255},
                                    {255, 255, 255, 255}});
    EXPECT_EQ(PngToIndices(image), (std::vector<uint8_t>{255, 255, 104, 104, 15}));
}

TEST(PngToIndices, BuiltInPaletteFilesKeepTheirIndices) {
    // 31 and 0 are both black, 16 and 15 both white: a round trip keeps them apart.
    const std::vector<uint8_t> indices = {31, 0, 16, 15, 146, 255, 7};
    EXPECT_EQ(PngToIndices(PaletteRow(indices, BuiltInPalette8(), TRANSPARENT_INDEX)), indices);
}

TEST(PngToIndices, ForeignPalettesAreMatchedByColour) {
    Palette8Table reversed;
    const Palette8Table& builtIn = BuiltInPalette8();
    for (int i = 0; i < 256; ++i) std::memcpy(reversed[i], builtIn[255 - i], 3);
    // Entry 240 of the reversed palette is built-in 15 (white), 0 is built-in 255's grey.
    const std::vector<uint8_t> result = PngToIndices(PaletteRow({240, 255 - 104, 0}, reversed, -1));
    EXPECT_EQ(result[0], 15);
    EXPECT_EQ(result[1], 104);
    EXPECT_NE(result[2], TRANSPARENT_INDEX);
}

TEST(PngToIndices, ABuiltInPaletteFileStillHonoursAlpha) {
    // A see-through entry other than 255 is still see-through.
    EXPECT_EQ(PngToIndices(PaletteRow({3, 9, 3}, BuiltInPalette8(), 3)), (std::vector<uint8_t>{255, 9, 255}));
}

TEST(AniWriter, FramesReadBackThroughTheGameReader) {
    const std::vector<AniFrame> frames = {
        {3, 2, {1, 2, 3, 4, 5, 255}},
        {0, 0, {}},
        {1, 4, {146, 0, 200, 7}},
    };
    const std::vector<uint8_t> bytes = EncodeAniFile(frames);
    ASSERT_EQ(bytes.size(), size_t(28 + 4 + (8 + 6) + 8 + (8 + 4)));
    EXPECT_EQ(std::memcmp(bytes.data(), "Vornhaskel ANI FILE VER 2.0", 28), 0);  // with its zero byte
    EXPECT_EQ(bytes[28], 3);
    EXPECT_EQ(bytes[29] | bytes[30] | bytes[31], 0);

    FILE* file = AsFile(bytes);
    std::vector<AniFrame> read;
    ASSERT_EQ(ReadAniFile(file, 100, read), AniStatus::Ok);
    std::fclose(file);
    ASSERT_EQ(read.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(read[i].width, frames[i].width);
        EXPECT_EQ(read[i].height, frames[i].height);
        EXPECT_EQ(read[i].pixels, frames[i].pixels);
    }
}

// A picture with what a run-length coder gets wrong: runs longer than 63,
// runs that reach the end of a line, lone values of 192 and up, and a row
// whose last pixel differs from the run before it.
std::vector<uint8_t> TrickyPicture() {
    std::vector<uint8_t> picture(PCX_PICTURE_WIDTH * PCX_PICTURE_HEIGHT);
    for (int y = 0; y < PCX_PICTURE_HEIGHT; ++y)
        for (int x = 0; x < PCX_PICTURE_WIDTH; ++x) {
            uint8_t& p = picture[y * PCX_PICTURE_WIDTH + x];
            switch (y % 4) {
                case 0: p = 200; break;                                    // one run for the whole line
                case 1: p = uint8_t(x * 7 + y); break;                     // every value, few repeats
                case 2: p = x < 600 ? 191 : 192; break;                    // 191 literal, 192 run at the end
                default: p = x == PCX_PICTURE_WIDTH - 1 ? 255 : uint8_t(x / 70); break;
            }
        }
    return picture;
}

TEST(PcxWriter, DecodesToThePictureItWasGiven) {
    const std::vector<uint8_t> picture = TrickyPicture();
    FILE* file = AsFile(EncodePcxFile(picture.data()));
    std::vector<uint8_t> decoded(picture.size(), 0x55);
    DecodePcxPicture(file, decoded.data());
    // The decoder reads exactly the picture data: the palette marker is next.
    EXPECT_EQ(std::fgetc(file), 0x0C);
    std::fclose(file);
    EXPECT_EQ(decoded, picture);
}

TEST(PcxWriter, EveryLineEndsWithADecodingBreak) {
    const std::vector<uint8_t> picture = TrickyPicture();
    const std::vector<uint8_t> bytes = EncodePcxFile(picture.data());
    size_t at = PCX_HEADER_SIZE;
    for (int y = 0; y < PCX_PICTURE_HEIGHT; ++y) {
        int x = 0;
        while (x < PCX_PICTURE_WIDTH) {
            ASSERT_LT(at, bytes.size());
            const uint8_t code = bytes[at++];
            if ((code & 0xC0) == 0xC0) {
                ASSERT_GT(code & 0x3F, 0) << "empty run in line " << y;
                x += code & 0x3F;
                ++at;
            } else {
                ++x;
            }
        }
        ASSERT_EQ(x, PCX_PICTURE_WIDTH) << "a run crosses the end of line " << y;
    }
    ASSERT_EQ(bytes.size(), at + 769);
    EXPECT_EQ(bytes[at], 0x0C);
    EXPECT_EQ(std::memcmp(&bytes[at + 1], BuiltInPalette8(), 768), 0);
}

TEST(PcxWriter, HeaderDescribesA640x480EightBitPicture) {
    const std::vector<uint8_t> picture(PCX_PICTURE_WIDTH * PCX_PICTURE_HEIGHT, 0);
    const std::vector<uint8_t> bytes = EncodePcxFile(picture.data());
    const auto word = [&bytes](int at) { return bytes[at] | bytes[at + 1] << 8; };
    const struct {
        const char* field;
        int value, expected;
    } fields[] = {
        {"manufacturer", bytes[0], 10}, {"version", bytes[1], 5},   {"encoding", bytes[2], 1},
        {"bits per pixel", bytes[3], 8}, {"x min", word(4), 0},     {"y min", word(6), 0},
        {"x max", word(8), 639},         {"y max", word(10), 479},  {"planes", bytes[65], 1},
        {"bytes per line", word(66), 640}, {"palette info", word(68), 1},
    };
    for (const auto& f : fields) EXPECT_EQ(f.value, f.expected) << f.field;
    EXPECT_EQ(PcxHeaderProblem(bytes.data()), nullptr);
}

TEST(PcxHeaderProblem, NamesWhatTheGameCannotShow) {
    const struct {
        const char* name;
        int at;
        uint8_t value;
    } cases[] = {
        {"not ZSoft", 0, 9},      {"not run-length coded", 2, 0}, {"4 bits per pixel", 3, 4},
        {"three planes", 65, 3},  {"narrower", 8, 0x3E},          {"shorter", 10, 0xC7},
        {"starts at x 1", 4, 1},  {"wider lines", 66, 0x82},
    };
    for (const auto& c : cases) {
        fixtures::Bytes header = fixtures::PcxHeader();
        ASSERT_EQ(PcxHeaderProblem(header.data()), nullptr);
        header[c.at] = c.value;
        EXPECT_NE(PcxHeaderProblem(header.data()), nullptr) << c.name;
    }
}

}  // namespace
