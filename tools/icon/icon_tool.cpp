// ppiyak-icon OUT_DIR [SIZE...]: the game's icon, the chicken's head cut from
// body frame 0 of the art generator's chicken, written as
// OUT_DIR/NxN/apps/ppiyakkwang.png at 48, 128 and 256 pixels (the hicolor
// theme's layout) or at the sizes given. The build runs it: the install puts
// the tree in place, and the page takes its 192 and 512 pixel ones.
// ppiyak-icon --ico FILE: the same picture as one Windows .ico at the sizes
// Explorer, the taskbar and Alt+Tab ask for; the Windows build embeds it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "art/game_art.h"
#include "tools/icon/ico_file.h"
#include "tools/icon/icon.h"
#include "tools/png_io.h"

namespace {

// The chick is all head: the square around it in body frame 0, comb to
// chin and tail to beak, with the wing and the start of the hammer's handle.
constexpr int HEAD_LEFT = 14;
constexpr int HEAD_TOP = 8;
constexpr int HEAD_SIZE = 96;
constexpr int DESKTOP_SIZES[] = {48, 128, 256};
constexpr int WINDOWS_SIZES[] = {16, 24, 32, 48, 64, 256};
constexpr int LARGEST_SIZE = 4096;

std::vector<uint8_t> Head() {
    const Canvas body = PaintChickenFrames().at(0);
    return CutSquareRgba(body.pixels, body.width, HEAD_LEFT, HEAD_TOP, HEAD_SIZE);
}

int WriteIco(const char* path) {
    const std::vector<uint8_t> head = Head();
    std::vector<IcoImage> images;
    for (int size : WINDOWS_SIZES) images.push_back({size, ScaleSquareRgba(head, HEAD_SIZE, size)});
    const std::vector<uint8_t> bytes = EncodeIco(images);
    FILE* file = std::fopen(path, "wb");
    bool ok = file != nullptr && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file != nullptr) ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "ppiyak-icon: %s: cannot write\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--ico") == 0) return WriteIco(argv[2]);
    std::vector<int> sizes(std::begin(DESKTOP_SIZES), std::end(DESKTOP_SIZES));
    if (argc > 2) sizes.clear();
    bool usable = argc >= 2 && argv[1][0] != '-';
    for (int i = 2; i < argc; ++i) {
        sizes.push_back(std::atoi(argv[i]));
        usable = usable && sizes.back() >= 1 && sizes.back() <= LARGEST_SIZE;
    }
    if (!usable) {
        std::fprintf(stderr, "usage: ppiyak-icon OUT_DIR [SIZE...] (sizes 1 to %d) | ppiyak-icon --ico FILE\n", LARGEST_SIZE);
        return 2;
    }
    const std::vector<uint8_t> head = Head();
    for (int size : sizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        const std::string path = (dir / "ppiyakkwang.png").string();
        const std::vector<uint8_t> icon = ScaleSquareRgba(head, HEAD_SIZE, size);
        if (!WritePngRgba(path.c_str(), size, size, icon.data())) {
            std::fprintf(stderr, "ppiyak-icon: %s: cannot write\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
