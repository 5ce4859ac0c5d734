#include "assets/pcx.h"

#include <cstring>
#include <string>

#include "tests/support/file_fixtures.h"
#include "tests/support/win32_fixture.h"

namespace {

using fixtures::Bytes;

constexpr int W = 640;
constexpr int H = 480;
constexpr uint8_t BEFORE = 0x42;  // what the picture holds before a load

class PcxTest : public Win32Test {
protected:
    void SetUp() override {
        Win32Test::SetUp();
        std::memset(BackgroundImage, BEFORE, sizeof BackgroundImage);
    }
    void TearDown() override {
        std::memset(BackgroundImage, 0, sizeof BackgroundImage);
        Win32Test::TearDown();
    }

    // The 128-byte header and then the given picture data.
    void LoadData(const Bytes& data) {
        Bytes bytes = fixtures::PcxHeader();
        fixtures::AppendBytes(bytes, data);
        LoadPcxBackground(dir.Write("back.pcx", bytes).c_str());
    }

    static uint8_t At(int x, int y) { return BackgroundImage[y * W + x]; }

    fixtures::TempDir dir;
};

// Exactly `count` literal pixels of value v (v < 192), as runs of 63 and singles.
void AppendPixels(Bytes& out, int count, uint8_t v) {
    for (; count >= 63; count -= 63) {
        out.push_back(0xFF);
        out.push_back(v);
    }
    for (; count > 0; --count) {
        out.push_back(v);
    }
}

Bytes Picture() {
    Bytes picture(W * H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Long runs, single pixels, values of 192 and more, 255 included.
            picture[y * W + x] = static_cast<uint8_t>(x < 100 ? y : (x * 3 + y * 5) / (1 + x % 4));
        }
    }
    return picture;
}

TEST_F(PcxTest, WellFormedFileDecodesToItsPixelsWhateverThePalette) {
    const Bytes picture = Picture();
    for (uint8_t shade : {0x00, 0x7F, 0xFF}) {
        std::memset(BackgroundImage, BEFORE, sizeof BackgroundImage);
        LoadPcxBackground(dir.Write("back.pcx", fixtures::PcxFile(picture, Bytes(768, shade))).c_str());
        ASSERT_EQ(std::memcmp(BackgroundImage, picture.data(), picture.size()), 0) << int(shade);
    }
}

// The decoder stops after the 480th row: the palette marker is the next byte.
TEST_F(PcxTest, ReadingStopsAtTheEndOfThePicture) {
    const Bytes file = fixtures::PcxFile(Picture(), Bytes(768, 3));
    FILE* in = std::fopen(dir.Write("back.pcx", file).c_str(), "rb");
    ASSERT_NE(in, nullptr);
    Bytes picture(W * H);
    DecodePcxPicture(in, picture.data());
    EXPECT_EQ(std::ftell(in), static_cast<long>(file.size() - 769));
    std::fclose(in);
}

TEST_F(PcxTest, RunLengthCodes) {
    const struct {
        const char* name;
        Bytes data;
        Bytes firstPixels;  // the rest of the picture reads past the end: 255
    } cases[] = {
        {"0xC1 0xFF is one pixel of 255", {0xC1, 0xFF, 0x05}, {255, 5}},
        {"0xBF is a literal", {0xBF, 0x00}, {191, 0}},
        {"0xC0 is an empty run that eats its value", {0xC0, 0x07, 0x08}, {8}},
        {"a run repeats its value", {0xC4, 0x10, 0x01}, {16, 16, 16, 16, 1}},
        {"a run of 192", {0xC2, 0xC0}, {192, 192}},
        {"a run without its value byte", {0x01, 0xC3}, {1, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        std::memset(BackgroundImage, BEFORE, sizeof BackgroundImage);
        LoadData(c.data);
        for (size_t i = 0; i < c.firstPixels.size(); ++i) {
            EXPECT_EQ(BackgroundImage[i], c.firstPixels[i]) << c.name << ", pixel " << i;
        }
        for (size_t i = c.firstPixels.size(); i < sizeof BackgroundImage; ++i) {
            ASSERT_EQ(BackgroundImage[i], 255) << c.name << ", pixel " << i;
        }
    }
}

// A run of 63 from column 600 is cut at 639; the next row starts with the
// byte after the run's value.
TEST_F(PcxTest, RunPastTheRowEndIsCut) {
    Bytes data;
    AppendPixels(data, 600, 1);
    data.insert(data.end(), {0xFF, 7, 9});
    AppendPixels(data, 639, 2);
    LoadData(data);
    for (int x = 0; x < 600; ++x) {
        ASSERT_EQ(At(x, 0), 1) << x;
    }
    for (int x = 600; x < 640; ++x) {
        ASSERT_EQ(At(x, 0), 7) << x;
    }
    EXPECT_EQ(At(0, 1), 9);
    for (int x = 1; x < 640; ++x) {
        ASSERT_EQ(At(x, 1), 2) << x;
    }
    EXPECT_EQ(At(0, 2), 255);
}

// On the last row the cut run writes nothing past the picture: decoded into a
// larger buffer, the bytes after 640 x 480 stay as they were.
TEST_F(PcxTest, RunPastTheLastRowStaysInsideThePicture) {
    Bytes data = fixtures::PcxHeader();
    for (int r = 0; r < H - 1; ++r) {
        AppendPixels(data, 640, 3);
    }
    AppendPixels(data, 600, 4);
    data.insert(data.end(), {0xFF, 5, 0xFF, 6});
    FILE* in = std::fopen(dir.Write("back.pcx", data).c_str(), "rb");
    ASSERT_NE(in, nullptr);
    Bytes buffer(W * H + 64, 0xEE);
    DecodePcxPicture(in, buffer.data());
    EXPECT_EQ(std::ftell(in), static_cast<long>(data.size() - 2));
    std::fclose(in);

    EXPECT_EQ(buffer[(H - 1) * W + 599], 4);
    for (int x = 600; x < 640; ++x) {
        ASSERT_EQ(buffer[(H - 1) * W + x], 5) << x;
    }
    for (size_t i = W * H; i < buffer.size(); ++i) {
        ASSERT_EQ(buffer[i], 0xEE) << i;
    }
}

TEST_F(PcxTest, HeaderOnlyOrShorterGivesAllTransparentIndex) {
    const Bytes header = fixtures::PcxHeader();
    for (size_t size : {0, 1, 127, 128}) {
        std::memset(BackgroundImage, BEFORE, sizeof BackgroundImage);
        LoadPcxBackground(dir.Write("back.pcx", Bytes(header.begin(), header.begin() + size)).c_str());
        for (uint8_t pixel : BackgroundImage) {
            ASSERT_EQ(pixel, 255) << size << " bytes";
        }
    }
}

// A directory counts as missing; neither is reported (sprite_bank_test.cpp).
TEST_F(PcxTest, MissingOrUnreadableFileLeavesThePicture) {
    LoadPcxBackground(dir.Path("back.pcx").c_str());
    std::filesystem::create_directory(dir.Path("folder.pcx"));
    LoadPcxBackground(dir.Path("folder.pcx").c_str());
    for (uint8_t pixel : BackgroundImage) {
        ASSERT_EQ(pixel, BEFORE);
    }
}

TEST_F(PcxTest, FileExistsAndFileSize) {
    const std::string none = dir.Path("none");
    const std::string empty = dir.Write("empty", {});
    const std::string some = dir.Write("some", Bytes(1000, 1));
    EXPECT_EQ(FileExists(none.c_str()), 0);
    EXPECT_EQ(FileSize(none.c_str()), 0);
    EXPECT_EQ(FileExists(empty.c_str()), 1);
    EXPECT_EQ(FileSize(empty.c_str()), 0);
    EXPECT_EQ(FileExists(some.c_str()), 1);
    EXPECT_EQ(FileSize(some.c_str()), 1000);
}

}  // namespace
