// ReadPng over the PNG layouts artists' programs write, and the two writers.
#include "tools/png_io.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/support/file_fixtures.h"

namespace {

// Writes small PNG files, reads them back with ReadPng and compares size, indices, palette and
// RGBA bytes with what went in. Files come from the project's own writers, from libpng's low-level
// interface where bit depth and interlacing matter, and from its simplified interface for grey and
// 16-bit data. The tests share this palette, which is filled before the first of them runs and
// must not change afterwards. The last test damages a good file in several ways and expects a
// reason and an emptied image.
uint8_t TestPalette[256][3];

// The constructor of the one global object fills the palette during start-up, before main. Red
// equals the index, so no two entries are alike and a wrong index shows up as a wrong colour:
// entry 100 is 100, 155 and 700 mod 256 = 188.
struct PaletteFill {
    PaletteFill() {
        for (int i = 0; i < 256; ++i) {
            TestPalette[i][0] = uint8_t(i);
            TestPalette[i][1] = uint8_t(255 - i);
            TestPalette[i][2] = uint8_t(i * 7);
        }
    }
} paletteFill;

// A palette PNG written with the low-level API, so tests can pick the bit depth
// and interlacing that the simplified writer never produces.
void WriteLowLevelPalettePng(const std::string& path, int width, int height, int bitDepth, bool interlaced,
                             const std::vector<uint8_t>& indices) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, bitDepth, PNG_COLOR_TYPE_PALETTE,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color entries[256];
    // A PNG palette may not hold more entries than the bit depth can address, so 1 bit gives 2
    // entries and 8 bits give 256. The rest of the array stays unset and is not passed on.
    const int count = 1 << bitDepth;
    for (int i = 0; i < count; ++i) entries[i] = {TestPalette[i][0], TestPalette[i][1], TestPalette[i][2]};
    png_set_PLTE(png, info, entries, count);
    // Entries beyond the end of this list count as opaque in PNG. Two values also fit the smallest
    // palette, that of a 1-bit file.
    png_byte alpha[2] = {255, 0};  // entry 1 see-through
    png_set_tRNS(png, info, alpha, 2, nullptr);
    png_write_info(png, info);
    // Lets libpng take one byte per pixel and pack it into 1, 2 or 4 bits; without it the rows
    // would be read as packed already.
    png_set_packing(png);
    std::vector<png_bytep> rows(height);
    // libpng takes pointers to non-const rows, so it gets a copy of the caller's data.
    std::vector<uint8_t> copy = indices;
    for (int y = 0; y < height; ++y) rows[y] = &copy[size_t(y) * width];
    // Takes all rows at once, because an interlaced file goes over the picture in several passes;
    // this call makes them itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// A PNG from the simplified writer in one of its pixel formats.
void WriteSimplePng(const std::string& path, int width, int height, uint32_t format, const void* pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.format = format;
    // The first 0 keeps 16-bit data at 16 bits, and the second tells libpng that the rows follow
    // each other without padding.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr)) << image.message;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(PngIo, IndexedWriteReadsBackIndexForIndex) {
    fixtures::TempDir dir;
    const std::string path = dir.Path("indexed.png");
    const int width = 5, height = 3;
    std::vector<uint8_t> indices(width * height);
    // Gives 15 different values, from 3 to 241, before two are replaced by 255, the see-through
    // index, and by 0.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i * 17 + 3);
    indices[4] = 255;
    indices[7] = 0;
    ASSERT_TRUE(WritePngIndexed(path.c_str(), width, height, indices.data(), TestPalette, 255));

    PngImage image;
    std::string error;
    ASSERT_TRUE(ReadPng(path.c_str(), image, error)) << error;
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    ASSERT_TRUE(image.indexed);
    EXPECT_EQ(image.indices, indices);
    ASSERT_EQ(image.palette.size(), 768u);
    EXPECT_EQ(std::memcmp(image.palette.data(), TestPalette, 768), 0);
    for (size_t p = 0; p < indices.size(); ++p) {
        // The see-through pixel must keep its palette colour as well; only its alpha differs.
        EXPECT_EQ(std::memcmp(&image.rgba[p * 4], TestPalette[indices[p]], 3), 0) << "pixel " << p;
        EXPECT_EQ(image.rgba[p * 4 + 3], indices[p] == 255 ? 0 : 255) << "pixel " << p;
    }
}

TEST(PngIo, XrgbWriteIgnoresTheTopByte) {
    fixtures::TempDir dir;
    const std::string path = dir.Path("xrgb.png");
    const uint32_t pixels[4] = {0xFFFF0000, 0x0000FF00, 0xAB0000FF, 0x00123456};
    ASSERT_TRUE(WritePng(path.c_str(), 2, 2, pixels));

    PngImage image;
    std::string error;
    ASSERT_TRUE(ReadPng(path.c_str(), image, error)) << error;
    EXPECT_FALSE(image.indexed);
    // The top bytes FF, 00 and AB leave no trace: every alpha is 255, and 0xAB0000FF is plain
    // blue.
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0x12, 0x34, 0x56, 255};
    EXPECT_EQ(image.rgba, expected);
}

TEST(PngIo, ReadsEveryPaletteDepthPlainAndInterlaced) {
    fixtures::TempDir dir;
    const int width = 13, height = 9;  // odd sizes leave partial bytes and partial interlace blocks
    for (int bitDepth : {1, 2, 4, 8}) {
        for (bool interlaced : {false, true}) {
            SCOPED_TRACE(testing::Message() << bitDepth << " bits, interlaced " << interlaced);
            std::vector<uint8_t> indices(width * height);
            // i / width is the row number, which shifts the pattern from row to row, and the
            // remainder keeps each index inside the palette. Pixel 14 gives 70 + 1 = 71, which is
            // 7 at 4 bits and 1 at 1 bit.
            for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t((i * 5 + i / width) % (1 << bitDepth));
            const std::string path = dir.Path("depth.png");
            WriteLowLevelPalettePng(path, width, height, bitDepth, interlaced, indices);

            PngImage image;
            std::string error;
            ASSERT_TRUE(ReadPng(path.c_str(), image, error)) << error;
            ASSERT_TRUE(image.indexed);
            EXPECT_EQ(image.indices, indices);
            // Three bytes for each of 2^bitDepth entries: 6, 12, 48 and 768.
            EXPECT_EQ(image.palette.size(), size_t(3 << bitDepth));
            for (size_t p = 0; p < indices.size(); ++p) {
                // Red is the index itself in TestPalette, so this one channel is enough to tell
                // the entries apart.
                EXPECT_EQ(image.rgba[p * 4], TestPalette[indices[p]][0]);
                EXPECT_EQ(image.rgba[p * 4 + 3], indices[p] == 1 ? 0 : 255);
            }
        }
    }
}

TEST(PngIo, GreyAndSixteenBitFilesBecomeRgba) {
    fixtures::TempDir dir;
    const std::string path = dir.Path("grey.png");
    const uint8_t grey[2] = {0x40, 0xC0};
    WriteSimplePng(path, 2, 1, PNG_FORMAT_GRAY, grey);
    PngImage image;
    std::string error;
    ASSERT_TRUE(ReadPng(path.c_str(), image, error)) << error;
    EXPECT_EQ(image.rgba, (std::vector<uint8_t>{0x40, 0x40, 0x40, 255, 0xC0, 0xC0, 0xC0, 255}));

    const uint8_t greyAlpha[4] = {0x10, 0x00, 0xF0, 0x80};
    WriteSimplePng(path, 2, 1, PNG_FORMAT_GA, greyAlpha);
    // The same image object is read into again, so the grey result before it must be replaced and
    // not added to.
    ASSERT_TRUE(ReadPng(path.c_str(), image, error)) << error;
    EXPECT_EQ(image.rgba[3], 0);
    EXPECT_EQ(image.rgba[7], 0x80);

    // The simplified writer stores linear 16-bit data; only the ends of the range map exactly.
    const uint16_t wide[8] = {0, 65535, 0, 65535, 65535, 65535, 65535, 0};
    // Two pixels: opaque green, then white with alpha 0.
    WriteSimplePng(path, 2, 1, PNG_FORMAT_LINEAR_RGB_ALPHA, wide);
    ASSERT_TRUE(ReadPng(path.c_str(), image, error)) << error;
    ASSERT_EQ(image.rgba.size(), 8u);
    EXPECT_EQ(image.rgba[1], 255);
    EXPECT_EQ(image.rgba[3], 255);
    EXPECT_EQ(image.rgba[7], 0);
}

TEST(PngIo, BadFilesFailWithAReason) {
    fixtures::TempDir dir;
    // Noise, so that the picture data is most of the file.
    std::vector<uint32_t> pixels(64 * 64);
    uint32_t state = 1;
    // A fixed seed and unsigned arithmetic, which wraps at 32 bits, give the same noise on every
    // run.
    for (uint32_t& p : pixels) p = state = state * 1664525u + 1013904223u;
    const std::string good = dir.Path("good.png");
    ASSERT_TRUE(WritePng(good.c_str(), 64, 64, pixels.data()));
    const std::vector<uint8_t> bytes = ReadAll(good);
    // Makes sure that half of the file, over 2000 bytes, reaches well past the signature and
    // header, so the cut below falls in the picture data.
    ASSERT_GT(bytes.size(), 4000u);

    std::vector<uint8_t> badCrc = bytes;
    // After 8 bytes of signature, 4 of length and 4 of chunk type, the width fills bytes 16 to 19.
    // Byte 20 is thus the first of the height, and the stored checksum no longer fits.
    badCrc[20] ^= 0xFF;  // inside the header chunk
    // The cuts go deeper step by step: nothing at all, the 8 signature bytes, a header that ends
    // after its width, and half of the file.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g', '!'}},
        {"signature only", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8)},
        {"cut in the header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)},
        {"cut in the data", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2)},
        {"bad header checksum", badCrc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("bad.png", c.bytes);
        PngImage image;
        // A leftover value, so the check for 0 below proves that a failed read clears the image.
        image.width = 99;
        std::string error;
        EXPECT_FALSE(ReadPng(path.c_str(), image, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.rgba.empty());
    }

    PngImage image;
    std::string error;
    EXPECT_FALSE(ReadPng(dir.Path("missing.png").c_str(), image, error));
    EXPECT_FALSE(error.empty());
    // The writer reports a folder that does not exist by returning false.
    EXPECT_FALSE(WritePng(dir.Path("no/such/folder.png").c_str(), 64, 64, pixels.data()));
}

}  // namespace
