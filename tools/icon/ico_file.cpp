#include "tools/icon/ico_file.h"

#include "tools/png_io.h"

namespace {

// The icon file's layout: a 6-byte header, a 16-byte entry per image, then
// the images, each a PNG or a BITMAPINFOHEADER with its pixels and mask.
constexpr int HEADER_SIZE = 6;
constexpr int ENTRY_SIZE = 16;
constexpr int BITMAP_HEADER_SIZE = 40;
constexpr int ICON_TYPE = 1;
// Windows reads PNG only from Vista on and only wants it where DIBs grow
// large: the 256-pixel image alone is stored so.
constexpr int PNG_SIZE = 256;
// Pixels at most this opaque are see-through in the AND mask, for programs
// that draw the mask and ignore the alpha channel.
constexpr uint8_t MASKED_ALPHA = 127;

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A 32-bit DIB twice the picture's height (colour rows, then the mask's), rows
// bottom to top, colours in BGRA; mask rows are padded to 32 bits.
std::vector<uint8_t> EncodeDib(const IcoImage& image) {
    const int side = image.size;
    const size_t maskRow = size_t((side + 31) / 32) * 4;
    std::vector<uint8_t> out;
    Put32(out, BITMAP_HEADER_SIZE);
    Put32(out, uint32_t(side));
    Put32(out, uint32_t(side * 2));
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits a pixel
    Put32(out, 0);   // BI_RGB
    Put32(out, uint32_t(size_t(side) * side * 4 + maskRow * side));
    for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution, colours used and important
    for (int y = side - 1; y >= 0; --y) {
        for (int x = 0; x < side; ++x) {
            const uint8_t* p = &image.rgba[(size_t(y) * side + x) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    for (int y = side - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskRow, 0);
        for (int x = 0; x < side; ++x) {
            if (image.rgba[(size_t(y) * side + x) * 4 + 3] <= MASKED_ALPHA) row[x / 8] |= uint8_t(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

std::vector<uint8_t> EncodeIco(const std::vector<IcoImage>& images) {
    std::vector<std::vector<uint8_t>> bodies;
    for (const IcoImage& image : images) {
        if (image.size < 1 || image.size > PNG_SIZE) return {};
        bodies.push_back(image.size == PNG_SIZE ? EncodePngRgba(image.size, image.size, image.rgba.data())
                                                : EncodeDib(image));
        if (bodies.back().empty()) return {};
    }
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, ICON_TYPE);
    Put16(out, uint32_t(images.size()));
    uint32_t offset = uint32_t(HEADER_SIZE + ENTRY_SIZE * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // A side of 256 is written as 0, the one value a byte cannot hold.
        const uint8_t side = uint8_t(images[i].size % 256);
        out.insert(out.end(), {side, side, 0, 0});  // width, height, no palette, reserved
        Put16(out, 1);                              // planes
        Put16(out, 32);                             // bits a pixel
        Put32(out, uint32_t(bodies[i].size()));
        Put32(out, offset);
        offset += uint32_t(bodies[i].size());
    }
    for (const std::vector<uint8_t>& body : bodies) out.insert(out.end(), body.begin(), body.end());
    return out;
}
