// The desktop icon: cutting a square of palette pixels into RGBA, scaling it
// (whole factors repeat pixels, see-through pixels do not bleed into colours,
// any factor keeps a solid picture solid), and the files ppiyak-icon writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "render/palette.h"
#include "tests/support/file_fixtures.h"
#include "tools/art_formats.h"
#include "tools/icon/icon.h"
#include "tools/png_io.h"

namespace {

using Rgba = std::vector<uint8_t>;

Rgba Pixel(const Rgba& picture, int side, int x, int y) {
    const auto at = picture.begin() + (size_t(y) * side + x) * 4;
    return Rgba(at, at + 4);
}

TEST(CutSquareRgba, TakesTheBuiltInColoursAndLeavesTheRestSeeThrough) {
    // A 3x2 picture; the 2x2 square at (1, 1) reaches past its bottom edge.
    const std::vector<uint8_t> indices = {1, 2, 3, 4, TRANSPARENT_INDEX, 15};
    const Rgba cut = CutSquareRgba(indices, 3, 1, 1, 2);
    ASSERT_EQ(cut.size(), 2u * 2 * 4);
    EXPECT_EQ(Pixel(cut, 2, 0, 0)[3], 0) << "TRANSPARENT_INDEX";
    const uint8_t* white = BuiltInPalette8()[15];
    EXPECT_EQ(Pixel(cut, 2, 1, 0), (Rgba{white[0], white[1], white[2], 255}));
    EXPECT_EQ(Pixel(cut, 2, 0, 1)[3], 0) << "below the picture";
    EXPECT_EQ(Pixel(cut, 2, 1, 1)[3], 0) << "below the picture";
}

TEST(ScaleSquareRgba, AWholeFactorRepeatsEveryPixel) {
    const Rgba picture = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 128};
    const Rgba big = ScaleSquareRgba(picture, 2, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Pixel(big, 6, x, y), Pixel(picture, 2, x / 3, y / 3)) << x << "," << y;
}

TEST(ScaleSquareRgba, SeeThroughPixelsLowerTheAlphaButNotTheColour) {
    // One opaque orange pixel among three see-through black ones.
    const Rgba picture = {250, 120, 10, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ScaleSquareRgba(picture, 2, 1), (Rgba{250, 120, 10, 64}));
}

TEST(ScaleSquareRgba, AnyFactorKeepsASolidPictureSolid) {
    for (const auto& sizes : std::vector<std::pair<int, int>>{{96, 48}, {96, 128}, {96, 256}, {7, 3}, {3, 7}}) {
        const Rgba solid = [&] {
            Rgba p;
            for (int i = 0; i < sizes.first * sizes.first; ++i) p.insert(p.end(), {30, 200, 90, 255});
            return p;
        }();
        const Rgba scaled = ScaleSquareRgba(solid, sizes.first, sizes.second);
        ASSERT_EQ(scaled.size(), size_t(sizes.second) * sizes.second * 4);
        for (int i = 0; i < sizes.second * sizes.second; ++i)
            ASSERT_EQ(Pixel(scaled, sizes.second, i % sizes.second, i / sizes.second), (Rgba{30, 200, 90, 255}))
                << sizes.first << " to " << sizes.second << ", pixel " << i;
    }
}

// The files the install takes: one PNG per size in the hicolor layout, the
// chick in the middle on a see-through ground.
TEST(IconTool, WritesTheChickAtEachSize) {
    fixtures::TempDir dir;
    const std::string command = std::string("'") + PPIYAK_ICON_TOOL + "' '" + dir.Path("") + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    for (int size : {48, 128, 256}) {
        const std::string side = std::to_string(size);
        const std::string path = dir.Path(side + "x" + side + "/apps/ppiyakkwang.png");
        PngImage image;
        std::string error;
        ASSERT_TRUE(ReadPng(path.c_str(), image, error)) << path << ": " << error;
        EXPECT_EQ(image.width, size);
        EXPECT_EQ(image.height, size);
        EXPECT_EQ(Pixel(image.rgba, size, 0, size - 1)[3], 0) << path << ": the bottom-left corner";
        const Rgba middle = Pixel(image.rgba, size, size / 2, size / 2);
        EXPECT_EQ(middle[3], 255) << path;
        EXPECT_GT(middle[0], 200) << path << ": the chick is yellow";
        EXPECT_GT(middle[1], 180) << path;
        EXPECT_LT(middle[2], 160) << path;
    }
}

}  // namespace
