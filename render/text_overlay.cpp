// The head-up-display lines and the two zooming banners, drawn with GDI into
// OffscreenDC: white text over four black copies one pixel off each side.
#include "render/text_overlay.h"

#include "render/presentation.h"

#include <cstring>

HFONT HudFont = nullptr;
const char FONT_FACE_NAME[] = "\xB1\xBC\xB8\xB2\xC3\xBC";  // 굴림체

namespace {

const COLORREF BLACK = RGB(0, 0, 0);
const COLORREF WHITE = RGB(255, 255, 255);

HFONT CreateBannerFont(int height, int width) {
    return CreateFontA(height, width, 0, 0, FW_NORMAL, 0, 0, 0, HANGEUL_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH, FONT_FACE_NAME);
}

// A banner's text, in black copies at right, left, below and above, then white,
// around a point left of the middle by half the text at size pixels a byte. The
// product is unsigned, as the byte length is: a size of -1 puts the banner far
// off the left edge.
void DrawBannerText(const char* text, int size) {
    const uint32_t length = static_cast<uint32_t>(std::strlen(text));
    const int cx = 320 - static_cast<int>((length * static_cast<uint32_t>(size)) >> 1);
    const int cy = 240 - size / 2;
    const int count = static_cast<int>(length);
    TextOutA(OffscreenDC, cx + 1, cy, text, count);
    TextOutA(OffscreenDC, cx - 1, cy, text, count);
    TextOutA(OffscreenDC, cx, cy + 1, text, count);
    TextOutA(OffscreenDC, cx, cy - 1, text, count);
    SetTextColor(OffscreenDC, WHITE);
    TextOutA(OffscreenDC, cx, cy, text, count);
}

}  // namespace

void DrawOutlinedText(int x, int y, const char* text) {
    const int count = static_cast<int>(std::strlen(text));
    SetBkMode(OffscreenDC, TRANSPARENT);
    SetTextColor(OffscreenDC, BLACK);
    SelectObject(OffscreenDC, HudFont);
    TextOutA(OffscreenDC, x - 1, y, text, count);
    TextOutA(OffscreenDC, x + 1, y, text, count);
    TextOutA(OffscreenDC, x, y - 1, text, count);
    TextOutA(OffscreenDC, x, y + 1, text, count);
    SetTextColor(OffscreenDC, WHITE);
    TextOutA(OffscreenDC, x, y, text, count);
}

void DrawStageBanner(int stage, int size) {
    HFONT font = CreateBannerFont(2 * size, size);
    char text[100];
    wsprintfA(text, "STAGE %d", stage);
    SetBkMode(OffscreenDC, TRANSPARENT);
    SetTextColor(OffscreenDC, BLACK);
    HGDIOBJ previous = SelectObject(OffscreenDC, font);
    DrawBannerText(text, size);
    SelectObject(OffscreenDC, previous);
    DeleteObject(font);
}

// Leaves the background mode alone: the head-up display has set it to
// transparent earlier in the frame.
void DrawResultBanner(int size, uint8_t success) {
    HFONT font = CreateBannerFont(2 * size + 12, size + 6);
    HGDIOBJ previous = SelectObject(OffscreenDC, font);
    const char* text = success == 1 ? "STAGE CLEAR!!" : "STAGE FAILED!!";
    SetTextColor(OffscreenDC, BLACK);
    DrawBannerText(text, size);
    SelectObject(OffscreenDC, previous);
    DeleteObject(font);
}

void DrawPlainText(int x, int y, const char* text) {
    SetBkMode(OffscreenDC, TRANSPARENT);
    SetTextColor(OffscreenDC, WHITE);
    SelectObject(OffscreenDC, HudFont);
    TextOutA(OffscreenDC, x, y, text, static_cast<int>(std::strlen(text)));
}
