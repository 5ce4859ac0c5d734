#include "tests/e2e/e2e_support.h"

#include <windows.h>
#include <mmsystem.h>

#include <iconv.h>

#include <cstring>

#include "app/input.h"
#include "assets/pcx.h"
#include "assets/sprite_bank.h"
#include "game/attack.h"
#include "game/chicken.h"
#include "game/mob.h"
#include "game/random.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/include/platform_control.h"
#include "render/frame_buffer.h"
#include "render/palette.h"
#include "render/presentation.h"
#include "render/text_overlay.h"
#include "tools/png_io.h"

namespace {

constexpr int HUD_LINE_HEIGHT = 24;

}  // namespace

std::string ToCp949(const std::string& utf8) {
    iconv_t converter = iconv_open("CP949", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::string();
    std::string in = utf8;
    std::string out(in.size() * 2 + 1, '\0');
    char* inPointer = &in[0];
    size_t inLeft = in.size();
    char* outPointer = &out[0];
    size_t outLeft = out.size();
    size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1)) return std::string();
    out.resize(out.size() - outLeft);
    return out;
}

void ResetGameGlobals() {
    PlayerChicken.Reset();
    for (Mob& mob : MobPool) {
        mob = Mob{};
    }
    GameStats = GameStatistics{0, 0, 0, 3, 0};
    InputState = InputRecord{};
    FreeSpriteBank();
    std::memset(SpriteBank, 0, sizeof SpriteBank);
    std::memset(BackgroundImage, 0, sizeof BackgroundImage);
}

void PrepareStages(uint32_t seed) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "e2e";
    RegisterClassA(&windowClass);
    MainWindow = CreateWindowExA(0, "e2e", "e2e", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 648, 507, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(MainWindow, SW_SHOWDEFAULT);
    HudFont = CreateFontA(24, 12, 0, 0, FW_NORMAL, 0, 0, 0, HANGEUL_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH, FONT_FACE_NAME);
    InitFrameBuffer();
    BuildRowOffsets();
    ClearSpriteBank();
    LoadAniFile(CHICKEN_SET, "chicken.ani");
    LoadAniFile(FOOT_SET, "foot.ani");
    LoadAniFile(MOB_SET, "mop.ani");
    LoadPcxBackground("back.pcx");
    BuildPalette16();
    GameRandom::srand(seed);
    GameStats.startTime = timeGetTime();
}

void ReleaseStages() {
    FreeSpriteBank();
    DeleteDC(OffscreenDC);
    DeleteObject(OffscreenBitmap);
    DeleteObject(HudFont);
}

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
