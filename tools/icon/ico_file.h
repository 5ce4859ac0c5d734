// The Windows icon file: square RGBA pictures packed into one .ico, the small
// ones as 32-bit DIBs with their AND mask, 256 pixels as PNG. ppiyak-icon
// (icon_tool.cpp) writes the .exe's icon with it; the Windows build's
// resource script takes the file.
#ifndef PPIYAK_TOOLS_ICON_ICO_FILE_H
#define PPIYAK_TOOLS_ICON_ICO_FILE_H

#include <cstdint>
#include <vector>

struct IcoImage {
    int size;                   // pixels a side, 1 to 256
    std::vector<uint8_t> rgba;  // size * size * 4, rows top to bottom
};

// The .ico's bytes for the images in the order given; an empty vector when an
// image is larger than 256 or its PNG cannot be encoded.
std::vector<uint8_t> EncodeIco(const std::vector<IcoImage>& images);

#endif
