/*
 * Reads PNGs through libpng's row-by-row interface and writes them through its simplified
 * png_image one. ReadPng opens the file and checks the signature, then ReadPngBody decodes the
 * rest; a libpng error there jumps out through OnPngError, which leaves its text in the caller's
 * error string. The writers first bring their pixels or palette into a layout libpng knows, then
 * share ImageOf for the header. Calls share no state, so they may come in any order.
 */
#include "tools/png_io.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

// Large enough for any sprite sheet; keeps a damaged header from asking for gigabytes.
constexpr uint32_t MAX_SIDE = 8192;

// libpng requires that an error handler does not return, hence the jump to the setjmp in
// ReadPngBody. The temporary strings die with the assignment, before the jump, so it skips no
// destructor here.
void OnPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = std::string("damaged PNG (") + message + ")";
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints warnings to stderr; a picture with mere warnings
// still loads.
void OnPngWarning(png_structp, png_const_charp) {}

// Fills image from an open file whose signature has been read; libpng errors
// jump back here. Only plain data lives in this frame across the jump.
bool ReadPngBody(FILE* file, PngImage& image, std::string& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 when first passed and nonzero when OnPngError jumps back, so this block also
    // cleans up after every later libpng error.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    // ReadPng has consumed the 8 signature bytes; without this libpng would look for them in the
    // bytes that follow.
    png_set_sig_bytes(png, 8);
    // Must precede png_read_info, which checks the header against these limits. At 8192 by 8192
    // the RGBA buffer takes 256 MiB.
    png_set_user_limits(png, MAX_SIDE, MAX_SIDE);
    png_read_info(png, info);

    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.indexed = colorType == PNG_COLOR_TYPE_PALETTE;
    // Gives 7 passes for an interlaced file, else 1. Each pass goes over all rows and fills in
    // more pixels, so the buffer must survive from one pass to the next.
    const int passes = png_set_interlace_handling(png);

    if (image.indexed) {
        // Spreads 1, 2 and 4 bit indices to a byte each, which the row size check below relies on.
        png_set_packing(png);
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &entries, &count);
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != width) {
            error = "unsupported PNG layout";
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }

        image.indices.assign(size_t(width) * height, 0);
        for (int pass = 0; pass < passes; ++pass)
            for (uint32_t y = 0; y < height; ++y) png_read_row(png, &image.indices[size_t(y) * width], nullptr);

        image.palette.assign(size_t(count) * 3, 0);
        for (int i = 0; i < count; ++i) {
            image.palette[i * 3 + 0] = entries[i].red;
            image.palette[i * 3 + 1] = entries[i].green;
            image.palette[i * 3 + 2] = entries[i].blue;
        }
        image.rgba.assign(size_t(width) * height * 4, 0);
        for (size_t p = 0; p < image.indices.size(); ++p) {
            const int index = image.indices[p];
            // A file may hold indices beyond its palette: 4 bits reach 15 even when only 10
            // entries are stored.
            if (index >= count) {
                error = "palette index out of range";
                png_destroy_read_struct(&png, &info, nullptr);
                return false;
            }
            std::memcpy(&image.rgba[p * 4], &image.palette[index * 3], 3);
            // tRNS may list fewer alphas than the palette has entries, or be absent (alphaCount
            // 0); the rest are opaque.
            image.rgba[p * 4 + 3] = index < alphaCount ? alphas[index] : 255;
        }
    } else {
        // These transforms bring grey, RGB and 16-bit files to 8-bit RGBA, with 255 as alpha where
        // the file has none.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        if (!(colorType & PNG_COLOR_MASK_ALPHA)) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != size_t(width) * 4) {
            error = "unsupported PNG layout";
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }

        image.rgba.assign(size_t(width) * height * 4, 0);
        for (int pass = 0; pass < passes; ++pass)
            for (uint32_t y = 0; y < height; ++y) png_read_row(png, &image.rgba[size_t(y) * width * 4], nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool ReadPng(const char* path, PngImage& image, std::string& error) {
    image = PngImage();
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    unsigned char signature[8];
    bool ok = std::fread(signature, 1, 8, file) == 8 && png_sig_cmp(signature, 0, 8) == 0;
    if (!ok)
        error = "not a PNG file";
    else
        ok = ReadPngBody(file, image, error);
    std::fclose(file);
    // A failure midway leaves some fields filled; the caller gets an empty image instead.
    if (!ok) image = PngImage();
    return ok;
}

namespace {

// The header of a picture for libpng's simplified writer.
png_image ImageOf(int width, int height, uint32_t format) {
    png_image image;
    // The simplified interface wants every field it is not given to be zero, and the version set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.format = format;
    return image;
}

// One PNG file; a colormap means 256 entries.
bool WriteImage(const char* path, int width, int height, uint32_t format, const void* pixels,
                const void* colormap) {
    png_image image = ImageOf(width, height, format);
    image.colormap_entries = colormap != nullptr ? 256 : 0;
    // The zero stride means rows packed without padding.
    const bool ok = png_image_write_to_file(&image, path, 0, pixels, 0, colormap) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace

bool WritePng(const char* path, int width, int height, const uint32_t* xrgb) {
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (size_t p = 0; p < size_t(width) * height; ++p) {
        // For example 0x00FF8040 becomes the bytes 255, 128, 64.
        rgb[p * 3 + 0] = uint8_t(xrgb[p] >> 16);
        rgb[p * 3 + 1] = uint8_t(xrgb[p] >> 8);
        rgb[p * 3 + 2] = uint8_t(xrgb[p]);
    }
    return WriteImage(path, width, height, PNG_FORMAT_RGB, rgb.data(), nullptr);
}

bool WritePngRgba(const char* path, int width, int height, const uint8_t* rgba) {
    return WriteImage(path, width, height, PNG_FORMAT_RGBA, rgba, nullptr);
}

std::vector<uint8_t> EncodePngRgba(int width, int height, const uint8_t* rgba) {
    png_image image = ImageOf(width, height, PNG_FORMAT_RGBA);
    // The first call asks for the size, the second fills the buffer.
    png_alloc_size_t size = 0;
    std::vector<uint8_t> bytes;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr) != 0) {
        bytes.resize(size);
        if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba, 0, nullptr) == 0) bytes.clear();
        // Trims the buffer to the length the second call reported; after a failure it stays empty.
        bytes.resize(bytes.empty() ? 0 : size);
    }
    png_image_free(&image);
    return bytes;
}

bool WritePngIndexed(const char* path, int width, int height, const uint8_t* indices,
                     const uint8_t palette[256][3], int transparentIndex) {
    uint8_t colormap[256][4];
    for (int i = 0; i < 256; ++i) {
        std::memcpy(colormap[i], palette[i], 3);
        // With -1 no entry matches, so all stay opaque.
        colormap[i][3] = i == transparentIndex ? 0 : 255;
    }
    return WriteImage(path, width, height, PNG_FORMAT_RGBA_COLORMAP, indices, colormap);
}
