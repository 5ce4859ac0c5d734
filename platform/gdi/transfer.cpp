// Whole-picture transfers: SetDIBitsToDevice (16-bit 5-5-5 DIBs into a DC's
// 32-bit picture, the layer's one 16 -> 32 converter) and BitBlt SRCCOPY
// between DCs. Both clip to both pictures and mark a window DC as drawn into.
// Whole rows that would come out as they are already (by the rows' stamps, or
// for SetDIBitsToDevice by the 5-5-5 row last expanded there) are left as
// they are, so that a frame costs what changed in it.
#include "gdi/gdi_objects.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __x86_64__
#include <immintrin.h>
#endif
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

using namespace platform;

namespace {

// Each 5-bit channel to 8 bits by repeating its top bits, so 31 gives 255.
uint32_t Expand555(uint16_t pixel) {
    uint32_t r = (pixel >> 10) & 0x1F;
    uint32_t g = (pixel >> 5) & 0x1F;
    uint32_t b = pixel & 0x1F;
    r = (r << 3) | (r >> 2);
    g = (g << 3) | (g >> 2);
    b = (b << 3) | (b >> 2);
    return (r << 16) | (g << 8) | b;
}

#ifdef __x86_64__
// Expand555 on sixteen pixels at a time in 16-bit lanes: the blue and green
// bytes in one lane, red in its partner, interleaved into 0x00RRGGBB (AVX2
// interleaves within each half, so the halves are put back in order). Returns
// how many pixels it did.
__attribute__((target("avx2"))) int64_t ExpandSixteens(const uint8_t* in, uint32_t* out, int64_t count) {
    const __m256i low5 = _mm256_set1_epi16(0x1F);
    int64_t done = 0;
    for (; done + 16 <= count; done += 16) {
        __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done * 2));
        __m256i b = _mm256_and_si256(pixels, low5);
        __m256i g = _mm256_and_si256(_mm256_srli_epi16(pixels, 5), low5);
        __m256i r = _mm256_and_si256(_mm256_srli_epi16(pixels, 10), low5);
        b = _mm256_or_si256(_mm256_slli_epi16(b, 3), _mm256_srli_epi16(b, 2));
        g = _mm256_or_si256(_mm256_slli_epi16(g, 3), _mm256_srli_epi16(g, 2));
        r = _mm256_or_si256(_mm256_slli_epi16(r, 3), _mm256_srli_epi16(r, 2));
        __m256i greenBlue = _mm256_or_si256(b, _mm256_slli_epi16(g, 8));
        __m256i low = _mm256_unpacklo_epi16(greenBlue, r);
        __m256i high = _mm256_unpackhi_epi16(greenBlue, r);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done), _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done + 8), _mm256_permute2x128_si256(low, high, 0x31));
    }
    return done;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// A row of count pixels by Expand555's rule: sixteen at a time with AVX2 where
// the processor has it, then eight at a time with SSE2 (the same steps in
// narrower registers) or WebAssembly's SIMD, the rest one by one.
void ExpandRow(const uint8_t* in, uint32_t* out, int64_t count) {
    int64_t done = 0;
#ifdef __x86_64__
    if (HasAvx2()) done = ExpandSixteens(in, out, count);
#endif
#ifdef __SSE2__
    const __m128i low5 = _mm_set1_epi16(0x1F);
    for (; done + 8 <= count; done += 8) {
        __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done * 2));
        __m128i b = _mm_and_si128(pixels, low5);
        __m128i g = _mm_and_si128(_mm_srli_epi16(pixels, 5), low5);
        __m128i r = _mm_and_si128(_mm_srli_epi16(pixels, 10), low5);
        b = _mm_or_si128(_mm_slli_epi16(b, 3), _mm_srli_epi16(b, 2));
        g = _mm_or_si128(_mm_slli_epi16(g, 3), _mm_srli_epi16(g, 2));
        r = _mm_or_si128(_mm_slli_epi16(r, 3), _mm_srli_epi16(r, 2));
        __m128i greenBlue = _mm_or_si128(b, _mm_slli_epi16(g, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), _mm_unpacklo_epi16(greenBlue, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done + 4), _mm_unpackhi_epi16(greenBlue, r));
    }
#elif defined(__wasm_simd128__)
    // In 32-bit lanes: WebAssembly has no cheap interleave of 16-bit lanes.
    // Each channel's five bits go to the top of its byte, then the top three
    // bits of every byte are repeated below them.
    const v128_t red = wasm_i32x4_splat(0xF80000);
    const v128_t green = wasm_i32x4_splat(0xF800);
    const v128_t blue = wasm_i32x4_splat(0xF8);
    const v128_t low3 = wasm_i32x4_splat(0x070707);
    auto expand4 = [&](v128_t p) {
        v128_t top = wasm_v128_or(wasm_v128_or(wasm_v128_and(wasm_i32x4_shl(p, 9), red),
                                               wasm_v128_and(wasm_i32x4_shl(p, 6), green)),
                                  wasm_v128_and(wasm_i32x4_shl(p, 3), blue));
        return wasm_v128_or(top, wasm_v128_and(wasm_u32x4_shr(top, 5), low3));
    };
    for (; done + 8 <= count; done += 8) {
        v128_t pixels = wasm_v128_load(in + done * 2);
        wasm_v128_store(out + done, expand4(wasm_u32x4_extend_low_u16x8(pixels)));
        wasm_v128_store(out + done + 4, expand4(wasm_u32x4_extend_high_u16x8(pixels)));
    }
#endif
    for (; done < count; ++done) {
        uint16_t pixel;
        std::memcpy(&pixel, in + done * 2, sizeof pixel);
        out[done] = Expand555(pixel);
    }
}

// A span [start, start + length) limited to [0, limit), with the same shift
// applied to its partner span; false when nothing is left.
bool ClipSpan(int64_t& start, int64_t& partner, int64_t& length, int64_t limit) {
    if (start < 0) {
        partner -= start;
        length += start;
        start = 0;
    }
    length = std::min(length, limit - start);
    return length > 0;
}

// Expands a whole row of the target unless it has not been written since it
// was expanded from the same 5-5-5 pixels, and remembers what it expanded.
void ExpandWholeRow(const uint8_t* in, Picture& target, int64_t y) {
    const size_t width = size_t(target.width);
    if (target.expandedFrom.empty()) {
        target.expandedFrom.resize(width * size_t(target.height));
        target.expandedStamps.assign(size_t(target.height), 0);
    }
    uint16_t* remembered = target.expandedFrom.data() + size_t(y) * width;
    if (target.expandedStamps[size_t(y)] == target.stamps[size_t(y)] &&
        std::memcmp(remembered, in, width * sizeof(uint16_t)) == 0) {
        return;
    }
    ExpandRow(in, target.Row(y), int64_t(width));
    std::memcpy(remembered, in, width * sizeof(uint16_t));
    target.Touch(y, 1);
    target.expandedStamps[size_t(y)] = target.stamps[size_t(y)];
}

// Copies a whole row into a row of a picture of the same width, unless the
// stamps or the pixels say they agree already; a copied row takes its
// source's stamp.
void CopyWholeRow(const Picture& from, int64_t sourceY, Picture& to, int64_t y) {
    const size_t bytes = size_t(to.width) * sizeof(uint32_t);
    if (to.stamps[size_t(y)] == from.stamps[size_t(sourceY)] ||
        std::memcmp(to.Row(y), from.Row(sourceY), bytes) == 0) {
        return;
    }
    std::memmove(to.Row(y), from.Row(sourceY), bytes);
    to.stamps[size_t(y)] = from.stamps[size_t(sourceY)];
}

void MarkDrawn(DeviceContext* dc) {
    if (dc->window != nullptr) dc->blitted = true;
}

}  // namespace

int WINAPI SetDIBitsToDevice(HDC dc, int destX, int destY, DWORD width, DWORD height, int srcX, int srcY,
                             UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                             UINT colorUse) {
    DeviceContext* context = LookupDC(dc);
    Picture* target = TargetPicture(context);
    if (target == nullptr || bits == nullptr || info == nullptr || colorUse != DIB_RGB_COLORS) return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biBitCount != 16 || header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight == 0) {
        return 0;
    }
    const int64_t imageWidth = header.biWidth;
    const int64_t imageHeight = header.biHeight < 0 ? -int64_t(header.biHeight) : int64_t(header.biHeight);
    const bool topDown = header.biHeight < 0;
    // Rows are padded to whole 32-bit words.
    const int64_t stride = (imageWidth * 16 + 31) / 32 * 4;
    // The bits hold scan lines startScan .. startScan + scanLines - 1, where scan
    // line 0 is the first row in memory order: the top row of a top-down DIB,
    // the bottom row of a bottom-up one.
    const int64_t bandStart = startScan;
    const int64_t bandEnd = std::min<int64_t>(imageHeight, bandStart + int64_t(scanLines));
    if (bandEnd <= bandStart) return 0;

    // The source rectangle's origin is its bottom-left corner, counted from the
    // image's bottom, in a top-down DIB too (as Windows does); rows below are
    // counted from the top.
    int64_t columns = width;
    int64_t rows = height;
    int64_t sourceLeft = srcX;
    int64_t sourceTop = imageHeight - int64_t(srcY) - rows;
    int64_t left = destX;
    int64_t top = destY;
    if (!ClipSpan(sourceLeft, left, columns, imageWidth) || !ClipSpan(left, sourceLeft, columns, target->width) ||
        !ClipSpan(sourceTop, top, rows, imageHeight) || !ClipSpan(top, sourceTop, rows, target->height)) {
        MarkDrawn(context);
        return int(bandEnd - bandStart);
    }

    const uint8_t* base = static_cast<const uint8_t*>(bits);
    const bool wholeRows = left == 0 && columns == target->width;
    for (int64_t row = 0; row < rows; ++row) {
        int64_t imageRow = sourceTop + row;
        int64_t scan = topDown ? imageRow : imageHeight - 1 - imageRow;
        if (scan < bandStart || scan >= bandEnd) continue;
        const uint8_t* in = base + (scan - bandStart) * stride + sourceLeft * 2;
        if (wholeRows) {
            ExpandWholeRow(in, *target, top + row);
        } else {
            ExpandRow(in, target->Row(top + row) + left, columns);
            target->Touch(top + row, 1);
        }
    }
    MarkDrawn(context);
    return int(bandEnd - bandStart);
}

BOOL WINAPI BitBlt(HDC dest, int destX, int destY, int width, int height, HDC src, int srcX, int srcY,
                   DWORD rop) {
    DeviceContext* destContext = LookupDC(dest);
    Picture* to = TargetPicture(destContext);
    Picture* from = TargetPicture(LookupDC(src));
    if (rop != SRCCOPY || to == nullptr || from == nullptr) return FALSE;

    int64_t columns = width;
    int64_t rows = height;
    int64_t sourceLeft = srcX;
    int64_t sourceTop = srcY;
    int64_t left = destX;
    int64_t top = destY;
    MarkDrawn(destContext);
    if (!ClipSpan(sourceLeft, left, columns, from->width) || !ClipSpan(left, sourceLeft, columns, to->width) ||
        !ClipSpan(sourceTop, top, rows, from->height) || !ClipSpan(top, sourceTop, rows, to->height)) {
        return TRUE;
    }
    // Within one picture the rows may overlap: copy them in the order that
    // reads each row before it is overwritten.
    const bool wholeRows = columns == from->width && columns == to->width;
    const bool upwards = from == to && top > sourceTop;
    for (int64_t i = 0; i < rows; ++i) {
        const int64_t row = upwards ? rows - 1 - i : i;
        if (wholeRows) {
            CopyWholeRow(*from, sourceTop + row, *to, top + row);
        } else {
            std::memmove(to->Row(top + row) + left, from->Row(sourceTop + row) + sourceLeft,
                         size_t(columns) * sizeof(uint32_t));
            to->Touch(top + row, 1);
        }
    }
    return TRUE;
}
