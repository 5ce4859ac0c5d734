// The background picture and its PCX loader. RunGame calls LoadPcxBackground
// once; CopyBackground reads BackgroundImage every frame. The art tool decodes
// with DecodePcxPicture too.
#ifndef PPIYAK_ASSETS_PCX_H
#define PPIYAK_ASSETS_PCX_H

#include <cstdint>
#include <cstdio>

constexpr int PCX_HEADER_SIZE = 128;

// 640x480 palette indices in the row order of FrameBuffer; all 0 until loaded.
extern uint8_t BackgroundImage[640 * 480];

// Decodes "back.pcx"-style picture data into BackgroundImage; a missing file
// leaves it as it is, with no message.
void LoadPcxBackground(const char* fileName);

// Skips the 128-byte header and decodes 480 run-length rows of 640 indices from
// file into picture; past the end of the file every byte reads as 255.
void DecodePcxPicture(FILE* file, uint8_t* picture);

// 1 if the file opens for reading, else 0.
int FileExists(const char* fileName);
// The file's size in bytes; 0 if it cannot be opened.
int FileSize(const char* fileName);

#endif
