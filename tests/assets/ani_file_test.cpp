/*
 * Writes byte sequences to a temporary file, runs ReadAniFile on them and checks the status, the
 * frames and, in one test, where reading stopped. The sequences follow one layout: 28 bytes of
 * magic, a 32-bit frame count with its low byte first, then for each frame a width, a height and
 * the pixels. The fixture's Read opens and closes the file around each call, so a test deals only
 * with bytes and results. A successful read replaces the caller's frames, while a refused file
 * leaves them alone.
 */
#include "assets/ani_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "tests/support/file_fixtures.h"

namespace {

using fixtures::Bytes;

class AniFileTest : public ::testing::Test {
protected:
    // Reads the bytes as a file; *end gets the read position afterwards.
    AniStatus Read(const Bytes& bytes, int32_t room, std::vector<AniFrame>& frames, long* end = nullptr) {
        FILE* file = std::fopen(dir.Write("test.ani", bytes).c_str(), "rb");
        EXPECT_NE(file, nullptr);
        // EXPECT_NE only records the failure and carries on, so the null pointer must still be
        // kept from the reader.
        if (!file) {
            return AniStatus::BadMagic;
        }
        const AniStatus status = ReadAniFile(file, room, frames);
        if (end) {
            *end = std::ftell(file);
        }
        std::fclose(file);
        return status;
    }

    fixtures::TempDir dir;
};

// Frames with a side of 0 have no pixel bytes but still count and keep their sizes, such as 4 x 0.
// The bytes after the last record must stay unread, which the read position shows.
TEST_F(AniFileTest, ReadsFramesInFileOrderAndNothingAfterThem) {
    const std::vector<fixtures::AniFrameBytes> frames = {
        {2, 3, {1, 2, 3, 4, 5, 6}},
        {0, 0, {}},
        {4, 0, {}},
        {0, 7, {}},
        {1, 1, {255}},
    };
    Bytes bytes = fixtures::AniFile(frames);
    // Taken before the extra bytes are appended, so it marks the end of the last record.
    const long recordsEnd = static_cast<long>(bytes.size());
    fixtures::AppendBytes(bytes, {'j', 'u', 'n', 'k', 0xFF, 0xFF, 0xFF, 0x7F});

    std::vector<AniFrame> read;
    long end = 0;
    ASSERT_EQ(Read(bytes, 100, read, &end), AniStatus::Ok);
    EXPECT_EQ(end, recordsEnd);
    ASSERT_EQ(read.size(), frames.size());
    for (size_t n = 0; n < frames.size(); ++n) {
        EXPECT_EQ(read[n].width, frames[n].width) << "frame " << n;
        EXPECT_EQ(read[n].height, frames[n].height) << "frame " << n;
        EXPECT_EQ(read[n].pixels, frames[n].pixels) << "frame " << n;
    }
}

TEST_F(AniFileTest, CountOfZeroOrLessReadsNoFrames) {
    for (int32_t count : {0, -1, -3, INT32_MIN}) {
        Bytes bytes = fixtures::AniHeader(count);
        if (count != 0) {
            fixtures::AppendAniFrame(bytes, 1, 1, {9});
        }
        // Starts with one frame, so the empty result shows that a successful read clears what the
        // vector held.
        std::vector<AniFrame> read(1);
        EXPECT_EQ(Read(bytes, 100, read), AniStatus::Ok) << count;
        EXPECT_TRUE(read.empty()) << count;
    }
}

// A count equal to the room is accepted and one more is refused: two frames fit a room of 2, but
// not of 1 or 0.
TEST_F(AniFileTest, RoomLimitsTheFrameCount) {
    const Bytes two = fixtures::AniFile({{1, 1, {1}}, {1, 1, {2}}});
    std::vector<AniFrame> read;
    EXPECT_EQ(Read(two, 2, read), AniStatus::Ok);
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(Read(two, 1, read), AniStatus::TooManyFrames);
    EXPECT_EQ(Read(two, 0, read), AniStatus::TooManyFrames);
}

// With room for anything (as the art tool reads), a count far beyond what the
// file holds is found where the file ends, without setting memory aside for it.
TEST_F(AniFileTest, HugeCountEndsWithTheFile) {
    Bytes bytes = fixtures::AniHeader(INT32_MAX);
    fixtures::AppendAniFrame(bytes, 1, 1, {1});
    std::vector<AniFrame> read;
    EXPECT_EQ(Read(bytes, INT32_MAX, read), AniStatus::Truncated);
}

// Copies exactly 28 bytes, so the string needs at least 27 characters. With 27, the terminating
// zero becomes byte 27; with 28, as in the case ending in X, the last character takes its place.
Bytes WithMagic(const char* magic28) {
    Bytes out(magic28, magic28 + 28);
    fixtures::AppendInt32(out, 0);
    return out;
}

Bytes Concat(Bytes a, const Bytes& b) {
    fixtures::AppendBytes(a, b);
    return a;
}

// The sizes are written as given and need not agree with the pixels, which lets a case claim more
// than the file holds.
Bytes OneRecord(int32_t width, int32_t height, const Bytes& pixels) {
    Bytes out = fixtures::AniHeader(1);
    fixtures::AppendAniFrame(out, width, height, pixels);
    return out;
}

// Each damaged shape is refused with its reason, and frames keeps what it held.
TEST_F(AniFileTest, DamagedFilesAreRefusedWhole) {
    // 32 bytes: the magic and a count of 0. Cutting it at 27 falls inside the magic, cutting it at
    // 30 inside the count.
    const Bytes header = fixtures::AniHeader(0);
    // A file that ends inside the count, a width or a height is Truncated, but one with fewer
    // pixels than its size claims is BadSize. Some sizes are chosen to pass a careless check: -2 x
    // -2 gives 4, just the number of pixels present, and 0x10000 x 0x10000 is 2^32, which is 0 in
    // 32 bits.
    const struct {
        const char* name;
        Bytes bytes;
        AniStatus status;
    } cases[] = {
        {"empty", {}, AniStatus::BadMagic},
        {"27 bytes", Bytes(header.begin(), header.begin() + 27), AniStatus::BadMagic},
        {"version 1.0", WithMagic("Vornhaskel ANI FILE VER 1.0"), AniStatus::BadMagic},
        {"byte 27 not zero", WithMagic("Vornhaskel ANI FILE VER 2.0X"), AniStatus::BadMagic},
        {"lower case", WithMagic("vornhaskel ANI FILE VER 2.0"), AniStatus::BadMagic},
        {"count cut", Bytes(header.begin(), header.begin() + 30), AniStatus::Truncated},
        {"no record", fixtures::AniHeader(1), AniStatus::Truncated},
        {"width only", Concat(fixtures::AniHeader(1), {2, 0, 0, 0}), AniStatus::Truncated},
        {"height cut", Concat(fixtures::AniHeader(1), {2, 0, 0, 0, 2, 0}), AniStatus::Truncated},
        {"pixels cut", OneRecord(2, 2, {1, 2, 3}), AniStatus::BadSize},
        {"second record cut", Concat(fixtures::AniHeader(2), {1, 0, 0, 0, 1, 0, 0, 0, 9, 1, 0, 0, 0}),
         AniStatus::Truncated},
        {"negative width", OneRecord(-1, 2, {1, 2}), AniStatus::BadSize},
        {"negative height", OneRecord(2, -1, {1, 2}), AniStatus::BadSize},
        {"both negative", OneRecord(-2, -2, {1, 2, 3, 4}), AniStatus::BadSize},
        {"size wraps to 0 in 32 bits", OneRecord(0x10000, 0x10000, Bytes(16, 1)), AniStatus::BadSize},
        {"largest size", OneRecord(INT32_MAX, INT32_MAX, Bytes(16, 1)), AniStatus::BadSize},
        {"too many frames", fixtures::AniHeader(101), AniStatus::TooManyFrames},
    };
    for (const auto& c : cases) {
        std::vector<AniFrame> read(1);
        // A mark no case contains, so a frame that was replaced or changed would show.
        read[0].width = 77;
        EXPECT_EQ(Read(c.bytes, 100, read), c.status) << c.name;
        ASSERT_EQ(read.size(), 1u) << c.name;
        EXPECT_EQ(read[0].width, 77) << c.name;
    }
}

}  // namespace
