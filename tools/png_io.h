// PNG files for the tools: the art tool reads and writes frames and pictures
// with these, the screenshot tool saves frames with WritePng, the icon tool
// its icons with WritePngRgba and EncodePngRgba. libpng inside; nothing of
// the game calls them.
#ifndef PPIYAK_TOOLS_PNG_IO_H
#define PPIYAK_TOOLS_PNG_IO_H

#include <cstdint>
#include <string>
#include <vector>

struct PngImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;  // 4 bytes per pixel, rows top to bottom
    // Palette-based files also keep their own indices and palette, so a picture
    // written by WritePngIndexed reads back index for index.
    bool indexed = false;
    std::vector<uint8_t> indices;  // width * height, when indexed
    std::vector<uint8_t> palette;  // 3 bytes per entry, when indexed
};

// Reads any PNG (grey, RGB, palette, with or without alpha, 1-16 bits). On
// failure returns false and sets error to a short reason.
bool ReadPng(const char* path, PngImage& image, std::string& error);

// 24-bit RGB PNG from XRGB pixels (blue in the lowest byte, the top byte ignored).
bool WritePng(const char* path, int width, int height, const uint32_t* xrgb);

// 32-bit RGBA PNG, 4 bytes a pixel in that order (the desktop icon).
bool WritePngRgba(const char* path, int width, int height, const uint8_t* rgba);
// The same PNG's bytes, for a file that holds PNGs inside (the Windows icon);
// empty when libpng fails.
std::vector<uint8_t> EncodePngRgba(int width, int height, const uint8_t* rgba);

// 8-bit palette PNG. palette holds 256 RGB entries of 8-bit components;
// transparentIndex (or -1 for none) is written fully see-through.
bool WritePngIndexed(const char* path, int width, int height, const uint8_t* indices,
                     const uint8_t palette[256][3], int transparentIndex);

#endif
