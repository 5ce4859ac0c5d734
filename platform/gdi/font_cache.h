// The layer's fonts inside: a face file at one cell size (FontFace) and its
// cached glyph images. gdi/font.cpp owns the cache and CreateFontA; gdi/text.cpp
// asks it for faces and glyphs when TextOutA draws.
#ifndef PPIYAK_PLATFORM_GDI_FONT_CACHE_H
#define PPIYAK_PLATFORM_GDI_FONT_CACHE_H

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

// One horizontal run of glyph pixels, relative to the glyph's cell top-left.
struct GlyphSpan {
    int32_t y;
    int32_t x0;  // first pixel
    int32_t x1;  // one past the last pixel
};

// A glyph rendered without smoothing, kept as runs so drawing is a few fills,
// with the box that holds them (relative to the cell; all zero when empty).
struct Glyph {
    std::vector<GlyphSpan> spans;
    int32_t top = 0;     // first row
    int32_t bottom = 0;  // one past the last row
    int32_t left = 0;    // first column
    int32_t right = 0;   // one past the last column
};

// A face file at one cell size, shared by every font of that size. Only
// gdi/font.cpp creates, changes and evicts these.
struct FontFace {
    int32_t cellHeight = 0;  // ascent + descent in pixels
    int32_t cellWidth = 0;   // advance of a single-byte character; double-byte ones take two
    int32_t ascent = 0;      // cell top to baseline in pixels
    mutable std::unordered_map<uint32_t, Glyph> glyphs;  // by Unicode code point, filled on use
};

// The face for the given face name (CP949) and CreateFontA's height and width;
// the caller holds it until ReleaseFace.
const FontFace* AcquireFace(const char* faceName, int height, int width);
void ReleaseFace(const FontFace* face);

// The face of a font that was created without one (the stock system font).
const FontFace* DefaultFace();

// The glyph of a code point in this face, rendered on first use.
const Glyph& FindGlyph(const FontFace* face, uint32_t codePoint);

}  // namespace platform

#endif
