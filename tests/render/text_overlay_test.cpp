// The head-up-display lines and the banners, checked by picture: each one is
// compared with the same text drawn by plain TextOutA calls at the positions,
// sizes and colours it must use.
#include "render/text_overlay.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "render/presentation.h"
#include "tests/platform/text_canvas.h"
#include "tests/support/cp949.h"
#include "tests/support/headless_fixture.h"

namespace {

const uint32_t BACKDROP = 0x336699;
const COLORREF BLACK = RGB(0, 0, 0);
const COLORREF WHITE = RGB(255, 255, 255);

// 1200점 게임 시간 :  35초
const char HUD_LINE[] = "1200\xC1\xA1 \xB0\xD4\xC0\xD3 \xBD\xC3\xB0\xA3 :  35\xC3\xCA";

class TextOverlayTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        screen_ = std::make_unique<Canvas>(640, 480, BACKDROP);
        OffscreenDC = screen_->dc();
        HudFont = GameFont(24, 12);
    }
    void TearDown() override {
        SelectObject(OffscreenDC, GetStockObject(SYSTEM_FONT));
        DeleteObject(HudFont);
        HudFont = nullptr;
        OffscreenDC = nullptr;
        screen_.reset();
        HeadlessTest::TearDown();
    }

    const Canvas& Screen() const { return *screen_; }
    void ClearScreen() { screen_->Fill(BACKDROP); }

    // What a banner must look like: black copies right, left, below and above
    // (x, y), then white at (x, y), in a font of the given cell.
    static void DrawExpectedBanner(Canvas& canvas, int height, int width, int x, int y, const char* text) {
        HFONT font = GameFont(height, width);
        HGDIOBJ previous = SelectObject(canvas.dc(), font);
        SetTextColor(canvas.dc(), BLACK);
        PutText(canvas.dc(), x + 1, y, text);
        PutText(canvas.dc(), x - 1, y, text);
        PutText(canvas.dc(), x, y + 1, text);
        PutText(canvas.dc(), x, y - 1, text);
        SetTextColor(canvas.dc(), WHITE);
        PutText(canvas.dc(), x, y, text);
        SelectObject(canvas.dc(), previous);
        DeleteObject(font);
    }

private:
    std::unique_ptr<Canvas> screen_;
};

struct StageBannerCase {
    int stage, size;
    const char* text;
    int fontHeight, fontWidth, x, y;  // the font it must use and where the white copy goes
};

TEST_F(TextOverlayTest, StageBannerSizeAndPlace) {
    const StageBannerCase cases[] = {
        {1, 50, "STAGE 1", 100, 50, 145, 215},
        {1, 1, "STAGE 1", 2, 1, 317, 240},
        {12, 25, "STAGE 12", 50, 25, 220, 228},
        {3, 7, "STAGE 3", 14, 7, 296, 237},  // 7 x 7 = 49 halves to 24; 7 / 2 to 3
    };
    for (const StageBannerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " size " << c.size);
        Canvas expected(640, 480, BACKDROP);
        SetBkMode(expected.dc(), TRANSPARENT);
        DrawExpectedBanner(expected, c.fontHeight, c.fontWidth, c.x, c.y, c.text);
        ASSERT_GT(expected.Count(0xFFFFFF), 0);
        ClearScreen();
        DrawStageBanner(c.stage, c.size);
        EXPECT_TRUE(SamePicture(Screen(), expected));
    }
}

struct ResultBannerCase {
    int size;
    uint8_t success;
    const char* text;
    int fontHeight, fontWidth, x, y;
};

TEST_F(TextOverlayTest, ResultBannerTextSizeAndPlace) {
    const ResultBannerCase cases[] = {
        {50, 1, "STAGE CLEAR!!", 112, 56, -5, 215},
        {0, 1, "STAGE CLEAR!!", 12, 6, 320, 240},
        {7, 1, "STAGE CLEAR!!", 26, 13, 275, 237},  // 13 x 7 = 91 halves to 45
        {50, 0, "STAGE FAILED!!", 112, 56, -30, 215},
        {20, 2, "STAGE FAILED!!", 52, 26, 180, 230},
        {7, 255, "STAGE FAILED!!", 26, 13, 271, 237},
    };
    for (const ResultBannerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " success " << int(c.success));
        Canvas expected(640, 480, BACKDROP);
        SetBkMode(expected.dc(), TRANSPARENT);
        DrawExpectedBanner(expected, c.fontHeight, c.fontWidth, c.x, c.y, c.text);
        ASSERT_GT(expected.Count(0xFFFFFF), 0);
        ClearScreen();
        SetBkMode(OffscreenDC, TRANSPARENT);  // as the head-up display leaves it
        DrawResultBanner(c.size, c.success);
        EXPECT_TRUE(SamePicture(Screen(), expected));
    }
}

// On the last frame the size is -1: the unsigned product puts the text some
// two thousand million pixels off the left edge.
TEST_F(TextOverlayTest, ResultBannerAtSizeMinusOneShowsNothing) {
    for (uint8_t success : {uint8_t(0), uint8_t(1)}) {
        SetBkMode(OffscreenDC, OPAQUE);  // even cell backgrounds would show if it landed anywhere
        DrawResultBanner(-1, success);
        EXPECT_EQ(Screen().Count(BACKDROP), 640 * 480);
    }
}

// The result banner draws in whatever background mode the DC has; the stage
// banner sets transparent itself.
TEST_F(TextOverlayTest, OnlyTheStageBannerSetsTheBackgroundMode) {
    Canvas opaque(640, 480, BACKDROP);
    DrawExpectedBanner(opaque, 52, 26, 190, 230, "STAGE CLEAR!!");
    SetBkMode(OffscreenDC, OPAQUE);
    DrawResultBanner(20, 1);
    EXPECT_TRUE(SamePicture(Screen(), opaque));

    Canvas transparent(640, 480, BACKDROP);
    SetBkMode(transparent.dc(), TRANSPARENT);
    DrawExpectedBanner(transparent, 40, 20, 250, 230, "STAGE 2");
    ClearScreen();
    SetBkMode(OffscreenDC, OPAQUE);
    DrawStageBanner(2, 20);
    EXPECT_TRUE(SamePicture(Screen(), transparent));
}

// A head-up-display line is white glyphs, black wherever a white pixel is one
// step away sideways or up or down and the pixel itself is not white, and the
// picture below everywhere else, also where the line runs off the edges.
TEST_F(TextOverlayTest, OutlinedTextIsWhiteRingedInBlack) {
    const int positions[][2] = {{0, 0}, {-3, -8}, {420, 465}};
    for (const auto& p : positions) {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
        // The white glyphs alone, with a one-pixel border round the screen
        // for those just off it whose outline still reaches in.
        Canvas glyphs(642, 482, 0);
        SelectObject(glyphs.dc(), HudFont);
        SetBkMode(glyphs.dc(), TRANSPARENT);
        SetTextColor(glyphs.dc(), WHITE);
        PutText(glyphs.dc(), p[0] + 1, p[1] + 1, HUD_LINE);
        ASSERT_GT(glyphs.Count(0xFFFFFF), 0);
        SelectObject(glyphs.dc(), GetStockObject(SYSTEM_FONT));

        ClearScreen();
        DrawOutlinedText(p[0], p[1], HUD_LINE);
        auto white = [&](int x, int y) { return glyphs.At(x + 1, y + 1) == 0xFFFFFF; };
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const uint32_t want = white(x, y) ? 0xFFFFFF
                                : white(x - 1, y) || white(x + 1, y) || white(x, y - 1) || white(x, y + 1)
                                    ? 0x000000
                                    : BACKDROP;
                ASSERT_EQ(Screen().At(x, y), want) << x << ", " << y;
            }
        }
    }
}

TEST_F(TextOverlayTest, PlainTextIsWhiteWithoutOutline) {
    Canvas expected(640, 480, BACKDROP);
    SelectObject(expected.dc(), HudFont);
    SetBkMode(expected.dc(), TRANSPARENT);
    SetTextColor(expected.dc(), WHITE);
    PutText(expected.dc(), 33, 101, HUD_LINE);
    SelectObject(expected.dc(), GetStockObject(SYSTEM_FONT));
    DrawPlainText(33, 101, HUD_LINE);
    EXPECT_GT(Screen().Count(0xFFFFFF), 0);
    EXPECT_TRUE(SamePicture(Screen(), expected));
}

// What each operation leaves in the DC for the next: white text, the
// background mode, and the font selected.
struct StateCase {
    const char* name;
    std::function<void()> draw;
    bool leavesHudFont;  // otherwise the font selected before stays
    int backMode;        // the mode afterwards, when the DC was opaque before
};

TEST_F(TextOverlayTest, LeavesWhiteTextAndItsFont) {
    const StateCase cases[] = {
        {"outlined", [] { DrawOutlinedText(0, 24, HUD_LINE); }, true, TRANSPARENT},
        {"plain", [] { DrawPlainText(0, 24, HUD_LINE); }, true, TRANSPARENT},
        {"stage banner", [] { DrawStageBanner(1, 30); }, false, TRANSPARENT},
        {"result banner", [] { DrawResultBanner(30, 1); }, false, OPAQUE},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        HGDIOBJ before = GetStockObject(SYSTEM_FONT);
        SelectObject(OffscreenDC, before);
        SetBkMode(OffscreenDC, OPAQUE);
        SetTextColor(OffscreenDC, RGB(1, 2, 3));
        const int objects = platform::LiveGdiObjects();
        c.draw();
        EXPECT_EQ(SetTextColor(OffscreenDC, RGB(1, 2, 3)), WHITE);
        EXPECT_EQ(SetBkMode(OffscreenDC, OPAQUE), c.backMode);
        EXPECT_EQ(SelectObject(OffscreenDC, before), c.leavesHudFont ? HudFont : before);
        EXPECT_EQ(platform::LiveGdiObjects(), objects);
    }
}

// Every banner frame of a stage creates and deletes its font: a whole run of
// them, as RunStage drives them over the head-up display, leaves the number
// of GDI objects where it was and the head-up-display font selected.
TEST_F(TextOverlayTest, BannerRunsLeaveNoObjectsBehind) {
    const int objects = platform::LiveGdiObjects();
    for (int tick = 2; tick < 100; ++tick) {
        DrawOutlinedText(0, 0, HUD_LINE);
        DrawStageBanner(1, tick <= 50 ? tick : 100 - tick);
    }
    for (int tick = 2; tick <= 101; ++tick) {
        DrawOutlinedText(0, 0, HUD_LINE);
        DrawResultBanner(tick <= 50 ? tick : 100 - tick, 0);
    }
    EXPECT_EQ(platform::LiveGdiObjects(), objects);
    EXPECT_EQ(SelectObject(OffscreenDC, GetStockObject(SYSTEM_FONT)), HudFont);
}

TEST(FontFaceName, IsGulimCheInCp949) {
    EXPECT_EQ(std::string(FONT_FACE_NAME), ToCp949("\uAD74\uB9BC\uCCB4"));  // 굴림체
}

}  // namespace
