/*
 * Loads small sprite files into the global SpriteBank and checks the result code, the message
 * boxes and the state of the set afterwards. LoadAniFile returns 1 for a good file, -1 with a box
 * for one it cannot open and 0 with another box for one it refuses. A good file's frames go after
 * those already in the set, and a refused file changes nothing. Since the bank outlives a test and
 * owns its pixel blocks, it has to be freed first and zeroed after that, both between tests and
 * between the cases of a loop.
 */
#include "assets/sprite_bank.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/pcx.h"
#include "tests/support/cp949.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/headless_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define PPIYAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in an #if of its own because a compiler without __has_feature could not
// parse it on the same line as the defined() check.
#define PPIYAK_UNDER_ASAN 1
#endif
#endif

namespace {

using fixtures::Bytes;

// The box a load is expected to show. MissingFile goes with the result -1 and WrongFormat with 0.
enum class Box { None, MissingFile, WrongFormat };

// Counts this process's open descriptors through /proc. The one that reads the directory is
// counted too, so only the difference between two calls means anything.
int OpenFileCount() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

class SpriteBankTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        std::memset(SpriteBank, 0, sizeof SpriteBank);
    }
    void TearDown() override {
        // Must come before the memset, which would wipe the only pointers to the blocks. Freeing
        // keeps the sizes and counts, so the memset is needed as well.
        FreeSpriteBank();
        std::memset(SpriteBank, 0, sizeof SpriteBank);
        HeadlessTest::TearDown();
    }

    // Each call writes set.ani anew, so a test can load several files into one set one after the
    // other.
    int Load(int setId, const Bytes& bytes) { return LoadAniFile(setId, dir.Write("set.ani", bytes).c_str()); }

    // Checks that exactly one box, of this kind, was shown since `since` boxes.
    static void ExpectOneBox(Box box, size_t since, const std::string& where) {
        const auto& boxes = platform::RecordedMessageBoxes();
        if (box == Box::None) {
            EXPECT_EQ(boxes.size(), since) << where;
            return;
        }
        // Stops here on a wrong count, because back() needs at least one box in the list.
        ASSERT_EQ(boxes.size(), since + 1) << where;
        const bool missing = box == Box::MissingFile;
        EXPECT_EQ(boxes.back().text, missing ? MISSING_FILE_TEXT : WRONG_FORMAT_TEXT) << where;
        EXPECT_EQ(boxes.back().caption, missing ? MISSING_FILE_CAPTION : WRONG_FORMAT_CAPTION) << where;
        EXPECT_EQ(boxes.back().type, static_cast<unsigned>(MB_OK)) << where;
    }

    fixtures::TempDir dir;
};

// Checks frame k of a set against the bytes it was made from. A frame without pixels must have a
// null pointer, not a block of length 0.
void ExpectFrame(const SpriteSet& set, int k, const fixtures::AniFrameBytes& want) {
    EXPECT_EQ(set.width[k], want.width) << "frame " << k;
    EXPECT_EQ(set.height[k], want.height) << "frame " << k;
    if (want.pixels.empty()) {
        EXPECT_EQ(set.pixels[k], nullptr) << "frame " << k;
    } else {
        ASSERT_NE(set.pixels[k], nullptr) << "frame " << k;
        EXPECT_EQ(Bytes(set.pixels[k], set.pixels[k] + want.pixels.size()), want.pixels) << "frame " << k;
    }
}

// The second file's only frame lands at index 2, after the two already there, and those keep their
// sizes and pixels. The other set checked stays empty.
TEST_F(SpriteBankTest, AppendsFramesInFileOrderAfterThoseLoaded) {
    const std::vector<fixtures::AniFrameBytes> first = {{2, 2, {1, 2, 3, 4}}, {3, 1, {5, 6, 7}}};
    const std::vector<fixtures::AniFrameBytes> second = {{1, 2, {8, 9}}};
    ASSERT_EQ(Load(MOB_SET, fixtures::AniFile(first)), 1);
    ASSERT_EQ(Load(MOB_SET, fixtures::AniFile(second)), 1);

    const SpriteSet& set = SpriteBank[MOB_SET];
    EXPECT_EQ(set.frameCount, 3);
    ExpectFrame(set, 0, first[0]);
    ExpectFrame(set, 1, first[1]);
    ExpectFrame(set, 2, second[0]);
    EXPECT_EQ(SpriteBank[CHICKEN_SET].frameCount, 0);
    ExpectOneBox(Box::None, 0, "good files");
}

// An empty frame takes 8 bytes, counts as a frame and gets no block.
TEST_F(SpriteBankTest, EmptyFramesCountButHoldNoBlock) {
    const std::vector<fixtures::AniFrameBytes> frames = {{0, 0, {}}, {3, 0, {}}, {0, 2, {}}, {1, 1, {7}}};
    ASSERT_EQ(Load(FOOT_SET, fixtures::AniFile(frames)), 1);
    EXPECT_EQ(SpriteBank[FOOT_SET].frameCount, 4);
    for (int k = 0; k < 4; ++k) {
        ExpectFrame(SpriteBank[FOOT_SET], k, frames[k]);
    }
}

// One file and everything its load should do. kind decides whether the path gets a file, a
// directory or nothing at all, and framesAdded is counted on top of the frame the set already
// holds.
struct LoadCase {
    const char* name;
    Bytes bytes;  // the file's content, unless it is missing or a directory
    enum { File, Missing, Directory } kind;
    int result;
    Box box;
    int framesAdded;
};

// The sizes may disagree with the pixels given, as in the cases of a cut, negative or huge record.
Bytes OneRecord(int32_t width, int32_t height, const Bytes& pixels) {
    Bytes out = fixtures::AniHeader(1);
    fixtures::AppendAniFrame(out, width, height, pixels);
    return out;
}

// Takes exactly 28 bytes, so a string of 27 characters brings its terminating zero along as the
// last one. A frame count of 0 follows.
Bytes Magic(const char* magic28) {
    Bytes out(magic28, magic28 + 28);
    fixtures::AppendInt32(out, 0);
    return out;
}

// The set already holds a frame, so "unchanged" means something; every load
// closes its file.
TEST_F(SpriteBankTest, ResultBoxAndSetForEachKindOfFile) {
    const Bytes header = fixtures::AniHeader(0);
    Bytes trailing = OneRecord(1, 1, {4});
    fixtures::AppendBytes(trailing, {1, 2, 3, 4, 5});
    // The set already holds one of its 100 frames, so a count of 100 is refused here though an
    // empty set would have room for it. A count of 0 or less is a good file that adds nothing.
    const LoadCase cases[] = {
        {"missing", {}, LoadCase::Missing, -1, Box::MissingFile, 0},
        {"directory", {}, LoadCase::Directory, -1, Box::MissingFile, 0},
        {"empty", {}, LoadCase::File, 0, Box::WrongFormat, 0},
        {"header cut", Bytes(header.begin(), header.begin() + 20), LoadCase::File, 0, Box::WrongFormat, 0},
        {"version 1.0", Magic("Vornhaskel ANI FILE VER 1.0"), LoadCase::File, 0, Box::WrongFormat, 0},
        {"byte 27 not zero", Magic("Vornhaskel ANI FILE VER 2.0!"), LoadCase::File, 0, Box::WrongFormat, 0},
        {"count cut", Bytes(header.begin(), header.begin() + 31), LoadCase::File, 0, Box::WrongFormat, 0},
        {"record cut", OneRecord(3, 3, {1, 2}), LoadCase::File, 0, Box::WrongFormat, 0},
        {"negative width", OneRecord(-4, 1, {1, 2, 3, 4}), LoadCase::File, 0, Box::WrongFormat, 0},
        {"negative height", OneRecord(1, -4, {1, 2, 3, 4}), LoadCase::File, 0, Box::WrongFormat, 0},
        {"size wraps in 32 bits", OneRecord(0x10000, 0x10000, {1}), LoadCase::File, 0, Box::WrongFormat, 0},
        {"huge size", OneRecord(0x7FFFFFFF, 0x7FFFFFFF, {1}), LoadCase::File, 0, Box::WrongFormat, 0},
        {"more frames than room", fixtures::AniHeader(100), LoadCase::File, 0, Box::WrongFormat, 0},
        {"more than MAX_FRAMES", fixtures::AniHeader(101), LoadCase::File, 0, Box::WrongFormat, 0},
        {"no frames", fixtures::AniHeader(0), LoadCase::File, 1, Box::None, 0},
        {"negative count", fixtures::AniHeader(-3), LoadCase::File, 1, Box::None, 0},
        {"bytes after the last record", trailing, LoadCase::File, 1, Box::None, 1},
    };
    for (const LoadCase& c : cases) {
        // Each case starts from a bank that is freed, zeroed and then given one frame, so no case
        // sees what an earlier one loaded.
        FreeSpriteBank();
        std::memset(SpriteBank, 0, sizeof SpriteBank);
        ASSERT_EQ(Load(MOB_SET, OneRecord(1, 1, {9})), 1);
        // The copy holds the pointers and not the pixels. Comparing it later shows that a failed
        // load also kept the same blocks.
        const SpriteSet before = SpriteBank[MOB_SET];

        // For a missing file the path is only built and nothing is created there.
        std::string path = dir.Path(c.name);
        if (c.kind == LoadCase::File) {
            path = dir.Write(c.name, c.bytes);
        } else if (c.kind == LoadCase::Directory) {
            std::filesystem::create_directory(path);
        }
        // Both counts are taken after the file is prepared, so that only the load itself can
        // change them.
        const size_t boxes = platform::RecordedMessageBoxes().size();
        const int files = OpenFileCount();

        EXPECT_EQ(LoadAniFile(MOB_SET, path.c_str()), c.result) << c.name;
        ExpectOneBox(c.box, boxes, c.name);
        EXPECT_EQ(OpenFileCount(), files) << c.name;
        EXPECT_EQ(SpriteBank[MOB_SET].frameCount, before.frameCount + c.framesAdded) << c.name;
        if (c.framesAdded == 0) {
            EXPECT_EQ(std::memcmp(&SpriteBank[MOB_SET], &before, sizeof before), 0) << c.name;
        }
    }
}

// Cut at every byte, a file loads in full only when all its records survive
// (the cut falls in the bytes after them); otherwise the set stays empty.
TEST_F(SpriteBankTest, EveryTruncationLoadsAllOrNothing) {
    // The header takes 32 bytes and the records 14, 8 and 16, so the records end at byte 70 and
    // the file at 73. Cuts from 70 to 73 load all three frames and shorter ones load none, even a
    // cut at 46, just after the first record, because the count still promises three.
    const std::vector<fixtures::AniFrameBytes> frames = {
        {2, 3, {1, 2, 3, 4, 5, 6}}, {0, 0, {}}, {4, 2, {10, 11, 12, 13, 14, 15, 16, 17}}};
    Bytes whole = fixtures::AniFile(frames);
    const size_t recordsEnd = whole.size();
    fixtures::AppendBytes(whole, {0xAA, 0xBB, 0xCC});
    const SpriteSet empty{};

    // The upper bound is included so that the uncut file is tried too.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        FreeSpriteBank();
        std::memset(SpriteBank, 0, sizeof SpriteBank);
        const size_t boxes = platform::RecordedMessageBoxes().size();
        const int result = Load(CHICKEN_SET, Bytes(whole.begin(), whole.begin() + cut));
        const std::string where = "cut at " + std::to_string(cut);
        if (cut >= recordsEnd) {
            ASSERT_EQ(result, 1) << where;
            ExpectOneBox(Box::None, boxes, where);
            ASSERT_EQ(SpriteBank[CHICKEN_SET].frameCount, 3) << where;
            for (int k = 0; k < 3; ++k) {
                ExpectFrame(SpriteBank[CHICKEN_SET], k, frames[k]);
            }
        } else {
            ASSERT_EQ(result, 0) << where;
            ExpectOneBox(Box::WrongFormat, boxes, where);
            EXPECT_EQ(std::memcmp(&SpriteBank[CHICKEN_SET], &empty, sizeof empty), 0) << where;
        }
    }
}

// With 98 frames loaded, a file of three is refused whole and not used to fill the last two
// places. A file of two then fills the set exactly, with its last frame at index 99. After that
// even a frame without pixels is refused, since it would take a place as well.
TEST_F(SpriteBankTest, SetHoldsAtMostMaxFrames) {
    ASSERT_EQ(Load(FOOT_SET, fixtures::AniFile(std::vector<fixtures::AniFrameBytes>(98, {0, 0, {}}))), 1);
    const SpriteSet full98 = SpriteBank[FOOT_SET];

    EXPECT_EQ(Load(FOOT_SET, fixtures::AniFile({{1, 1, {1}}, {1, 1, {2}}, {1, 1, {3}}})), 0);
    EXPECT_EQ(std::memcmp(&SpriteBank[FOOT_SET], &full98, sizeof full98), 0);

    EXPECT_EQ(Load(FOOT_SET, fixtures::AniFile({{1, 1, {1}}, {1, 1, {2}}})), 1);
    EXPECT_EQ(SpriteBank[FOOT_SET].frameCount, MAX_FRAMES);
    ExpectFrame(SpriteBank[FOOT_SET], 99, {1, 1, {2}});

    EXPECT_EQ(Load(FOOT_SET, OneRecord(0, 0, {})), 0);
    EXPECT_EQ(SpriteBank[FOOT_SET].frameCount, MAX_FRAMES);
}

// A frame bigger than the address space, in a sparse file that really holds
// that many bytes, so only the allocation can fail. Under AddressSanitizer a
// failed new aborts the process instead of throwing, so the case is skipped.
TEST_F(SpriteBankTest, BlockThatCannotBeAllocatedRejectsTheFile) {
#ifdef PPIYAK_UNDER_ASAN
    GTEST_SKIP() << "a failed allocation aborts under AddressSanitizer";
#else
    // The product of the sides must be formed in more than 32 bits: 2^24 x 2^24 is 2^48, which
    // would wrap to 0.
    const int32_t side = 1 << 24;  // 2^48 bytes
    // The process id keeps test runs going on at the same time from sharing the file.
    const std::string path = "/dev/shm/ppiyak-huge-" + std::to_string(getpid()) + ".ani";
    const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    const Bytes record = OneRecord(side, side, {});
    const bool written = write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
    // Extends the file by a hole of 2^48 bytes, which takes up no storage. The file is then as
    // long as its record claims, so it cannot be refused for being too short.
    const bool sized = ftruncate(fd, static_cast<off_t>(record.size()) + (off_t{1} << 48)) == 0;
    close(fd);
    if (!written || !sized) {
        // GTEST_SKIP returns from the test, so the file has to be removed before it.
        unlink(path.c_str());
        GTEST_SKIP() << "no sparse file of 2^48 bytes here";
    }
    // Puts a frame in the set first, so that the comparison at the end can show that the failed
    // load left it alone.
    ASSERT_EQ(Load(MOB_SET, OneRecord(1, 1, {9})), 1);
    const SpriteSet before = SpriteBank[MOB_SET];

    EXPECT_EQ(LoadAniFile(MOB_SET, path.c_str()), 0);
    // Removed straight after the load, before the checks, so that the file goes away whatever they
    // find.
    unlink(path.c_str());
    ExpectOneBox(Box::WrongFormat, 0, "huge block");
    EXPECT_EQ(std::memcmp(&SpriteBank[MOB_SET], &before, sizeof before), 0);
#endif
}

// The pointers refer to an array on the stack, which must not be freed, so ClearSpriteBank may
// only forget them. It has to do so before TearDown, where FreeSpriteBank would otherwise be
// handed that array.
TEST_F(SpriteBankTest, ClearNullsPointersAndFreesNothing) {
    uint8_t notHeap[4] = {1, 2, 3, 4};
    SpriteBank[7].width[5] = 2;
    SpriteBank[7].height[5] = 2;
    SpriteBank[7].frameCount = 6;
    SpriteBank[7].pixels[5] = notHeap;
    // This set's frameCount is still 0, so its pointer is cleared only if the slots past the count
    // are visited too.
    SpriteBank[59].pixels[99] = notHeap;

    ClearSpriteBank();
    EXPECT_EQ(SpriteBank[7].pixels[5], nullptr);
    EXPECT_EQ(SpriteBank[59].pixels[99], nullptr);
    EXPECT_EQ(SpriteBank[7].width[5], 2);
    EXPECT_EQ(SpriteBank[7].height[5], 2);
    EXPECT_EQ(SpriteBank[7].frameCount, 6);
}

// Freeing also sets the pointers to null, which is what makes the second call harmless. frameCount
// stays at 2 and 1 though the pixels are gone, so after a free it no longer tells how many frames
// can be drawn.
TEST_F(SpriteBankTest, FreeKeepsSizesAndCountsAndASecondFreeDoesNothing) {
    ASSERT_EQ(Load(CHICKEN_SET, fixtures::AniFile({{2, 1, {1, 2}}, {1, 3, {3, 4, 5}}})), 1);
    ASSERT_EQ(Load(MOB_SET, OneRecord(1, 1, {6})), 1);
    FreeSpriteBank();
    FreeSpriteBank();
    for (const SpriteSet& set : SpriteBank) {
        for (const uint8_t* pixels : set.pixels) {
            ASSERT_EQ(pixels, nullptr);
        }
    }
    EXPECT_EQ(SpriteBank[CHICKEN_SET].frameCount, 2);
    EXPECT_EQ(SpriteBank[CHICKEN_SET].width[1], 1);
    EXPECT_EQ(SpriteBank[CHICKEN_SET].height[1], 3);
    EXPECT_EQ(SpriteBank[MOB_SET].frameCount, 1);
}

// One failing load, one box: three missing files in a row give three boxes in
// that order.
TEST_F(SpriteBankTest, EachMissingFileShowsItsOwnBox) {
    EXPECT_EQ(LoadAniFile(CHICKEN_SET, dir.Path("chicken.ani").c_str()), -1);
    EXPECT_EQ(LoadAniFile(FOOT_SET, dir.Path("foot.ani").c_str()), -1);
    EXPECT_EQ(LoadAniFile(MOB_SET, dir.Path("mop.ani").c_str()), -1);
    const auto& boxes = platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, MISSING_FILE_TEXT);
        EXPECT_EQ(box.caption, MISSING_FILE_CAPTION);
    }
    for (int setId : {CHICKEN_SET, FOOT_SET, MOB_SET}) {
        EXPECT_EQ(SpriteBank[setId].frameCount, 0);
    }
}

// Unlike a sprite file, a missing background is not reported (what the
// picture keeps then: pcx_test.cpp).
TEST_F(SpriteBankTest, MissingBackgroundShowsNoBox) {
    LoadPcxBackground(dir.Path("back.pcx").c_str());
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

// The constants hold CP949 bytes, so the literals here are converted to that encoding before they
// are compared.
TEST(SpriteBankTextTest, BoxTextsAreTheirCp949Bytes) {
    EXPECT_EQ(std::string(MISSING_FILE_TEXT), ToCp949("파일업어"));
    EXPECT_EQ(std::string(MISSING_FILE_CAPTION), ToCp949("개쇅"));
    EXPECT_EQ(std::string(WRONG_FORMAT_TEXT), ToCp949("파일형식 달라"));
    EXPECT_EQ(std::string(WRONG_FORMAT_CAPTION), ToCp949("멀봐?"));
}

}  // namespace
