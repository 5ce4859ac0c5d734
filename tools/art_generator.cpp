// ppiyak-art-gen OUT_DIR: paints the game's art (art/) and writes it as
// chicken.ani, foot.ani, mop.ani and back.pcx into OUT_DIR. Every build runs it;
// the same source gives the same bytes every time, so only a file that differs
// (edited by hand, or left by an older generator) is written again.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "art/game_art.h"
#include "tools/art_formats.h"

namespace {

std::vector<AniFrame> ToFrames(const std::vector<Canvas>& canvases) {
    std::vector<AniFrame> frames;
    for (const Canvas& c : canvases) frames.push_back(AniFrame{c.width, c.height, c.pixels});
    return frames;
}

// A file that was there and differed is named, so whoever edited it learns
// that the build put it back; edited art belongs in a folder of its own.
bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    const bool existed = access(path.c_str(), F_OK) == 0;
    switch (UpdateFileBytes(path.c_str(), bytes)) {
        case FileUpdate::UNCHANGED:
            return true;
        case FileUpdate::WRITTEN:
            if (existed) std::fprintf(stderr, "ppiyak-art-gen: %s differed from the generated art: rewritten\n", path.c_str());
            return true;
        case FileUpdate::FAILED:
            break;
    }
    std::fprintf(stderr, "ppiyak-art-gen: %s: cannot write: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ppiyak-art-gen OUT_DIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const bool ok = Write(dir + "chicken.ani", EncodeAniFile(ToFrames(PaintChickenFrames()))) &&
                    Write(dir + "foot.ani", EncodeAniFile(ToFrames(PaintFootFrames()))) &&
                    Write(dir + "mop.ani", EncodeAniFile(ToFrames(PaintMobFrames()))) &&
                    Write(dir + "back.pcx", EncodePcxFile(PaintBackground().pixels.data()));
    return ok ? 0 : 1;
}
