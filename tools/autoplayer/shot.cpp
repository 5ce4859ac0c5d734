// ppiyak-shot OUT.png [FRAME]: plays a game on the headless backend with the
// autoplayer, in the current folder (where the art files are), saves the
// picture of one frame (400 unless given) as a PNG and closes the window.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "platform/include/platform_control.h"
#include "tools/autoplayer/autoplayer.h"
#include "tools/png_io.h"

namespace {

constexpr long DEFAULT_FRAME = 400;

int Usage() {
    std::fprintf(stderr, "usage: ppiyak-shot OUT.png [FRAME]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) return Usage();
    const char* outPath = argv[1];
    long wanted = DEFAULT_FRAME;
    if (argc == 3) {
        char* end = nullptr;
        wanted = std::strtol(argv[2], &end, 10);
        if (*end != '\0' || wanted < 1) return Usage();
    }

    platform::SelectBackend(platform::Backend::Headless);
    ResetAutoplayer(AUTOPLAYER_NO_LIMIT);
    long frames = 0;
    bool taken = false;
    bool written = false;
    platform::SetPresentHook([&] {
        if (taken) return;
        if (++frames == wanted) {
            written = WritePng(outPath, platform::HeadlessWidth(), platform::HeadlessHeight(),
                               platform::HeadlessPixels());
            taken = true;
            platform::InjectCloseButton();
            return;
        }
        AutoplayerStep();
    });
    static char commandLine[] = "";
    WinMain(nullptr, nullptr, commandLine, SW_SHOWDEFAULT);

    if (!taken) {
        std::fprintf(stderr, "ppiyak-shot: the game ended after %ld frames, before frame %ld\n", frames, wanted);
        return 1;
    }
    if (!written) {
        std::fprintf(stderr, "ppiyak-shot: %s: cannot write the picture\n", outPath);
        return 1;
    }
    return 0;
}
