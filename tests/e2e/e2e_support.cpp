/*
 * Draws reference text with GDI into OffscreenDC and compares it pixel by pixel with a picture
 * taken from the running game. HudReference presents the current frame, draws the HUD lines over
 * it and returns a copy of the result; HudLineShows builds such a reference for a single line and
 * hands both pictures to RowsMatch. OffscreenDC is shared and drawing a reference changes it, so a
 * picture of the game's own output has to be copied out before the reference is made.
 */
#include "tests/e2e/e2e_support.h"

#include <windows.h>

#include <utility>

#include "platform/gdi/gdi_objects.h"
#include "platform/include/platform_control.h"
#include "render/frame_buffer.h"
#include "render/presentation.h"
#include "tools/png_io.h"

namespace {

// The HUD font by its definition: 24-pixel cells, 12 pixels per byte.
constexpr int HUD_CELL_HEIGHT = 24;
constexpr int HUD_CELL_WIDTH = 12;
const COLORREF BLACK = RGB(0, 0, 0);
const COLORREF WHITE = RGB(255, 255, 255);

// Every character of a CP949 text with the byte offset it starts at: a lead
// byte of 0x81 or more starts a two-byte character.
std::vector<std::pair<size_t, std::string>> Characters(const std::string& text) {
    std::vector<std::pair<size_t, std::string>> characters;
    for (size_t i = 0; i < text.size();) {
        // A lead byte that ends the text counts as one byte. In "0점" the characters start at
        // offsets 0 and 1, and whatever follows starts at 3.
        const size_t length = static_cast<uint8_t>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
        characters.emplace_back(i, text.substr(i, length));
        i += length;
    }
    return characters;
}

// Black copies one pixel right, left, below and above, then the white text,
// each character put into its own cell: byte offset times cellWidth.
void DrawOutlinedCells(HDC dc, int x, int y, const std::string& text, int cellWidth) {
    const int offsets[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, BLACK);
    // All black copies go down before any white: a cell's outline reaches into its neighbours, and
    // would otherwise blacken white glyph pixels already drawn there.
    for (const auto& offset : offsets) {
        for (const auto& [at, character] : Characters(text)) {
            // With 12-pixel cells the character at byte 3 lands at x + 36, whatever advance widths
            // the font has.
            TextOutA(dc, x + static_cast<int>(at) * cellWidth + offset[0], y + offset[1], character.data(),
                     static_cast<int>(character.size()));
        }
    }
    SetTextColor(dc, WHITE);
    for (const auto& [at, character] : Characters(text)) {
        TextOutA(dc, x + static_cast<int>(at) * cellWidth, y, character.data(), static_cast<int>(character.size()));
    }
}

}  // namespace

HFONT CreateGameFaceFont(int height, int width) {
    static const std::string face = ToCp949(u8"굴림체");
    return CreateFontA(height, width, 0, 0, 400, 0, 0, 0, 129, 0, 0, 0, 0x20, face.c_str());
}

Pixels WindowPixels() {
    const uint32_t* pixels = platform::HeadlessPixels();
    return Pixels(pixels, pixels + platform::HeadlessWidth() * platform::HeadlessHeight());
}

Pixels OffscreenPixels() {
    platform::Picture* picture = platform::TargetPicture(platform::LookupDC(OffscreenDC));
    // Without a picture the result is empty, which RowsMatch reports as a size failure.
    return picture != nullptr ? picture->pixels : Pixels();
}

void DrawHudLines(const std::vector<std::string>& lines) {
    HFONT font = CreateGameFaceFont(HUD_CELL_HEIGHT, HUD_CELL_WIDTH);
    HGDIOBJ previous = SelectObject(OffscreenDC, font);
    for (size_t line = 0; line < lines.size(); ++line) {
        DrawOutlinedCells(OffscreenDC, 0, static_cast<int>(line) * HUD_CELL_HEIGHT, lines[line], HUD_CELL_WIDTH);
    }
    // The font has to leave the DC before it is deleted.
    SelectObject(OffscreenDC, previous);
    DeleteObject(font);
}

void DrawBannerReference(const std::string& text, int fontHeight, int fontWidth, int x, int y) {
    HFONT font = CreateGameFaceFont(fontHeight, fontWidth);
    HGDIOBJ previous = SelectObject(OffscreenDC, font);
    const int count = static_cast<int>(text.size());
    SetBkMode(OffscreenDC, TRANSPARENT);
    SetTextColor(OffscreenDC, BLACK);
    // The whole string goes out in one call, so the font's own advances space it, unlike the fixed
    // cells of the HUD.
    TextOutA(OffscreenDC, x + 1, y, text.data(), count);
    TextOutA(OffscreenDC, x - 1, y, text.data(), count);
    TextOutA(OffscreenDC, x, y + 1, text.data(), count);
    TextOutA(OffscreenDC, x, y - 1, text.data(), count);
    SetTextColor(OffscreenDC, WHITE);
    TextOutA(OffscreenDC, x, y, text.data(), count);
    SelectObject(OffscreenDC, previous);
    DeleteObject(font);
}

Pixels HudReference(const std::vector<std::string>& lines) {
    // Presenting comes first so that the text lies on top of the frame.
    PresentFrame();
    DrawHudLines(lines);
    return OffscreenPixels();
}

// Each line's outline reaches one row into its neighbours' cells.
int HudLineTop(int line) { return line == 0 ? 0 : line * HUD_CELL_HEIGHT + 1; }
int HudLineBottom(int line) { return line * HUD_CELL_HEIGHT + HUD_CELL_HEIGHT - 2; }

::testing::AssertionResult RowsMatch(const Pixels& actual, const Pixels& expected, int firstRow, int lastRow,
                                     const std::string& name) {
    const size_t width = SCREEN_WIDTH;
    // Guards the indexing below; the caller must keep the rows, both ends included, within the
    // picture.
    if (actual.size() != size_t(SCREEN_PIXELS) || expected.size() != size_t(SCREEN_PIXELS)) {
        return ::testing::AssertionFailure() << name << ": a picture is not 640x480";
    }
    for (int y = firstRow; y <= lastRow; ++y) {
        for (size_t x = 0; x < width; ++x) {
            size_t i = y * width + x;
            if (actual[i] != expected[i]) {
                // The name becomes part of the file names, so a reused one overwrites the earlier
                // pictures.
                std::string base = std::string(E2E_FAILURE_DIR) + "/" + name;
                WritePng((base + "-expected.png").c_str(), SCREEN_WIDTH, SCREEN_HEIGHT, expected.data());
                WritePng((base + "-actual.png").c_str(), SCREEN_WIDTH, SCREEN_HEIGHT, actual.data());
                return ::testing::AssertionFailure()
                       << name << ": first difference at (" << x << ", " << y << "): 0x" << std::hex << actual[i]
                       << " instead of 0x" << expected[i] << "; pictures in " << base << "-*.png";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult HudLineShows(int line, const std::string& text, const std::string& name) {
    std::vector<std::string> lines(line + 1);
    lines[line] = text;
    Pixels actual = WindowPixels();
    return RowsMatch(actual, HudReference(lines), HudLineTop(line), HudLineBottom(line), name);
}
