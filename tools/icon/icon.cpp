/*
 * Cuts a square out of a palette picture as RGBA and resamples such squares to other sizes.
 * Scaling treats the two axes alike: Shares lists the source pixels under each new pixel along one
 * axis, and ScaleSquareRgba multiplies a row share by a column share to weigh each source pixel.
 * All sums are integers, rounded once at the end.
 */
#include "tools/icon/icon.h"

#include <algorithm>

#include "render/palette.h"
#include "tools/art_formats.h"

namespace {

struct Share {
    int source;
    uint64_t weight;  // in 1/to of a source pixel
};

// The source pixels under each new pixel along one axis: new pixel d spans
// [d * from, (d + 1) * from) and source pixel s spans [s * to, (s + 1) * to).
std::vector<std::vector<Share>> Shares(int from, int to) {
    // The weights for one new pixel add up to from. Going from 3 to 2, pixel 0 spans [0, 3) and
    // takes source 0 with weight 2 and source 1 with weight 1; pixel 1 spans [3, 6) and takes
    // source 1 with 1 and source 2 with 2.
    std::vector<std::vector<Share>> shares(to);
    for (int d = 0; d < to; ++d) {
        const int64_t begin = int64_t(d) * from, end = begin + from;
        for (int s = int(begin / to); s < from && int64_t(s) * to < end; ++s) {
            const int64_t lo = std::max<int64_t>(begin, int64_t(s) * to);
            const int64_t hi = std::min<int64_t>(end, int64_t(s + 1) * to);
            if (hi > lo) shares[d].push_back({s, uint64_t(hi - lo)});
        }
    }
    return shares;
}

}  // namespace

std::vector<uint8_t> CutSquareRgba(const std::vector<uint8_t>& indices, int width, int left, int top, int size) {
    // A width of 0 or less gives height 0, so every pixel counts as outside and the square stays
    // see-through. An incomplete last row is dropped.
    const int height = width > 0 ? int(indices.size() / width) : 0;
    const Palette8Table& palette = BuiltInPalette8();
    std::vector<uint8_t> rgba(size_t(size) * size * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int sx = left + x, sy = top + y;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
            const uint8_t index = indices[size_t(sy) * width + sx];
            if (index == TRANSPARENT_INDEX) continue;
            uint8_t* out = &rgba[(size_t(y) * size + x) * 4];
            out[0] = palette[index][0];
            out[1] = palette[index][1];
            out[2] = palette[index][2];
            out[3] = 255;
        }
    return rgba;
}

std::vector<uint8_t> ScaleSquareRgba(const std::vector<uint8_t>& rgba, int from, int to) {
    const std::vector<std::vector<Share>> shares = Shares(from, to);
    const uint64_t area = uint64_t(from) * from;  // the weight of one whole new pixel
    std::vector<uint8_t> out(size_t(to) * to * 4, 0);
    for (int y = 0; y < to; ++y)
        for (int x = 0; x < to; ++x) {
            uint64_t alpha = 0, colour[3] = {0, 0, 0};
            for (const Share& sy : shares[y])
                for (const Share& sx : shares[x]) {
                    const uint8_t* in = &rgba[(size_t(sy.source) * from + sx.source) * 4];
                    const uint64_t w = sy.weight * sx.weight * in[3];
                    alpha += w;
                    for (int c = 0; c < 3; ++c) colour[c] += w * in[c];
                }
            // Nothing visible lies under this pixel: it stays all zero, and the division by alpha
            // is avoided.
            if (alpha == 0) continue;
            uint8_t* pixel = &out[(size_t(y) * to + x) * 4];
            // Adding half the divisor rounds to nearest. Going from 2 to 1 with two opaque pixels
            // of red 200 and two see-through ones, alpha is 510 and area 4, so red stays 200 and
            // the new alpha is 128.
            for (int c = 0; c < 3; ++c) pixel[c] = uint8_t((colour[c] + alpha / 2) / alpha);
            pixel[3] = uint8_t((alpha + area / 2) / area);
        }
    return out;
}
