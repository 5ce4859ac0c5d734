/*
 * Checks the built-in palette of 6-bit components and the 16-bit palette derived from it. The
 * expected colours are kept as rows of hex text, and ExpectedEntry parses one cell on demand for
 * both comparisons. The fixture spoils the 16-bit palette before building it, so the tests see
 * only what BuildPalette16 wrote. A short list of literal values backs up the full comparison
 * without going through the parser.
 */
#include "render/palette.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The built-in palette as the art was drawn in it: eight entries per row, each
// six hex digits of red, green and blue 6-bit components.
const char* const EXPECTED_ROWS[32] = {
    "000000 00002A 002A00 002A2A 2A0000 2A002A 2A1500 2A2A2A",  // 0-7
    "151515 15153F 153F15 153F3F 3F1515 3F153F 3F3F15 3F3F3F",  // 8-15
    "3F3F3F 3A3A3A 363636 323232 2E2E2E 292929 252525 212121",  // 16-23
    "1D1D1D 181818 141414 101010 0C0C0C 070707 030303 000000",  // 24-31
    "383F3F 333E3E 2F3C3E 2B3A3D 27383C 23363C 1F333B 1B303B",  // 32-39
    "172C3A 14293A 102539 0D2039 091C38 051738 021237 000D37",  // 40-47
    "313C19 2C3916 283513 233210 1F2F0E 1B2C0C 17290A 132608",  // 48-55
    "0F2306 0C2004 091D03 061A02 041701 021400 001100 000E00",  // 56-63
    "32333F 2D2E3C 282939 242536 202034 1C1C31 18182E 15152C",  // 64-71
    "39373D 35333A 2E2C34 28272F 25232D 211E29 1A1824 151322",  // 72-79
    "3F3B39 3F3834 3E342C 3F3129 3F2F27 3F2C20 3F291C 3F2718",  // 80-87
    "3F2E17 3D280F 3A210C 371B0B 341708 311405 2E1102 2A0E00",  // 88-95
    "3C3C36 3B3B30 3B382A 3A3424 372F20 372C19 352812 332506",  // 96-103
    "3F3F28 3F3F23 3E3E1F 3C3C1B 3A3A17 373611 34330B 312F05",  // 104-111
    "2F3F35 2A3E32 253D2E 213B2B 1C3726 183422 122F1C 0B2815",  // 112-119
    "3B3F3A 353B33 2F372D 293327 242F22 202B1D 1B2718 172414",  // 120-127
    "3F3F3A 3B3B35 373731 33332D 2F2F29 2B2B25 272721 23231E",  // 128-135
    "3F3A33 38322A 312A21 2B241A 241D13 1E170D 171108 110C05",  // 136-143
    "3F3C3B 3F3B39 3E3936 3E3632 3C322F 3A2E2A 382A26 352421",  // 144-151
    "3F393D 3F373B 3E3539 3C3237 392F34 332930 2F232A 2A1E24",  // 152-159
    "3F3332 3D2D2C 3C2827 3C2323 3B1D1D 391616 36100F 320D0B",  // 160-167
    "3F2830 3C242D 381E28 361924 320F1F 2F0A1A 2B0716 240311",  // 168-175
    "3B0000 360000 310000 2C0000 280000 230000 1E0000 1A0000",  // 176-183
    "3C3D3F 393B3E 36393D 30353B 2A3139 242D37 1D2834 152230",  // 184-191
    "362112 2E1D0D 281708 251303 1E0F00 1B0A00 150400 100100",  // 192-199
    "362D3F 33293C 302439 2C1E35 281731 230F2C 1E0727 180021",  // 200-207
    "3B3F3F 323D3F 293A3F 21363F 182F3F 10273F 071D3F 00123F",  // 208-215
    "392E1F 362B17 342706 312210 2F1C0A 212016 1B1B13 18160F",  // 216-223
    "2E1608 392112 3E2B1D 000000 180A0A 251414 322929 080E1A",  // 224-231
    "0F1627 161D2C 1F2532 2A2E37 36383D 000000 210F00 080808",  // 232-239
    "000000 000000 010101 010101 010101 020202 030303 030303",  // 240-247
    "040404 040404 050505 060606 060606 070707 080808 3C3C3C",  // 248-255
};

struct Rgb {
    int red, green, blue;
};

Rgb ExpectedEntry(int index) {
    // A cell takes seven characters, six digits and a space. Index 9 is in row 1 at offset 7,
    // where "15153F" gives red 21, green 21 and blue 63.
    const char* cell = EXPECTED_ROWS[index / 8] + (index % 8) * 7;
    // The %x conversion writes through a pointer to unsigned int, so the values are read as
    // unsigned and converted to int on return.
    unsigned r = 0, g = 0, b = 0;
    // The width of 2 splits the six digits into three components; a bare %x would take all of them
    // as one number.
    std::sscanf(cell, "%2x%2x%2x", &r, &g, &b);
    return {static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)};
}

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (uint16_t& entry : Palette16) {
            // An entry the build skipped would keep bit 15 set and fail the check that it is
            // clear.
            entry = 0xFFFF;
        }
        BuildPalette16();
    }
};

// Needs no fixture, since it compares the 6-bit table itself and not the 16-bit palette built from
// it.
TEST(BasePaletteTest, EveryEntryIsTheTablesColour) {
    for (int i = 0; i < 256; ++i) {
        const Rgb want = ExpectedEntry(i);
        EXPECT_EQ(BasePalette[i][0], want.red) << "entry " << i;
        EXPECT_EQ(BasePalette[i][1], want.green) << "entry " << i;
        EXPECT_EQ(BasePalette[i][2], want.blue) << "entry " << i;
    }
}

TEST_F(PaletteTest, EntriesWithKnownValues) {
    // Entry 7 is 2A2A2A: each component is 42, halved to 21, and 21 in all three fields makes
    // 0x56B5. Entries 242 to 244 are 010101 and round down to black, while 245 is 020202 and
    // becomes 0x0421, the darkest grey above black.
    const struct {
        int index;
        uint16_t value;
    } cases[] = {
        {0, 0x0000},   {1, 0x0015},   {7, 0x56B5},   {9, 0x295F},   {15, 0x7FFF},  {146, 0x7F9B},
        {240, 0x0000}, {241, 0x0000}, {242, 0x0000}, {243, 0x0000}, {244, 0x0000}, {245, 0x0421},
        {255, 0x7BDE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Palette16[c.index], c.value) << "entry " << c.index;
    }
}

// Each 5-bit field is its 6-bit component halved, rounding down; bit 15 stays clear.
TEST_F(PaletteTest, EveryEntryHalvesEachComponent) {
    for (int i = 0; i < 256; ++i) {
        const Rgb want = ExpectedEntry(i);
        const uint16_t p = Palette16[i];
        // Red sits in bits 10 to 14, green in bits 5 to 9 and blue in bits 0 to 4. Entry 146,
        // 3E3936, has components 62, 57 and 54, so its fields are 31, 28 and 27 and the whole is
        // 0x7F9B.
        EXPECT_EQ((p >> 10) & 31, want.red / 2) << "entry " << i;
        EXPECT_EQ((p >> 5) & 31, want.green / 2) << "entry " << i;
        EXPECT_EQ(p & 31, want.blue / 2) << "entry " << i;
        EXPECT_EQ(p & 0x8000, 0) << "entry " << i;
    }
}

}  // namespace
