// The .ani sprite-set format and its checked reader, shared by LoadAniFile and
// the art tool. The reader takes a whole file or nothing: every read is
// checked, so a damaged file is one error, never a partial set.
#ifndef PPIYAK_ASSETS_ANI_FILE_H
#define PPIYAK_ASSETS_ANI_FILE_H

#include <cstdint>
#include <cstdio>
#include <vector>

// 27 characters and a zero byte open every file.
constexpr char ANI_MAGIC[] = "Vornhaskel ANI FILE VER 2.0";
constexpr int ANI_HEADER_SIZE = 28;

enum class AniStatus {
    Ok,
    BadMagic,       // shorter than the header, or not the magic
    Truncated,      // ends before the frame count or inside a frame record
    TooManyFrames,  // more frames than the set has room for
    BadSize,        // negative width or height, or a size the file cannot hold
    NoMemory,       // a pixel block could not be allocated
};

struct AniFrame {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels;  // width * height indices, top row first
};

// Reads a file from its start. room is how many frames may be taken; frames is
// filled only when the result is Ok. Bytes after the last record are not read.
AniStatus ReadAniFile(FILE* file, int32_t room, std::vector<AniFrame>& frames);

// A short English description for tools, e.g. "file ends inside a frame record".
const char* AniStatusText(AniStatus status);

#endif
