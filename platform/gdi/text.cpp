// TextOutA: CP949 bytes through iconv, drawn from the font cache's glyph runs
// into the DC's picture in its text colour, on fixed cells (a single-byte
// character one cell wide, a double-byte one two), clipped to the picture.
#include "gdi/font_cache.h"
#include "gdi/gdi_objects.h"

#include <iconv.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace {

iconv_t OpenConverter(const char* toCode) { return iconv_open(toCode, "CP949"); }

// Bytes in the character at i: a lead byte takes the next byte with it.
int CharacterLength(const uint8_t* bytes, int i, int length) {
    return bytes[i] >= 0x81 && bytes[i] <= 0xFE && i + 1 < length ? 2 : 1;
}

constexpr uint32_t NO_CHARACTER = 0xFFFFFFFF;

// One code point per character of the text, NO_CHARACTER for bytes that are no
// CP949 character. iconv converts runs of good text in one call and stops at
// the first bad character, which is then stepped over.
const std::vector<uint32_t>& DecodeText(const char* text, int length) {
    static iconv_t converter = OpenConverter("UTF-32LE");
    static std::vector<uint32_t> codePoints;
    static std::vector<unsigned char> converted;
    // Outlined text comes as the same string several times in a row.
    static std::string decoded;
    const std::string_view bytesGiven(length > 0 ? text : "", static_cast<size_t>(length));
    if (bytesGiven == decoded) return codePoints;
    decoded.assign(bytesGiven);
    codePoints.clear();
    converted.resize(4 * static_cast<size_t>(length));
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    int i = 0;
    while (i < length) {
        char* in = const_cast<char*>(text + i);
        size_t inLeft = static_cast<size_t>(length - i);
        char* out = reinterpret_cast<char*>(converted.data());
        size_t outLeft = converted.size();
        if (converter != reinterpret_cast<iconv_t>(-1)) {
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
            iconv(converter, &in, &inLeft, &out, &outLeft);
        }
        const int stop = static_cast<int>(in - text);
        const size_t produced = (converted.size() - outLeft) / 4;
        for (size_t n = 0; i < stop && n < produced; ++n) {
            const unsigned char* unit = converted.data() + 4 * n;
            codePoints.push_back(unit[0] | unit[1] << 8 | unit[2] << 16 | static_cast<uint32_t>(unit[3]) << 24);
            i += CharacterLength(bytes, i, length);
        }
        if (i < length) {
            codePoints.push_back(NO_CHARACTER);
            i += CharacterLength(bytes, i, length);
        }
    }
    return codePoints;
}

// Fills [x0, x1) of row y, clipped to the picture. Positions are 64-bit so that
// text placed far outside the picture cannot overflow.
void FillRun(Picture& picture, int64_t y, int64_t x0, int64_t x1, uint32_t pixel) {
    if (y < 0 || y >= picture.height) return;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, picture.width);
    if (x0 >= x1) return;
    std::fill(picture.Row(y) + x0, picture.Row(y) + x1, pixel);
}

// A glyph with its cell's top-left at (x, y): where its box lies wholly inside
// the picture, as it nearly always does, its runs need no clipping.
void DrawGlyph(Picture& picture, const Glyph& glyph, int64_t x, int64_t y, uint32_t pixel) {
    if (y + glyph.top >= 0 && y + glyph.bottom <= picture.height && x + glyph.left >= 0 &&
        x + glyph.right <= picture.width) {
        uint32_t* pixels = picture.Data();
        const int64_t origin = y * picture.width + x;
        for (const GlyphSpan& span : glyph.spans) {
            uint32_t* row = pixels + (origin + int64_t(span.y) * picture.width);
            std::fill(row + span.x0, row + span.x1, pixel);
        }
        return;
    }
    for (const GlyphSpan& span : glyph.spans) FillRun(picture, y + span.y, x + span.x0, x + span.x1, pixel);
}

}  // namespace

}  // namespace platform

BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
    using namespace platform;
    DeviceContext* context = LookupDC(dc);
    if (!context || length < 0 || (!text && length > 0)) return FALSE;
    Picture* picture = TargetPicture(context);
    if (!picture) return FALSE;
    const FontFace* face = context->font && context->font->face ? context->font->face : DefaultFace();

    const int64_t cellWidth = face->cellWidth;
    const int64_t cellHeight = face->cellHeight;
    const int64_t top = y;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);

    // The rows written, [firstRow, endRow), get new stamps at the end.
    int64_t firstRow = top;
    int64_t endRow = top;
    if (context->backMode == OPAQUE) {
        // Every byte is one cell wide, whether it stands alone or in a pair.
        const int64_t width = length * cellWidth;
        const uint32_t back = PixelOf(context->backColor);
        for (int64_t row = std::max<int64_t>(top, 0); row < std::min<int64_t>(top + cellHeight, picture->height); ++row)
            FillRun(*picture, row, x, x + width, back);
        endRow = top + cellHeight;
    }

    // Glyphs may reach a little outside their cells; beyond this margin they cannot.
    const int64_t margin = cellHeight + 2 * cellWidth;
    if (top + cellHeight + margin >= 0 && top - margin < picture->height) {
        const uint32_t ink = PixelOf(context->textColor);
        const std::vector<uint32_t>& codePoints = DecodeText(text, length);
        int64_t penX = x;
        for (int i = 0, n = 0; i < length && penX - margin < picture->width; ++n) {
            const int count = CharacterLength(bytes, i, length);
            const int64_t advance = count * cellWidth;
            if (penX + advance + margin >= 0 && codePoints[n] != NO_CHARACTER) {
                const Glyph& glyph = FindGlyph(face, codePoints[n]);
                DrawGlyph(*picture, glyph, penX, top, ink);
                if (glyph.top < glyph.bottom) {
                    firstRow = std::min(firstRow, top + glyph.top);
                    endRow = std::max(endRow, top + glyph.bottom);
                }
            }
            penX += advance;
            i += count;
        }
    }
    picture->Touch(firstRow, endRow - firstRow);
    return TRUE;
}
