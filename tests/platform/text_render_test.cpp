// CreateFontA and TextOutA drawn for real: cell geometry, fixed pitch, colours
// and background modes, clipping, undecodable bytes, and the font cache.
#include <climits>
#include <string>
#include <vector>

#include "tests/platform/text_canvas.h"
#include "tests/support/headless_fixture.h"

namespace {

const uint32_t BACKDROP = 0x336699;
const COLORREF INK = RGB(10, 200, 30);
const uint32_t INK_PIXEL = 0x0AC81E;

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive; empty when left >= right
};

Box InkBox(const Canvas& canvas, uint32_t ink) {
    Box box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.At(x, y) != ink) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

class TextOutTest : public HeadlessTest {
protected:
    void TearDown() override {
        for (HFONT font : fonts_) DeleteObject(font);
        HeadlessTest::TearDown();
    }

    HFONT Font(int height, int width) {
        fonts_.push_back(GameFont(height, width));
        return fonts_.back();
    }

    // A transparent canvas with the given font and ink, ready to draw on.
    void Prepare(Canvas& canvas, HFONT font) {
        SelectObject(canvas.dc(), font);
        SetBkMode(canvas.dc(), TRANSPARENT);
        SetTextColor(canvas.dc(), INK);
    }

private:
    std::vector<HFONT> fonts_;
};

// A character takes one cell per byte, so a line drawn at once is its
// characters drawn one by one at multiples of the width.
struct PitchCase {
    int height, width;
    std::vector<std::string> characters;
};

TEST_F(TextOutTest, LineIsItsCharactersOnFixedCells) {
    const PitchCase cases[] = {
        {24, 12, {"S", "\xB0\xD4", "S", "g"}},      // S게Sg
        {24, 24, {"H", "H", "\xB0\xA1", "W"}},      // a wide font: HH가W
        {100, 50, {"S", "T", "A", "G", "E", " ", "1"}},
        {26, 13, {"\xB3\xAA", "i", "\xB0\xA1", "M"}},  // 나i가M
    };
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " x " << c.width);
        HFONT font = Font(c.height, c.width);
        Canvas line(640, 200, BACKDROP), pieces(640, 200, BACKDROP);
        Prepare(line, font);
        Prepare(pieces, font);
        std::string whole;
        int x = 7;
        for (const std::string& character : c.characters) {
            PutText(pieces.dc(), x, 11, character.c_str());
            x += c.width * static_cast<int>(character.size());
            whole += character;
        }
        PutText(line.dc(), 7, 11, whole.c_str());
        EXPECT_GT(line.Count(INK_PIXEL), 0);
        EXPECT_TRUE(SamePicture(line, pieces));
    }
}

TEST_F(TextOutTest, FreshDeviceContextDrawsBlackOnWhiteInTheSystemFont) {
    Canvas canvas(200, 60, BACKDROP);
    PutText(canvas.dc(), 0, 0, "A\xB0\xA1");  // A가
    EXPECT_GT(canvas.Count(0xFFFFFF), 0);
    EXPECT_GT(canvas.Count(0x000000), 0);
    Box ink = InkBox(canvas, 0x000000);
    Box cells = InkBox(canvas, 0xFFFFFF);
    EXPECT_GE(ink.left, cells.left);
    EXPECT_LE(ink.right, cells.right);
}

// Sizes that say the same thing in other words draw the same glyphs.
TEST_F(TextOutTest, EquivalentSizesDrawAlike) {
    const int sizes[][2] = {{24, 0}, {-24, 12}, {-24, 0}, {24, -12}};
    Canvas reference(300, 40, BACKDROP);
    Prepare(reference, Font(24, 12));
    PutText(reference.dc(), 3, 2, "Sg\xB0\xD4");  // Sg게
    ASSERT_GT(reference.Count(INK_PIXEL), 0);
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        Canvas canvas(300, 40, BACKDROP);
        Prepare(canvas, Font(size[0], size[1]));
        PutText(canvas.dc(), 3, 2, "Sg\xB0\xD4");
        EXPECT_TRUE(SamePicture(canvas, reference));
    }
}

// A width unlike the face's own aspect stretches the glyphs sideways only.
TEST_F(TextOutTest, WidthStretchesGlyphsSideways) {
    Canvas narrow(300, 60, BACKDROP), wide(300, 60, BACKDROP);
    Prepare(narrow, Font(48, 24));
    Prepare(wide, Font(48, 48));
    PutText(narrow.dc(), 10, 5, "H");
    PutText(wide.dc(), 10, 5, "H");
    Box n = InkBox(narrow, INK_PIXEL), w = InkBox(wide, INK_PIXEL);
    ASSERT_LT(n.left, n.right);
    EXPECT_EQ(w.top, n.top);
    EXPECT_EQ(w.bottom, n.bottom);
    EXPECT_NEAR(w.right - w.left, 2 * (n.right - n.left), 2);
}

// What lands inside a picture does not depend on how much of the text lies
// outside it: a small picture equals the matching part of a larger one.
TEST_F(TextOutTest, ClipsAtEveryEdge) {
    const int positions[][2] = {{-7, -5}, {-30, 200}, {300, -20}, {600, 470}, {590, 10}};
    const char* text = "Sg\xB0\xD4\xB3\xAA";  // Sg게나
    const int margin = 60;
    HFONT font = Font(24, 12);
    for (const auto& p : positions) {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
        Canvas small(640, 480, BACKDROP), large(640 + 2 * margin, 480 + 2 * margin, BACKDROP);
        Prepare(small, font);
        Prepare(large, font);
        PutText(small.dc(), p[0], p[1], text);
        PutText(large.dc(), p[0] + margin, p[1] + margin, text);
        int ink = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                ASSERT_EQ(small.At(x, y), large.At(x + margin, y + margin)) << x << ", " << y;
                ink += small.At(x, y) == INK_PIXEL;
            }
        }
        EXPECT_GT(ink, 0);
        EXPECT_LT(ink, large.Count(INK_PIXEL));
    }
}

TEST_F(TextOutTest, TextFarOutsideDrawsNothing) {
    const int positions[][2] = {
        {-2147483321, 240}, {INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}, {0, INT_MIN}, {INT_MAX, INT_MAX}};
    HFONT font = Font(112, 56);
    for (int mode : {TRANSPARENT, OPAQUE}) {
        for (const auto& p : positions) {
            SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1] << " mode " << mode);
            Canvas canvas(640, 480, BACKDROP);
            SelectObject(canvas.dc(), font);
            SetBkMode(canvas.dc(), mode);
            PutText(canvas.dc(), p[0], p[1], "STAGE CLEAR!!");
            EXPECT_EQ(canvas.Count(BACKDROP), 640 * 480);
        }
    }
}

// Bytes that are no CP949 character draw nothing but keep their cells; the
// byte count, not a terminating zero, ends the text.
struct BytesCase {
    std::string bytes;
    std::vector<std::pair<std::string, int>> drawn;  // characters and their cell
};

TEST_F(TextOutTest, UndecodableBytesKeepTheirCells) {
    const BytesCase cases[] = {
        {std::string("A\xB0", 2), {{"A", 0}}},                        // lead byte cut off by the count
        {"\x80Z", {{"Z", 1}}},                                         // no character in CP949
        {"\xC9\xA1Z", {{"Z", 2}}},                                     // a pair outside the code page
        {"\x81 Z", {{"Z", 2}}},                                        // a lead byte takes the next byte along
        {std::string("\xB0\xA1\xB3\xAA", 2), {{"\xB0\xA1", 0}}},      // 가나 cut to 가
        {"Q\xFF\xB0\xA1", {{"Q", 0}, {"\xB0\xA1", 2}}},                // Q, a bad byte, 가
    };
    HFONT font = Font(24, 12);
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        Canvas actual(300, 40, BACKDROP), expected(300, 40, BACKDROP);
        Prepare(actual, font);
        Prepare(expected, font);
        TextOutA(actual.dc(), 4, 4, c.bytes.data(), static_cast<int>(c.bytes.size()));
        for (const auto& piece : c.drawn) PutText(expected.dc(), 4 + 12 * piece.second, 4, piece.first.c_str());
        EXPECT_GT(expected.Count(INK_PIXEL), 0);
        EXPECT_TRUE(SamePicture(actual, expected));
    }
}

TEST_F(TextOutTest, RefusesWhatItCannotDraw) {
    Canvas canvas(100, 40, BACKDROP);
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "A", 1));
    EXPECT_FALSE(TextOutA(reinterpret_cast<HDC>(0x1234), 0, 0, "A", 1));
    EXPECT_FALSE(TextOutA(canvas.dc(), 0, 0, "A", -1));
    EXPECT_FALSE(TextOutA(canvas.dc(), 0, 0, nullptr, 3));
    EXPECT_TRUE(TextOutA(canvas.dc(), 0, 0, "A", 0));
    EXPECT_EQ(canvas.Count(BACKDROP), 100 * 40);
}

// Fonts made and deleted by the hundred, each at its own size, leave a font
// that lives through them drawing as before, and a size made again draws as
// it did the first time.
TEST_F(TextOutTest, FontCacheChurnKeepsLiveFontsIntact) {
    const int objectsBefore = platform::LiveGdiObjects();
    HFONT kept = Font(24, 12);
    Canvas before(300, 40, BACKDROP), early(300, 40, BACKDROP);
    Prepare(before, kept);
    PutText(before.dc(), 2, 2, "S\xB0\xD4");
    HFONT first = GameFont(30, 15);
    Prepare(early, first);
    PutText(early.dc(), 2, 2, "S\xB0\xD4");
    SelectObject(early.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(first);

    Canvas scratch(64, 64, BACKDROP);
    for (int size = 1; size <= 300; ++size) {
        HFONT font = GameFont(size, (size + 1) / 2);
        SelectObject(scratch.dc(), font);
        PutText(scratch.dc(), 0, 0, "\xB0\xA1");
        SelectObject(scratch.dc(), GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }

    Canvas after(300, 40, BACKDROP), again(300, 40, BACKDROP);
    Prepare(after, kept);
    PutText(after.dc(), 2, 2, "S\xB0\xD4");
    EXPECT_TRUE(SamePicture(after, before));
    HFONT remade = Font(30, 15);
    Prepare(again, remade);
    PutText(again.dc(), 2, 2, "S\xB0\xD4");
    EXPECT_TRUE(SamePicture(again, early));
    // The canvases' bitmaps and the two fonts the fixture holds.
    EXPECT_EQ(platform::LiveGdiObjects(), objectsBefore + 2 + 5);
}

// Every Hangul syllable of CP949's main block (2350, more than a face keeps)
// drawn in one font, each followed by a text drawn before them: the text
// draws the same all along, also right after the face has dropped its glyphs.
TEST_F(TextOutTest, FaceThatDropsItsGlyphsDrawsThemAgainAlike) {
    HFONT font = Font(16, 8);
    const char text[] = "S\xB0\xD4\xC0\xD3";  // S게임
    Canvas before(100, 20, BACKDROP), after(100, 20, BACKDROP), scratch(16, 16, BACKDROP);
    Prepare(before, font);
    PutText(before.dc(), 1, 1, text);
    ASSERT_GT(before.Count(INK_PIXEL), 0);
    Prepare(scratch, font);
    Prepare(after, font);
    for (int lead = 0xB0; lead <= 0xC8; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char syllable[] = {static_cast<char>(lead), static_cast<char>(trail), '\0'};
            PutText(scratch.dc(), 0, 0, syllable);
            after.Fill(BACKDROP);
            PutText(after.dc(), 1, 1, text);
            ASSERT_TRUE(SamePicture(after, before)) << "after " << std::hex << lead << trail;
        }
    }
}

}  // namespace
