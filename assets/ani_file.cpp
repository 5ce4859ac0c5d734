#include "assets/ani_file.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Fills out with n bytes or reports false; a short read leaves out undefined.
bool ReadBytes(FILE* file, void* out, size_t n) {
    return std::fread(out, 1, n, file) == n;
}

bool ReadInt32(FILE* file, int32_t* value) {
    uint8_t b[4];
    if (!ReadBytes(file, b, sizeof b)) {
        return false;
    }
    *value = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                  static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    return true;
}

// Bytes from the read position to the end of the file, or -1 if the file
// cannot seek; the read position is kept.
int64_t BytesLeft(FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        return -1;
    }
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here) {
        return -1;
    }
    return static_cast<int64_t>(end) - here;
}

}  // namespace

// Every size is checked against what is left of the file before anything is
// allocated, so a damaged header cannot ask for a huge block.
AniStatus ReadAniFile(FILE* file, int32_t room, std::vector<AniFrame>& frames) {
    char header[ANI_HEADER_SIZE];
    if (!ReadBytes(file, header, sizeof header) || std::memcmp(header, ANI_MAGIC, sizeof header) != 0) {
        return AniStatus::BadMagic;
    }
    int32_t count;
    if (!ReadInt32(file, &count)) {
        return AniStatus::Truncated;
    }
    if (count <= 0) {
        frames.clear();
        return AniStatus::Ok;
    }
    if (count > room) {
        return AniStatus::TooManyFrames;
    }
    int64_t left = BytesLeft(file);
    if (left < 0) {
        return AniStatus::Truncated;
    }

    std::vector<AniFrame> read;
    try {
        // Every record takes at least 8 bytes, so a lying count reserves no more than the file holds.
        read.reserve(static_cast<size_t>(std::min<int64_t>(count, left / 8)));
        for (int32_t n = 0; n < count; ++n) {
            AniFrame frame;
            if (!ReadInt32(file, &frame.width) || !ReadInt32(file, &frame.height)) {
                return AniStatus::Truncated;
            }
            left -= 8;
            if (frame.width < 0 || frame.height < 0) {
                return AniStatus::BadSize;
            }
            // Both factors are below 2^31, so the product fits in 64 bits.
            const int64_t size = static_cast<int64_t>(frame.width) * frame.height;
            if (size > left) {
                return AniStatus::BadSize;
            }
            frame.pixels.resize(static_cast<size_t>(size));
            if (size > 0 && !ReadBytes(file, frame.pixels.data(), static_cast<size_t>(size))) {
                return AniStatus::Truncated;
            }
            left -= size;
            read.push_back(std::move(frame));
        }
    } catch (const std::bad_alloc&) {
        return AniStatus::NoMemory;
    }
    frames = std::move(read);
    return AniStatus::Ok;
}

const char* AniStatusText(AniStatus status) {
    switch (status) {
        case AniStatus::Ok:
            return "ok";
        case AniStatus::BadMagic:
            return "not an .ani file (no \"Vornhaskel ANI FILE VER 2.0\" header)";
        case AniStatus::Truncated:
            return "file ends before its frame count or inside a frame record";
        case AniStatus::TooManyFrames:
            return "more frames than the set has room for";
        case AniStatus::BadSize:
            return "negative frame size, or a frame larger than the rest of the file";
        case AniStatus::NoMemory:
            return "out of memory for a frame's pixels";
    }
    return "unknown error";
}
