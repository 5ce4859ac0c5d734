#include "tests/e2e/e2e_support.h"

#include <windows.h>

#include "platform/gdi/gdi_objects.h"
#include "platform/include/platform_control.h"
#include "render/frame_buffer.h"
#include "render/presentation.h"
#include "render/text_overlay.h"
#include "tools/png_io.h"

namespace {

constexpr int HUD_LINE_HEIGHT = 24;

}  // namespace

Pixels WindowPixels() {
    const uint32_t* pixels = platform::HeadlessPixels();
    return Pixels(pixels, pixels + platform::HeadlessWidth() * platform::HeadlessHeight());
}

Pixels OffscreenPixels() {
    platform::Picture* picture = platform::TargetPicture(platform::LookupDC(OffscreenDC));
    return picture != nullptr ? picture->pixels : Pixels();
}

Pixels HudReference(const std::vector<std::string>& lines) {
    PresentFrame();
    for (size_t line = 0; line < lines.size(); ++line) {
        if (!lines[line].empty()) {
            DrawOutlinedText(0, static_cast<int>(line) * HUD_LINE_HEIGHT, lines[line].c_str());
        }
    }
    return OffscreenPixels();
}

// Each line's outline reaches one row into its neighbours' cells.
int HudLineTop(int line) { return line == 0 ? 0 : line * HUD_LINE_HEIGHT + 1; }
int HudLineBottom(int line) { return line * HUD_LINE_HEIGHT + HUD_LINE_HEIGHT - 2; }

::testing::AssertionResult RowsMatch(const Pixels& actual, const Pixels& expected, int firstRow, int lastRow,
                                     const std::string& name) {
    const size_t width = SCREEN_WIDTH;
    if (actual.size() != size_t(SCREEN_PIXELS) || expected.size() != size_t(SCREEN_PIXELS)) {
        return ::testing::AssertionFailure() << name << ": a picture is not 640x480";
    }
    for (int y = firstRow; y <= lastRow; ++y) {
        for (size_t x = 0; x < width; ++x) {
            size_t i = y * width + x;
            if (actual[i] != expected[i]) {
                std::string base = std::string(E2E_FAILURE_DIR) + "/" + name;
                WritePng((base + "-expected.png").c_str(), SCREEN_WIDTH, SCREEN_HEIGHT, expected.data());
                WritePng((base + "-actual.png").c_str(), SCREEN_WIDTH, SCREEN_HEIGHT, actual.data());
                return ::testing::AssertionFailure()
                       << name << ": first difference at (" << x << ", " << y << "): 0x" << std::hex << actual[i]
                       << " instead of 0x" << expected[i] << "; pictures in " << base << "-*.png";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult HudLineShows(int line, const std::string& text, const std::string& name) {
    std::vector<std::string> lines(line + 1);
    lines[line] = text;
    Pixels actual = WindowPixels();
    return RowsMatch(actual, HudReference(lines), HudLineTop(line), HudLineBottom(line), name);
}
