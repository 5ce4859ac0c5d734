// Small binary files built inside tests: .ani sprite sets and .pcx pictures
// from a few bytes, written into a temporary folder that goes away with its
// TempDir. Used by the asset tests, the end-to-end tests and the fuzz seeds.
#ifndef PPIYAK_TESTS_FILE_FIXTURES_H
#define PPIYAK_TESTS_FILE_FIXTURES_H

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

inline void AppendInt32(Bytes& out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

inline void AppendBytes(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// The 28-byte magic and a frame count, with no records after it.
inline Bytes AniHeader(int32_t frameCount) {
    const char magic[] = "Vornhaskel ANI FILE VER 2.0";
    Bytes out(magic, magic + sizeof magic);  // 27 characters and the zero byte
    AppendInt32(out, frameCount);
    return out;
}

// One record: width, height, then the pixels as given (any length, so a test
// can write a record that lies about its size).
inline void AppendAniFrame(Bytes& out, int32_t width, int32_t height, const Bytes& pixels) {
    AppendInt32(out, width);
    AppendInt32(out, height);
    AppendBytes(out, pixels);
}

struct AniFrameBytes {
    int32_t width;
    int32_t height;
    Bytes pixels;  // width * height bytes, top row first
};

// A well-formed file holding these frames.
inline Bytes AniFile(const std::vector<AniFrameBytes>& frames) {
    Bytes out = AniHeader(static_cast<int32_t>(frames.size()));
    for (const AniFrameBytes& frame : frames) {
        AppendAniFrame(out, frame.width, frame.height, frame.pixels);
    }
    return out;
}

constexpr int PCX_WIDTH = 640;
constexpr int PCX_HEIGHT = 480;

// A ZSoft header for a 640x480 picture, 8 bits per pixel, one plane,
// run-length encoded; 128 bytes.
inline Bytes PcxHeader() {
    Bytes out(128, 0);
    out[0] = 0x0A;  // manufacturer
    out[1] = 5;     // version 3.0 and later, 256 colours
    out[2] = 1;     // run-length encoding
    out[3] = 8;     // bits per pixel
    auto put16 = [&out](int at, int value) {
        out[at] = static_cast<uint8_t>(value);
        out[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    put16(8, PCX_WIDTH - 1);   // xMax
    put16(10, PCX_HEIGHT - 1); // yMax
    put16(12, 72);
    put16(14, 72);
    out[65] = 1;                // planes
    put16(66, PCX_WIDTH);       // bytes per line
    put16(68, 1);               // colour palette
    return out;
}

// One scan line in the standard encoding: runs of up to 63, never across the
// end of the line; a value of 192 or more always goes as a run.
inline void AppendPcxRow(Bytes& out, const uint8_t* row, int width) {
    int c = 0;
    while (c < width) {
        int n = 1;
        while (c + n < width && n < 63 && row[c + n] == row[c]) {
            ++n;
        }
        if (n == 1 && row[c] < 0xC0) {
            out.push_back(row[c]);
        } else {
            out.push_back(static_cast<uint8_t>(0xC0 | n));
            out.push_back(row[c]);
        }
        c += n;
    }
}

// A well-formed 640x480 file: header, the 480 encoded rows, then the 0x0C
// marker and a 768-byte palette.
inline Bytes PcxFile(const Bytes& picture, const Bytes& palette) {
    Bytes out = PcxHeader();
    for (int r = 0; r < PCX_HEIGHT; ++r) {
        AppendPcxRow(out, picture.data() + r * PCX_WIDTH, PCX_WIDTH);
    }
    out.push_back(0x0C);
    AppendBytes(out, palette);
    return out;
}

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempDir {
public:
    // A random name made with create_directory, which fails on a name that is
    // taken, so two runs never share a folder; it works on every system.
    TempDir() {
        std::random_device seed;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / ("ppiyak-" + std::to_string(seed()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
        }
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path(const std::string& name) const { return (path_ / name).string(); }

    // Writes the bytes to a file of this name and returns its path.
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const std::string path = Path(name);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::filesystem::path path_;
};

}  // namespace fixtures

#endif
