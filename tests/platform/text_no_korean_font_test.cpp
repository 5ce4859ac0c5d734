// A system with no Korean font: fontconfig is pointed at a font folder
// without Hangul before anything asks it for a font. The layer must say so
// once on standard error and still draw what the font it found has.
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/platform/text_canvas.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/headless_fixture.h"

namespace {

const char LATIN_ONLY_FONTS[] = "/usr/share/fonts/truetype/dejavu";

class NoKoreanFontTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        const std::string config = folder_.Path("fonts.conf");
        ASSERT_NE(config, "fonts.conf") << "no temporary folder";
        std::ofstream file(config);
        file << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << LATIN_ONLY_FONTS << "</dir>\n  <cachedir>"
             << folder_.Path("cache") << "</cachedir>\n</fontconfig>\n";
        file.close();
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
    }

    const fixtures::TempDir folder_;  // made for this run, removed with it
};

TEST_F(NoKoreanFontTest, SaysSoOnceAndDrawsLatin) {
    Canvas canvas(300, 40, 0x000000);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), RGB(255, 255, 255));

    testing::internal::CaptureStderr();
    HFONT hud = GameFont(24, 12);
    HFONT other = CreateFontA(30, 15, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier");
    SelectObject(canvas.dc(), hud);
    PutText(canvas.dc(), 0, 0, "AB\xB0\xA1");  // AB가
    SelectObject(canvas.dc(), other);
    PutText(canvas.dc(), 0, 0, "\xB0\xA1");
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    PutText(canvas.dc(), 0, 0, "\xB0\xA1");
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_NE(said.find("no Korean font"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;

    int latinInk = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) latinInk += canvas.At(x, y) == 0xFFFFFF;
    EXPECT_GT(latinInk, 0);
    DeleteObject(hud);
    DeleteObject(other);
}

}  // namespace
