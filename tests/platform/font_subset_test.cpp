// The page's embedded font subset (tools/web_font) against the whole
// NanumGothicCoding: every string of the game's sources, and the HUD lines
// formatted with numbers, drawn by the layer at every size the game draws text
// in, give the same pixels with both files. This binary links its own face
// lookup: the face "subset" is the subset's file, every other name the whole font.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/stage.h"
#include "platform/gdi/font_lookup.h"
#include "tests/platform/text_canvas.h"
#include "tests/support/cp949.h"
#include "tests/support/headless_fixture.h"

namespace platform {

FontLocation LocateFace(const char* faceName) {
    return FontLocation{std::string(faceName) == "subset" ? PPIYAK_WEB_FONT_FILE : PPIYAK_WHOLE_FONT, 0};
}

}  // namespace platform

namespace {

struct CellSize {
    int height, width;
};

// The HUD font and every banner font: the stage banner at sizes 1 to 50, the
// result banner at -1 to 50.
std::vector<CellSize> GameCellSizes() {
    std::vector<CellSize> sizes{{24, 12}};
    for (int size = 1; size <= 50; ++size) sizes.push_back({2 * size, size});
    for (int size = -1; size <= 50; ++size) sizes.push_back({2 * size + 12, size + 6});
    return sizes;
}

// Each line of the game's text as CP949; a line with a format directive also
// as wsprintfA makes it of a few numbers, every digit and a sign among them.
std::vector<std::string> GameStrings() {
    std::vector<std::string> formats{HUD_SCORE_FORMAT, HUD_KILLS_FORMAT, HUD_STAGE_FORMAT, HUD_COMBO_FORMAT};
    std::ifstream file(PPIYAK_GAME_TEXT);
    for (std::string line; std::getline(file, line);) formats.push_back(ToCp949(line));
    std::vector<std::string> strings;
    for (const std::string& format : formats) {
        strings.push_back(format);
        if (format.find('%') == std::string::npos) continue;
        char text[1024];
        wsprintfA(text, format.c_str(), 1234567890, 0, -56789);
        strings.push_back(text);
        wsprintfA(text, format.c_str(), 7, -2147483647, 100);
        strings.push_back(text);
    }
    return strings;
}

class FontSubsetTest : public HeadlessTest {
protected:
    // The text drawn white on black in each file's font at one size.
    ::testing::AssertionResult SamePixels(const std::string& text, CellSize size) {
        const int margin = size.height + size.width + 4;
        const int width = static_cast<int>(text.size()) * std::max(size.width, 1) + 2 * margin;
        const int height = std::max(size.height, 1) + 2 * margin;
        Canvas whole(width, height);
        Canvas subset(width, height);
        Draw(whole, "whole", text, size, margin);
        Draw(subset, "subset", text, size, margin);
        // Compared whole first: SamePicture looks each pixel up, and says where they differ.
        if (subset.pixels() == whole.pixels()) return ::testing::AssertionSuccess();
        return SamePicture(subset, whole);
    }

private:
    static void Draw(Canvas& canvas, const char* face, const std::string& text, CellSize size, int at) {
        HFONT font = CreateFontA(size.height, size.width, 0, 0, FW_NORMAL, 0, 0, 0, HANGEUL_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH,
                                 face);
        HGDIOBJ previous = SelectObject(canvas.dc(), font);
        SetBkMode(canvas.dc(), TRANSPARENT);
        SetTextColor(canvas.dc(), RGB(255, 255, 255));
        PutText(canvas.dc(), at, at, text.c_str());
        SelectObject(canvas.dc(), previous);
        DeleteObject(font);
    }
};

TEST_F(FontSubsetTest, TheGameTextListsEveryHudFormatAndAscii) {
    std::ifstream file(PPIYAK_GAME_TEXT);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(ToCp949(line));
    ASSERT_FALSE(lines.empty()) << PPIYAK_GAME_TEXT;
    for (const char* format : {HUD_SCORE_FORMAT, HUD_KILLS_FORMAT, HUD_STAGE_FORMAT, HUD_COMBO_FORMAT})
        EXPECT_NE(std::find(lines.begin(), lines.end(), format), lines.end()) << format;
    std::string ascii;
    for (char c = ' '; c <= '~'; ++c) ascii += c;
    EXPECT_EQ(lines.back(), ascii);
}

// Whole lines at the HUD's size, as the game draws them; each character on
// its own at every size (text is its characters' glyphs in fixed cells, so
// equal characters make equal lines, and single ones keep the pictures small).
TEST_F(FontSubsetTest, EveryGameStringHasTheWholeFontsPixelsAtEveryGameSize) {
    const std::vector<std::string> strings = GameStrings();
    ASSERT_GT(strings.size(), 8u);
    std::set<std::string> characters;
    for (const std::string& text : strings) {
        EXPECT_TRUE(SamePixels(text, {24, 12})) << "\"" << text << "\"";
        for (size_t i = 0; i < text.size();) {
            const size_t length = static_cast<uint8_t>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
            characters.insert(text.substr(i, length));
            i += length;
        }
    }
    for (const CellSize& size : GameCellSizes()) {
        for (const std::string& character : characters)
            ASSERT_TRUE(SamePixels(character, size)) << "\"" << character << "\" in a " << size.height << " x "
                                                     << size.width << " font";
    }
}

// The comparison above finds a character the subset lacks: 가 is in no string
// of the game, so the subset draws its .notdef box instead.
TEST_F(FontSubsetTest, ACharacterOutsideTheGamesTextDiffers) {
    const std::string outside = ToCp949(u8"가");
    for (const std::string& text : GameStrings()) ASSERT_EQ(text.find(outside), std::string::npos) << text;
    EXPECT_FALSE(SamePixels(outside, {24, 12}));
    EXPECT_FALSE(SamePixels("STAGE " + outside, {100, 50}));
}

TEST_F(FontSubsetTest, TheSubsetIsASmallPartOfTheWholeFont) {
    const auto subsetBytes = std::filesystem::file_size(PPIYAK_WEB_FONT_FILE);
    const auto wholeBytes = std::filesystem::file_size(PPIYAK_WHOLE_FONT);
    EXPECT_LT(subsetBytes * 20, wholeBytes) << subsetBytes << " of " << wholeBytes << " bytes";
}

}  // namespace
