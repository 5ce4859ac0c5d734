// A system with no Korean font: fontconfig is pointed at a font folder
// without Hangul before anything asks it for a font. The layer must say so
// once on standard error and still draw what the font it found has.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "tests/platform/text_canvas.h"
#include "tests/support/headless_fixture.h"

namespace {

const char LATIN_ONLY_FONTS[] = "/usr/share/fonts/truetype/dejavu";

class NoKoreanFontTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        char folder[] = "/tmp/ppiyak-fontconfig-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        std::ofstream config(folder_ + "/fonts.conf");
        config << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << LATIN_ONLY_FONTS << "</dir>\n  <cachedir>"
               << folder_ << "/cache</cachedir>\n</fontconfig>\n";
        config.close();
        setenv("FONTCONFIG_FILE", (folder_ + "/fonts.conf").c_str(), 1);
    }
    void TearDown() override {
        std::system(("rm -rf '" + folder_ + "'").c_str());
        HeadlessTest::TearDown();
    }

    std::string folder_;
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
