// The art the build ships, checked through the game's own loaders and drawing:
// frame counts, the fixed geometry it is drawn for (hit areas, foot offsets,
// the ground the mobs walk on), and that the generator repeats itself byte for
// byte. Also writes scene-0..3.png next to the test, the four body frames in a
// game-like scene, for people to look at.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "assets/pcx.h"
#include "assets/sprite_bank.h"
#include "game/chicken.h"
#include "game/mob.h"
#include "platform/include/platform_control.h"
#include "render/frame_buffer.h"
#include "render/palette.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/headless_fixture.h"
#include "tools/art_formats.h"
#include "tools/png_io.h"

namespace {

// Where the game draws a foot: chicken position + table value - this bias.
constexpr int FOOT_BIAS_X = 100;
constexpr int FOOT_BIAS_Y = 90;

// Because both corners belong to the area, loops over a Rect run with <=, and a width is right -
// left + 1: CHICKEN_HIT covers 24 by 18 pixels (432 in all) and MOB_HIT 51 by 12.
struct Rect {
    int left, top, right, bottom;  // both corners included
};
// Sprite coordinates, not screen ones. With the chicken at 170,200, as in the scene test, this
// area covers columns 451 to 474 and rows 423 to 440 of the screen.
constexpr Rect CHICKEN_HIT = {281, 223, 304, 240};
constexpr Rect MOB_HIT = {20, 14, 70, 25};

std::string ArtPath(const char* name) { return std::string(PPIYAK_ART_DIR) + "/" + name; }

// A file that cannot be opened gives an empty vector and no error, so two missing files would
// compare equal. The generator test asserts that the shipped bytes are not empty for that reason.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Rows are stored one after another, each as long as this frame's own width. Nothing is checked
// here, so the caller must know that x and y lie inside the frame.
uint8_t Pixel(int set, int frame, int x, int y) {
    const SpriteSet& s = SpriteBank[set];
    return s.pixels[frame][y * s.width[frame] + x];
}

// Places outside the frame count as see-through, which lets the foot test probe any position,
// negative ones included. The bounds must stay in front of the Pixel call, which would otherwise
// read out of range.
bool Opaque(int set, int frame, int x, int y) {
    const SpriteSet& s = SpriteBank[set];
    return x >= 0 && y >= 0 && x < s.width[frame] && y < s.height[frame] &&
           Pixel(set, frame, x, y) != TRANSPARENT_INDEX;
}

class ShippedArtTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The bank is global, so stale counts or pointers must not pass for freshly loaded art.
        // Clearing it frees nothing; TearDown has to have released the earlier sprites.
        std::memset(SpriteBank, 0, sizeof SpriteBank);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to index a
        // set that did not load.
        ASSERT_EQ(LoadAniFile(CHICKEN_SET, ArtPath("chicken.ani").c_str()), 1);
        ASSERT_EQ(LoadAniFile(FOOT_SET, ArtPath("foot.ani").c_str()), 1);
        ASSERT_EQ(LoadAniFile(MOB_SET, ArtPath("mop.ani").c_str()), 1);
        std::memset(BackgroundImage, 0, sizeof BackgroundImage);
        // The result is not looked at here, but the picture was zeroed first and index 0 is not
        // ground, so a load that wrote nothing fails the background test.
        LoadPcxBackground(ArtPath("back.pcx").c_str());
    }
    void TearDown() override {
        // Must come before the memset, which would wipe the entries that say what to free.
        FreeSpriteBank();
        std::memset(SpriteBank, 0, sizeof SpriteBank);
        std::memset(BackgroundImage, 0, sizeof BackgroundImage);
        // The scene test fills these globals; they are put back so that no mob or chicken pose
        // carries over into another test.
        std::memset(MobPool, 0, sizeof MobPool);
        PlayerChicken.Reset();
        HeadlessTest::TearDown();
    }
};

TEST_F(ShippedArtTest, LoadsWithTheFramesTheGameDraws) {
    EXPECT_EQ(SpriteBank[CHICKEN_SET].frameCount, 4);
    EXPECT_EQ(SpriteBank[FOOT_SET].frameCount, 8);
    EXPECT_EQ(SpriteBank[MOB_SET].frameCount, 8);
    // Catches a load that returned 1 but still put up a message on the way.
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
    for (int set : {CHICKEN_SET, FOOT_SET, MOB_SET})
        for (int f = 0; f < SpriteBank[set].frameCount; ++f) {
            EXPECT_GT(SpriteBank[set].width[f], 0) << set << "/" << f;
            EXPECT_GT(SpriteBank[set].height[f], 0) << set << "/" << f;
        }
}

TEST_F(ShippedArtTest, MobIsCompactRecolouredAndSolidUnderItsHitArea) {
    const SpriteSet& mob = SpriteBank[MOB_SET];
    for (int f = 0; f < mob.frameCount; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        const int w = mob.width[f], h = mob.height[f];
        // Column 70 and row 25 belong to the hit area, so widths from 71 to 90 and heights from 26
        // to 45 pass.
        ASSERT_LE(w, 90);
        ASSERT_LE(h, 45);
        ASSERT_GT(w, MOB_HIT.right);
        ASSERT_GT(h, MOB_HIT.bottom);
        // Stricter than the chicken's area: all 612 pixels must be opaque in each frame. ASSERT
        // stops at the first hole instead of printing hundreds of them.
        for (int y = MOB_HIT.top; y <= MOB_HIT.bottom; ++y)
            for (int x = MOB_HIT.left; x <= MOB_HIT.right; ++x)
                ASSERT_TRUE(Opaque(MOB_SET, f, x, y)) << "see-through at " << x << "," << y;
        // See-through corners show that the opaque hit area was not reached by simply filling the
        // whole rectangle.
        for (const auto& corner : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
            EXPECT_FALSE(Opaque(MOB_SET, f, corner.first, corner.second));
        int opaque = 0, recoloured = 0;
        // Both counts come from one pass over the frame. Doubling one side later avoids a
        // division: of 1000 opaque pixels, 501 recoloured ones pass and 500 do not.
        for (int i = 0; i < w * h; ++i) {
            opaque += mob.pixels[f][i] != TRANSPARENT_INDEX;
            recoloured += mob.pixels[f][i] == RECOLOR_INDEX;
        }
        // Most of the figure wears the mob's own colour.
        EXPECT_GT(recoloured * 2, opaque);
        // The last frame is compared with frame 0, so the step where the walk cycle starts over
        // must show movement too.
        const int next = (f + 1) % mob.frameCount;
        EXPECT_NE(std::memcmp(mob.pixels[f], mob.pixels[next], size_t(w) * h), 0) << "no step to frame " << next;
    }
}

// The fraction of the chicken's hit area, in body frame f, that is opaque.
double HitAreaCover(int f) {
    // The inner loop's comma expression counts each pixel in all, opaque or not, so all ends at
    // 432 and the division is never by zero.
    int opaque = 0, all = 0;
    for (int y = CHICKEN_HIT.top; y <= CHICKEN_HIT.bottom; ++y)
        for (int x = CHICKEN_HIT.left; x <= CHICKEN_HIT.right; ++x, ++all) opaque += Opaque(CHICKEN_SET, f, x, y);
    return double(opaque) / all;
}

TEST_F(ShippedArtTest, EveryBodyFrameMarksWhereTheStrikeLands) {
    const SpriteSet& body = SpriteBank[CHICKEN_SET];
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        // Checked before the cover is measured, so a frame that is too small is reported as such
        // and not as a poorly covered hit area.
        ASSERT_GT(body.width[f], CHICKEN_HIT.right);
        ASSERT_GT(body.height[f], CHICKEN_HIT.bottom);
        // 0.6 of 432 pixels is 259.2, so at least 260 must be opaque.
        EXPECT_GT(HitAreaCover(f), 0.6);
    }
    // Frames 0 and 3 are compared at equal coordinates below, which needs one size for both.
    ASSERT_EQ(body.width[0], body.width[3]);
    ASSERT_EQ(body.height[0], body.height[3]);
    // The hammer head comes down on the mark in the last strike frame.
    int changed = 0, all = 0;
    for (int y = CHICKEN_HIT.top; y <= CHICKEN_HIT.bottom; ++y)
        for (int x = CHICKEN_HIT.left; x <= CHICKEN_HIT.right; ++x, ++all)
            changed += Pixel(CHICKEN_SET, 0, x, y) != Pixel(CHICKEN_SET, 3, x, y);
    // More than a third of the area must differ: 145 pixels pass (435 > 432), 144 do not.
    EXPECT_GT(changed * 3, all);
    // Frames 0 and 1 are a bob, not one picture twice.
    EXPECT_NE(std::memcmp(body.pixels[0], body.pixels[1], size_t(body.width[0]) * body.height[0]), 0);
}

TEST_F(ShippedArtTest, FeetHangFromTheBodyInEveryPose) {
    for (int row = 0; row < 4; ++row)
        for (int foot = 0; foot < 2; ++foot)
            for (int f = 0; f < 8; ++f) {
                SCOPED_TRACE(testing::Message() << "body frame " << row << ", foot "
                                                << "AB"[foot] << " frame " << f);
                // A table row holds x and y for foot A, then x and y for foot B, so foot 1 reads
                // entries 2 and 3.
                const int fx = FootOffsetTable[row][foot * 2] - FOOT_BIAS_X;
                const int fy = FootOffsetTable[row][foot * 2 + 1] - FOOT_BIAS_Y;
                // The top of the leg: the middle of the foot sprite's first opaque row.
                const SpriteSet& feet = SpriteBank[FOOT_SET];
                // top stays -1 until an opaque pixel is found, and the outer loop ends after the
                // row that has one. If row 2 is opaque at 5, 6 and 9, the result is top 2, first
                // 5, last 9, and the body is probed at fx + 7.
                int top = -1, first = 0, last = 0;
                for (int y = 0; y < feet.height[f] && top < 0; ++y)
                    for (int x = 0; x < feet.width[f]; ++x)
                        if (Opaque(FOOT_SET, f, x, y)) {
                            // Has to run before top is set, since top < 0 is what marks the row's
                            // first opaque pixel; last simply moves on with each further one.
                            if (top < 0) first = x;
                            top = y;
                            last = x;
                        }
                ASSERT_GE(top, 0);
                ASSERT_LE(top, 4) << "the leg does not start at the top of the sprite";
                EXPECT_TRUE(Opaque(CHICKEN_SET, row, fx + (first + last) / 2, fy + top))
                    << "the leg's top at " << fx + (first + last) / 2 << "," << fy + top << " is off the body";
            }
}

// All three ranges include both ends, which makes 28 indices in total.
bool IsGround(uint8_t index) {
    return (index >= 48 && index <= 63) || (index >= 192 && index <= 199) || (index >= 216 && index <= 219);
}

TEST_F(ShippedArtTest, BackgroundIsGroundBelowAndCalmBehindTheScores) {
    int ground = 0, below = 0, groundAbove = 0, above = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool isGround = IsGround(BackgroundImage[y * 640 + x]);
            // Rows 200 to 309 count for neither side, so the place where the ground begins may
            // move within them without failing the test.
            if (y >= 310) {
                ++below;
                ground += isGround;
            } else if (y < 200) {
                ++above;
                groundAbove += isGround;
            }
        }
    // The lower part has 170 rows, 108800 pixels, of which more than 103360 must be ground. The
    // upper part has 128000, of which fewer than 1280 may be.
    EXPECT_GT(ground, below * 95 / 100);
    EXPECT_LT(groundAbove, above / 100);

    // White text with a black outline goes in the top-left corner.
    std::set<uint8_t> hud;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) hud.insert(BackgroundImage[y * 640 + x]);
    EXPECT_LE(hud.size(), 8u);
    for (uint8_t index : {0, 15, 16, 31}) EXPECT_EQ(hud.count(index), 0u) << int(index);

    const std::vector<uint8_t> file = ReadBytes(ArtPath("back.pcx"));
    // 128 header bytes plus 769 at the end; the assertion also keeps the indexing from the end of
    // the file in range.
    ASSERT_GT(file.size(), 128u + 769u);
    EXPECT_EQ(PcxHeaderProblem(file.data()), nullptr);
    // The palette takes 256 * 3 = 768 bytes at the very end, so its mark is the byte 769 from the
    // end.
    EXPECT_EQ(file[file.size() - 769], 0x0C);
    EXPECT_EQ(std::memcmp(&file[file.size() - 768], BuiltInPalette8(), 768), 0);
}

// The frame buffer as XRGB, each 5-bit channel widened by bit replication.
std::vector<uint32_t> FrameAsXrgb() {
    std::vector<uint32_t> out(SCREEN_PIXELS);
    for (int i = 0; i < SCREEN_PIXELS; ++i) {
        // Copying the top bits into the low ones keeps both ends of the scale exact: 0 stays 0, 31
        // becomes 255 and 16 becomes 132.
        const auto widen = [](uint32_t c) { return (c << 3) | (c >> 2); };
        const uint16_t p = FrameBuffer[i];
        out[i] = widen((p >> 10) & 31) << 16 | widen((p >> 5) & 31) << 8 | widen(p & 31);
    }
    return out;
}

TEST_F(ShippedArtTest, SceneShowsTheStrikeAtTheChickensHitArea) {
    BuildPalette16();
    BuildRowOffsets();
    // A few mobs where they walk, in different colours and steps, clear of the hit area.
    const struct {
        int x, y, frame, color;
    } mobs[] = {{470, 312, 0, 12},  {300, 336, 3, 180}, {545, 380, 5, 44},  {60, 420, 1, 104},
                {250, 455, 6, 200}, {600, 470, 2, 9},   {-20, 500, 4, 170}, {150, 330, 7, 60}};
    CopyBackground();
    // Taken before anything is drawn on it, this copy is what all four poses are compared with.
    const std::vector<uint16_t> background(FrameBuffer, FrameBuffer + SCREEN_PIXELS);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(testing::Message() << "body frame " << row);
        // Wipes the previous pose, whose pixels would otherwise count as changed in this one.
        CopyBackground();
        for (size_t i = 0; i < std::size(mobs); ++i) {
            // Each field is set again in every round, so the scene does not depend on what Draw
            // may do to a mob.
            Mob& mob = MobPool[i];
            mob.x = mobs[i].x;
            mob.y = mobs[i].y;
            mob.frame = uint8_t(mobs[i].frame);
            mob.color = uint8_t(mobs[i].color);
            mob.alive = 1;
            mob.Draw();
        }
        PlayerChicken.x = 170;
        PlayerChicken.y = 200;
        // Gives 0, 5, 10 and 15, the counter values taken here for body frames 0 to 3.
        PlayerChicken.bodyCounter = row * 5;
        // Foot A goes through frames 3, 4, 5, 6 and foot B through 3, 2, 1, 0; the added 8 keeps
        // B's operand positive.
        PlayerChicken.footFrameA = (3 + row) % 8;
        PlayerChicken.footFrameB = (3 + 8 - row) % 8;
        PlayerChicken.Draw();

        int changed = 0, all = 0;
        for (int y = CHICKEN_HIT.top; y <= CHICKEN_HIT.bottom; ++y)
            for (int x = CHICKEN_HIT.left; x <= CHICKEN_HIT.right; ++x, ++all) {
                // The 170 and 200 repeat the chicken's position set above and must change together
                // with it.
                const int i = (200 + y) * SCREEN_WIDTH + 170 + x;
                changed += FrameBuffer[i] != background[i];
            }
        // At least 217 of the 432 pixels must differ from the empty scene.
        EXPECT_GT(changed * 2, all);
        const std::string path = std::string(PPIYAK_SCENE_DIR) + "/scene-" + std::to_string(row) + ".png";
        EXPECT_TRUE(WritePng(path.c_str(), SCREEN_WIDTH, SCREEN_HEIGHT, FrameAsXrgb().data())) << path;
    }
}

TEST(ArtGenerator, WritesTheSameBytesEveryRun) {
    fixtures::TempDir dir;
    const std::string command = std::string("'") + PPIYAK_ART_GEN + "' '" + dir.Path("") + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so WIFEXITED comes first: a generator
    // killed by a signal must not pass.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    for (const char* name : {"chicken.ani", "foot.ani", "mop.ani", "back.pcx"}) {
        const std::vector<uint8_t> shipped = ReadBytes(ArtPath(name));
        ASSERT_FALSE(shipped.empty()) << name;
        EXPECT_TRUE(ReadBytes(dir.Path(name)) == shipped) << name << " differs between two runs";
    }
}

// Each build runs the generator over the build's art folder: a file someone
// edited is put back (and named), the others are left alone, time stamp and all.
TEST(ArtGenerator, RewritesOnlyTheFilesThatDiffer) {
    fixtures::TempDir dir;
    // The shell empties the errors file on each run, so in the end it holds only what the second
    // run said.
    const std::string command = std::string("'") + PPIYAK_ART_GEN + "' '" + dir.Path("") + "' 2>'" +
                                dir.Path("errors") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // A day back is far enough that a rewritten file shows a different time even where time stamps
    // are coarse.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (const char* name : {"chicken.ani", "foot.ani", "mop.ani", "back.pcx"})
        std::filesystem::last_write_time(dir.Path(name), old);
    std::vector<uint8_t> edited = ReadBytes(ArtPath("mop.ani"));
    // XOR with a non-zero value always changes the byte while the length stays the same, so only a
    // comparison of contents can notice the edit.
    edited[edited.size() / 2] ^= 0x55;
    ASSERT_TRUE(WriteFileBytes(dir.Path("mop.ani").c_str(), edited));
    // The edit itself renewed the time stamp; setting it back means a later change can only come
    // from the generator.
    std::filesystem::last_write_time(dir.Path("mop.ani"), old);

    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(ReadBytes(dir.Path("mop.ani")) == ReadBytes(ArtPath("mop.ani"))) << "the edit survived";
    EXPECT_NE(std::filesystem::last_write_time(dir.Path("mop.ani")), old);
    for (const char* name : {"chicken.ani", "foot.ani", "back.pcx"})
        EXPECT_EQ(std::filesystem::last_write_time(dir.Path(name)), old) << name << " was written again";
    const std::vector<uint8_t> errors = ReadBytes(dir.Path("errors"));
    const std::string said(errors.begin(), errors.end());
    EXPECT_NE(said.find("mop.ani"), std::string::npos) << said;
    EXPECT_EQ(said.find("chicken.ani"), std::string::npos) << said;
}

}  // namespace
