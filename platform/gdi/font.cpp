// CreateFontA and the font cache behind it: the build's font lookup finds a
// Korean fixed-pitch file for a face name (once per name), FreeType opens each
// file once, a FontFace per cell size holds its glyph images.
#include "gdi/font_cache.h"
#include "gdi/font_lookup.h"
#include "gdi/gdi_objects.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace platform {

// One font file, opened once; its metrics in font units.
struct FontFile {
    FT_Face face = nullptr;  // null when no font file could be found at all
    double unitsPerEm = 1000;
    double cellUnits = 1000;    // winAscent + winDescent
    double ascentUnits = 800;   // winAscent
    double avgWidthUnits = 500; // xAvgCharWidth
};

namespace {

constexpr int MAX_CELL = 1024;             // larger requests are drawn at this size
constexpr int DEFAULT_CELL_HEIGHT = 16;    // a height of 0 asks for the default size
constexpr size_t MAX_UNUSED_FACES = 128;   // sizes kept after their last font is deleted
constexpr size_t MAX_GLYPHS_PER_FACE = 2048;
constexpr size_t RECENT_GLYPHS = 256;

struct RecentGlyph {
    uint32_t codePoint = 0;
    const Glyph* glyph = nullptr;  // into the face's glyph table, which keeps it in place until cleared
};

struct CachedFace : FontFace {
    FontFile* file = nullptr;
    FT_Size size = nullptr;
    int users = 0;
    uint64_t lastUse = 0;
    // In front of the glyph table, whose look-up costs two divisions: text
    // asks for the same few code points over and over.
    mutable std::array<RecentGlyph, RECENT_GLYPHS> recent;
};

using FaceKey = std::tuple<FontFile*, int, int>;  // file, height and width as requested (clamped)

struct FontCache {
    FT_Library library = nullptr;
    std::map<std::string, FontFile*> fileByName;     // face name (CP949) -> file
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFile>> files;  // path, index
    std::map<FaceKey, std::unique_ptr<CachedFace>> faces;
    size_t unusedFaces = 0;
    uint64_t useClock = 0;
};

// Never destroyed: fonts still alive at exit give their faces back while the
// layer's object table is torn down, whenever that comes.
FontCache& Cache() {
    static FontCache* cache = new FontCache;
    return *cache;
}

void ReadMetrics(FontFile& file) {
    FT_Face face = file.face;
    file.unitsPerEm = face->units_per_EM ? face->units_per_EM : 1000;
    file.ascentUnits = face->ascender;
    file.cellUnits = face->ascender - face->descender;
    file.avgWidthUnits = file.unitsPerEm / 2;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        file.ascentUnits = os2->usWinAscent;
        file.cellUnits = os2->usWinAscent + os2->usWinDescent;
    }
    if (os2 && os2->xAvgCharWidth > 0) file.avgWidthUnits = os2->xAvgCharWidth;
    if (file.cellUnits <= 0) file.cellUnits = file.unitsPerEm;
}

FontFile* OpenFile(const FontLocation& match) {
    FontCache& cache = Cache();
    auto& slot = cache.files[{match.path, match.index}];
    if (slot) return slot.get();
    slot = std::make_unique<FontFile>();
    if (!match.path.empty() && FT_New_Face(cache.library, match.path.c_str(), match.index, &slot->face) == 0)
        ReadMetrics(*slot);
    else
        slot->face = nullptr;
    return slot.get();
}

FontFile* FileForName(const char* faceName) {
    FontCache& cache = Cache();
    if (!cache.library) FT_Init_FreeType(&cache.library);
    std::string key = faceName ? faceName : "";
    auto found = cache.fileByName.find(key);
    if (found != cache.fileByName.end()) return found->second;
    FontFile* file = OpenFile(LocateFace(key.c_str()));
    cache.fileByName.emplace(key, file);
    return file;
}

int ClampCell(int value) {
    int64_t magnitude = std::llabs(static_cast<int64_t>(value));
    return static_cast<int>(std::min<int64_t>(magnitude, MAX_CELL));
}

// GDI's sizes: a positive height is the cell (ascent + descent), a negative one
// the em; the width (never negative here) is the average character width, 0 for
// the face's own aspect. Height and width scale the glyphs separately.
void SizeFace(CachedFace& face, int height, int width) {
    const FontFile& file = *face.file;
    double ppemY;
    if (height > 0) {
        face.cellHeight = height;
        ppemY = height * file.unitsPerEm / file.cellUnits;
    } else {
        ppemY = height < 0 ? -height : DEFAULT_CELL_HEIGHT * file.unitsPerEm / file.cellUnits;
        face.cellHeight = std::max(1, static_cast<int>(std::lround(ppemY * file.cellUnits / file.unitsPerEm)));
    }
    double ppemX;
    if (width > 0) {
        face.cellWidth = width;
        ppemX = width * file.unitsPerEm / file.avgWidthUnits;
    } else {
        ppemX = ppemY;
        face.cellWidth = std::max(1, static_cast<int>(std::lround(ppemX * file.avgWidthUnits / file.unitsPerEm)));
    }
    face.ascent = static_cast<int>(std::lround(ppemY * file.ascentUnits / file.unitsPerEm));
    if (!file.face) return;
    if (FT_New_Size(file.face, &face.size) != 0) {
        face.size = nullptr;
        return;
    }
    FT_Activate_Size(face.size);
    FT_F26Dot6 x64 = std::max<FT_F26Dot6>(64, std::lround(ppemX * 64));
    FT_F26Dot6 y64 = std::max<FT_F26Dot6>(64, std::lround(ppemY * 64));
    FT_Set_Char_Size(file.face, x64, y64, 72, 72);
}

// Drops the least recently used faces that no font holds any more.
void EvictUnusedFaces() {
    FontCache& cache = Cache();
    while (cache.unusedFaces > MAX_UNUSED_FACES) {
        auto oldest = cache.faces.end();
        for (auto it = cache.faces.begin(); it != cache.faces.end(); ++it) {
            if (it->second->users == 0 && (oldest == cache.faces.end() || it->second->lastUse < oldest->second->lastUse))
                oldest = it;
        }
        if (oldest->second->size) FT_Done_Size(oldest->second->size);
        cache.faces.erase(oldest);
        --cache.unusedFaces;
    }
}

// The glyph's set pixels as runs; a grey bitmap (an embedded strike) counts
// from half intensity.
void AppendRuns(Glyph& glyph, const FT_Bitmap& bitmap, int left, int top) {
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        int runStart = -1;
        for (unsigned col = 0; col <= bitmap.width; ++col) {
            bool on = false;
            if (col < bitmap.width) {
                on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (line[col >> 3] >> (7 - (col & 7))) & 1
                                                             : line[col] >= 128;
            }
            if (on && runStart < 0) runStart = static_cast<int>(col);
            if (!on && runStart >= 0) {
                int y = top + static_cast<int>(row);
                glyph.spans.push_back({y, left + runStart, left + static_cast<int>(col)});
                runStart = -1;
            }
        }
    }
    if (glyph.spans.empty()) return;
    glyph.top = glyph.spans.front().y;
    glyph.bottom = glyph.spans.back().y + 1;
    glyph.left = glyph.spans.front().x0;
    glyph.right = glyph.spans.front().x1;
    for (const GlyphSpan& span : glyph.spans) {
        glyph.left = std::min(glyph.left, span.x0);
        glyph.right = std::max(glyph.right, span.x1);
    }
}

}  // namespace

const FontFace* AcquireFace(const char* faceName, int height, int width) {
    FontCache& cache = Cache();
    FontFile* file = FileForName(faceName);
    int clampedHeight = height < 0 ? -ClampCell(height) : ClampCell(height);
    int clampedWidth = ClampCell(width);
    auto& slot = cache.faces[FaceKey(file, clampedHeight, clampedWidth)];
    if (!slot) {
        slot = std::make_unique<CachedFace>();
        slot->file = file;
        SizeFace(*slot, clampedHeight, clampedWidth);
    } else if (slot->users == 0) {
        --cache.unusedFaces;
    }
    ++slot->users;
    return slot.get();
}

void ReleaseFace(const FontFace* face) {
    if (!face) return;
    FontCache& cache = Cache();
    // Every face was made non-const by AcquireFace; callers only hold it const.
    auto* cached = static_cast<CachedFace*>(const_cast<FontFace*>(face));
    if (--cached->users > 0) return;
    cached->lastUse = ++cache.useClock;
    ++cache.unusedFaces;
    EvictUnusedFaces();
}

const FontFace* DefaultFace() {
    static const FontFace* face = AcquireFace("", DEFAULT_CELL_HEIGHT, 0);
    return face;
}

const Glyph& FindGlyph(const FontFace* face, uint32_t codePoint) {
    const auto* cached = static_cast<const CachedFace*>(face);
    RecentGlyph& recent = cached->recent[codePoint % RECENT_GLYPHS];
    if (recent.glyph != nullptr && recent.codePoint == codePoint) return *recent.glyph;
    auto found = face->glyphs.find(codePoint);
    if (found != face->glyphs.end()) {
        recent = {codePoint, &found->second};
        return found->second;
    }
    if (face->glyphs.size() >= MAX_GLYPHS_PER_FACE) {
        face->glyphs.clear();
        cached->recent.fill(RecentGlyph{});
    }
    Glyph& glyph = face->glyphs[codePoint];
    recent = {codePoint, &glyph};
    FT_Face ftFace = cached->file->face;
    if (!ftFace || !cached->size) return glyph;
    FT_Activate_Size(cached->size);
    if (FT_Load_Char(ftFace, codePoint, FT_LOAD_TARGET_MONO) != 0) return glyph;
    FT_GlyphSlot slot = ftFace->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return glyph;
    AppendRuns(glyph, slot->bitmap, slot->bitmap_left, face->ascent - slot->bitmap_top);
    return glyph;
}

}  // namespace platform

namespace {

// A font object that gives its face back to the cache when DeleteObject destroys it.
struct CreatedFont : platform::FontObject {
    ~CreatedFont() override { platform::ReleaseFace(face); }
};

}  // namespace

HFONT WINAPI CreateFontA(int height, int width, int /*escapement*/, int /*orientation*/, int weight,
                         DWORD /*italic*/, DWORD /*underline*/, DWORD /*strikeOut*/, DWORD charSet,
                         DWORD /*outPrecision*/, DWORD /*clipPrecision*/, DWORD /*quality*/,
                         DWORD pitchAndFamily, LPCSTR faceName) {
    auto font = std::make_unique<CreatedFont>();
    font->height = height;
    font->width = width;
    font->weight = weight;
    font->charSet = charSet;
    font->pitchAndFamily = pitchAndFamily;
    font->face = platform::AcquireFace(faceName, height, width);
    return static_cast<HFONT>(platform::AddObject(std::move(font)));
}
