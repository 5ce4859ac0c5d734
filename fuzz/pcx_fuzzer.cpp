// libFuzzer target for LoadPcxBackground: any file decodes into the 640x480
// picture without reading or writing outside it; a file with no picture data
// at all decodes to index 255 everywhere.
#include <cstring>

#include "assets/pcx.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = WriteInputFile(data, size);
    memset(BackgroundImage, 0, sizeof BackgroundImage);
    LoadPcxBackground(path);
    if (size <= PCX_HEADER_SIZE) {
        for (uint8_t index : BackgroundImage) Require(index == 255, "a file without picture data left a pixel not 255");
    }
    return 0;
}
