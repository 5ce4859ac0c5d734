// ppiyak-art run as a process: the round trips an artist relies on, the
// summary it prints, and one clear line and a failing status for bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "assets/ani_file.h"
#include "assets/pcx.h"
#include "render/palette.h"
#include "tests/support/file_fixtures.h"
#include "tools/art_formats.h"
#include "tools/png_io.h"

namespace {

// Drives the ppiyak-art program through the shell and judges it by its exit status, its two output
// streams and the files it leaves. The fixture turns an argument list into a command, and its
// helpers write PNG inputs and decode the results in this process, so a round trip is compared as
// palette indices and not as file bytes. Status 0 means success, 1 an input or output that could
// not be used, 2 a wrong command line. Each test works in the folder of its own fixture object,
// while runs within one test share that folder and the two files that catch the output.
struct Result {
    int status;  // the exit status, or -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, so a lost capture looks the same as a
// silent tool.
std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class ArtToolTest : public ::testing::Test {
protected:
    // Each argument goes between single quotes, which keeps spaces and shell signs literal; an
    // argument must therefore not hold a single quote itself.
    Result Run(const std::vector<std::string>& args) {
        std::string command = std::string("'") + PPIYAK_ART_TOOL + "'";
        for (const std::string& arg : args) command += " '" + arg + "'";
        // Every call writes over the same two files, so only the returned Result keeps the text of
        // an earlier run.
        command += " >'" + dir.Path("stdout.txt") + "' 2>'" + dir.Path("stderr.txt") + "'";
        const int raw = std::system(command.c_str());
        // std::system returns only after the command has ended, so both files are complete when
        // they are read here.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(dir.Path("stdout.txt")),
                ReadText(dir.Path("stderr.txt"))};
    }

    // Runs the tool and expects it to succeed quietly on standard error.
    void RunOk(const std::vector<std::string>& args) {
        const Result result = Run(args);
        // ASSERT leaves only this helper, not the calling test; the test goes on and must cope
        // with files that were not made.
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
    }

    std::string WriteIndexed(const std::string& name, int width, int height, const std::vector<uint8_t>& indices) {
        const std::string path = dir.Path(name);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // The path is returned even when the write failed.
        EXPECT_TRUE(WritePngIndexed(path.c_str(), width, height, indices.data(), BuiltInPalette8(), TRANSPARENT_INDEX));
        return path;
    }

    std::vector<uint8_t> ReadIndices(const std::string& path, int width, int height) {
        PngImage image;
        std::string error;
        EXPECT_TRUE(ReadPng(path.c_str(), image, error)) << path << ": " << error;
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        // Goes through PngToIndices instead of image.indices, so it also serves a PNG that has no
        // palette.
        return PngToIndices(image);
    }

    std::vector<AniFrame> ReadAni(const std::string& path) {
        FILE* file = std::fopen(path.c_str(), "rb");
        EXPECT_NE(file, nullptr) << path;
        std::vector<AniFrame> frames;
        // The EXPECT above does not stop the function, so a null file has to be kept away from the
        // reader and from fclose. The caller then gets an empty list.
        if (file) {
            EXPECT_EQ(ReadAniFile(file, 100, frames), AniStatus::Ok);
            std::fclose(file);
        }
        return frames;
    }

    // GoogleTest builds a new fixture for each test, so names such as set.ani can be used again
    // without meeting another test's files.
    fixtures::TempDir dir;
};

// Every index a sprite can hold, including black and white under two indices each.
std::vector<uint8_t> AllIndices(int count) {
    std::vector<uint8_t> indices(count);
    // 37 is odd, so 256 steps in a row give 256 different bytes before any repeats; i = 7 gives
    // 270, stored as 14. The first six entries are then overwritten, so count must be at least 6.
    for (int i = 0; i < count; ++i) indices[i] = uint8_t(i * 37 + 11);
    indices[0] = 31;
    indices[1] = 0;
    indices[2] = 16;
    indices[3] = 15;
    indices[4] = 255;
    indices[5] = 146;
    return indices;
}

TEST_F(ArtToolTest, PackThenUnpackKeepsEveryIndex) {
    const std::vector<uint8_t> first = AllIndices(16 * 16);
    // A second frame of another size, with the see-through index 255 among its pixels, shows that
    // each frame keeps its own width and height.
    const std::vector<uint8_t> second = {7, 255, 146, 0, 0, 200};
    RunOk({"pack", dir.Path("set.ani"), WriteIndexed("a.png", 16, 16, first), WriteIndexed("b.png", 3, 2, second)});

    const std::vector<AniFrame> frames = ReadAni(dir.Path("set.ani"));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].width, 16);
    // Indices are compared, not colours: two indices that share one colour would look right on
    // screen even if one had been turned into the other.
    EXPECT_EQ(frames[0].pixels, first);
    EXPECT_EQ(frames[1].width, 3);
    EXPECT_EQ(frames[1].height, 2);
    EXPECT_EQ(frames[1].pixels, second);

    RunOk({"unpack", dir.Path("set.ani"), dir.Path("frame-")});
    EXPECT_EQ(ReadIndices(dir.Path("frame-00.png"), 16, 16), first);
    EXPECT_EQ(ReadIndices(dir.Path("frame-01.png"), 3, 2), second);
    // Two frames must give files 00 and 01 and no third.
    EXPECT_FALSE(std::ifstream(dir.Path("frame-02.png")).good());
}

TEST_F(ArtToolTest, PackTakesTheNearestColourOfTrueColourFrames) {
    // Off-palette colours: nearly white, nearly the mob colour; see-through by alpha.
    const std::string path = dir.Path("rgba.png");
    // WritePng ignores the top byte, so all three pixels are opaque, the last one being plain
    // black.
    const uint32_t pixels[3] = {0xFEFEFD, 0xF8E4D9, 0x000000};
    ASSERT_TRUE(WritePng(path.c_str(), 3, 1, pixels));
    RunOk({"pack", dir.Path("one.ani"), path});
    const std::vector<AniFrame> frames = ReadAni(dir.Path("one.ani"));
    ASSERT_EQ(frames.size(), 1u);
    // 0xFEFEFD lands on white, index 15, and 0xF8E4D9 on 146. Black must come back as 0 and not as
    // 31, the other index that shows black.
    EXPECT_EQ(frames[0].pixels, (std::vector<uint8_t>{15, 146, 0}));
}

TEST_F(ArtToolTest, SheetPlacesFramesSideBySide) {
    const std::string ani =
        dir.Write("set.ani", EncodeAniFile({{2, 3, {1, 2, 3, 4, 5, 6}}, {0, 0, {}}, {4, 1, {9, 9, 9, 9}}}));
    RunOk({"sheet", ani, dir.Path("sheet.png")});
    // Cells of the largest frame (4 x 3), two see-through columns between them.
    const int width = 3 * 4 + 2 * 2;
    const std::vector<uint8_t> sheet = ReadIndices(dir.Path("sheet.png"), width, 3);
    ASSERT_EQ(sheet.size(), size_t(width * 3));
    // Starting from all 255 covers the gaps, the unused parts of the cells and the whole middle
    // cell, which the 0 x 0 frame still takes up.
    std::vector<uint8_t> expected(width * 3, 255);
    // Frames sit at the top left of their cells. The first one's last pixel, x = 1 and y = 2, is 1
    // + 4 + 1 = 6 and lands at 2 * 16 + 1 = 33.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) expected[y * width + x] = uint8_t(1 + y * 2 + x);
    // The third cell starts after two cells and two gaps: 2 * (4 + 2) = 12.
    for (int x = 0; x < 4; ++x) expected[12 + x] = 9;
    EXPECT_EQ(sheet, expected);
}

// Rows whose number divides by 7 hold runs of nine equal pixels, while in other rows neighbours
// mostly differ, so run-length coding meets both long runs and single bytes. For example x = 100,
// y = 50 gives 11 ^ 150 ^ 2 = 159.
std::vector<uint8_t> PatternPicture() {
    std::vector<uint8_t> picture(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) picture[y * 640 + x] = uint8_t((x / 9) ^ (y * 3) ^ (x * y % 7));
    picture[0] = 255;
    picture[1] = 31;  // black under another index than 0
    return picture;
}

std::vector<uint8_t> DecodeFile(const std::string& path) {
    // Filled with 0x55 beforehand, so pixels the decoder does not write do not pass for index 0.
    std::vector<uint8_t> picture(640 * 480, 0x55);
    FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    if (file) {
        DecodePcxPicture(file, picture.data());
        std::fclose(file);
    }
    return picture;
}

TEST_F(ArtToolTest, PcxToPngAndBackKeepsThePicture) {
    const std::vector<uint8_t> picture = PatternPicture();
    // Written by another program, with a palette of its own that the game ignores.
    const std::string pcx = dir.Write("in.pcx", fixtures::PcxFile(picture, fixtures::Bytes(768, 0x11)));
    RunOk({"pcx2png", pcx, dir.Path("back.png")});

    PngImage image;
    std::string error;
    ASSERT_TRUE(ReadPng(dir.Path("back.png").c_str(), image, error)) << error;
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    // Exact indices, so pixel 1 must still be 31 although index 0 is black as well.
    EXPECT_EQ(image.indices, picture);
    // Shown in the game's colours, with index 255 as solid as any other.
    EXPECT_EQ(std::memcmp(&image.rgba[0], BuiltInPalette8()[255], 3), 0);
    EXPECT_EQ(image.rgba[3], 255);

    RunOk({"png2pcx", dir.Path("back.png"), dir.Path("out.pcx")});
    // Compared after decoding, since in.pcx carries another palette and the same pixels can be
    // split into runs in more than one way.
    EXPECT_EQ(DecodeFile(dir.Path("out.pcx")), picture);
}

TEST_F(ArtToolTest, InfoSummarisesEachKindOfFile) {
    const std::string ani =
        dir.Write("set.ani", EncodeAniFile({{90, 45, std::vector<uint8_t>(90 * 45, 1)}, {0, 0, {}}}));
    const std::vector<uint8_t> picture(640 * 480, 3);
    const std::string ours = dir.Write("ours.pcx", EncodePcxFile(picture.data()));
    const std::string foreign = dir.Write("foreign.pcx", fixtures::PcxFile(picture, fixtures::Bytes(768, 0)));
    fixtures::Bytes small = fixtures::PcxHeader();
    // The number is stored low byte first: 0x013F is 319, and counting from 0 that makes a width
    // of 320. The file is only a header, hence no end palette.
    small[8] = 0x3F;  // x max 319
    small[9] = 0x01;
    const std::string narrow = dir.Write("narrow.pcx", small);
    const std::string png = WriteIndexed("f.png", 3, 2, std::vector<uint8_t>(6, 4));

    // The narrow PCX is reported as one the game cannot show, yet info still ends with status 0:
    // describing such a file is not a failure.
    const Result result = Run({"info", ani, ours, foreign, narrow, png});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = {
        ani + ": .ani, 2 frames",
        "  frame 0: 90 x 45",
        "  frame 1: 0 x 0",
        ours + ": .pcx, 640 x 480, 8 bits, 1 plane, end palette: the built-in one",
        foreign + ": .pcx, 640 x 480, 8 bits, 1 plane, end palette: not the built-in one (the game shows the "
                  "built-in one)",
        narrow + ": .pcx, 320 x 480, 8 bits, 1 plane, end palette: none",
        "  the game cannot show it: PCX is not 640 x 480 pixels",
        png + ": .png, 3 x 2, palette",
    };
    std::string expected;
    for (const std::string& line : lines) expected += line + "\n";
    // The whole text is compared, so the order of the files, the indents and the last newline
    // count too.
    EXPECT_EQ(result.out, expected);
}

struct BadCase {
    const char* name;
    std::vector<std::string> args;  // "@name" is a file of that name in the test folder
    const char* blamed;             // the file the error line must name
};

TEST_F(ArtToolTest, BadInputIsOneLineAndAFailingStatus) {
    fixtures::Bytes truncated = EncodeAniFile({{4, 4, std::vector<uint8_t>(16, 1)}});
    // The header still promises 16 pixels, but the end of the file is gone.
    truncated.resize(truncated.size() - 3);
    fixtures::Bytes oldVersion = EncodeAniFile({});
    oldVersion[24] = '1';
    dir.Write("truncated.ani", truncated);
    dir.Write("old.ani", oldVersion);
    // Zero width with height 3 can be stored in an .ani, but a PNG cannot have a side of zero, so
    // the failure comes when the frame is written out.
    dir.Write("empty-frame.ani", EncodeAniFile({{0, 3, {}}}));
    dir.Write("blank.ani", EncodeAniFile({{0, 0, {}}}));
    dir.Write("text.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    dir.Write("notes.txt", {'h', 'i', '\n'});
    dir.Write("short.pcx", {10, 5, 1, 8});
    fixtures::Bytes fourBit = fixtures::PcxHeader();
    // Byte 3 of a PCX header is the number of bits per pixel.
    fourBit[3] = 4;
    dir.Write("four-bit.pcx", fourBit);
    const uint32_t pixels[4] = {};
    ASSERT_TRUE(WritePng(dir.Path("small.png").c_str(), 2, 2, pixels));
    // A good background of the right size, so that only the output path can be at fault in the
    // last case.
    std::vector<uint32_t> full(640 * 480, 0x00FFFFFF);
    ASSERT_TRUE(WritePng(dir.Path("full.png").c_str(), 640, 480, full.data()));
    // WriteIndexed marks index 255 as see-through, so this picture has the right size but not one
    // solid pixel.
    WriteIndexed("holes.png", 640, 480, std::vector<uint8_t>(640 * 480, 255));
    std::filesystem::create_directory(dir.Path("folder"));

    // Where a command takes several files, the others are usable: small.png is a good frame ahead
    // of text.png, so the error must name the second one.
    const BadCase cases[] = {
        {"missing .ani", {"unpack", "@none.ani", "@x"}, "none.ani"},
        {"cut-short .ani", {"unpack", "@truncated.ani", "@x"}, "truncated.ani"},
        {"another version", {"sheet", "@old.ani", "@s.png"}, "old.ani"},
        {"a folder", {"info", "@folder"}, "folder"},
        {"empty frame to PNG", {"unpack", "@empty-frame.ani", "@x"}, "empty-frame.ani"},
        {"sheet of nothing", {"sheet", "@blank.ani", "@s.png"}, "blank.ani"},
        {"frame not a PNG", {"pack", "@out.ani", "@small.png", "@text.png"}, "text.png"},
        {"frame missing", {"pack", "@out.ani", "@gone.png"}, "gone.png"},
        {"unknown kind", {"info", "@notes.txt"}, "notes.txt"},
        {"not a PCX", {"pcx2png", "@notes.txt", "@o.png"}, "notes.txt"},
        {"PCX header cut", {"pcx2png", "@short.pcx", "@o.png"}, "short.pcx"},
        {"4-bit PCX", {"pcx2png", "@four-bit.pcx", "@o.png"}, "four-bit.pcx"},
        {"background too small", {"png2pcx", "@small.png", "@o.pcx"}, "small.png"},
        {"see-through background", {"png2pcx", "@holes.png", "@o.pcx"}, "holes.png"},
        {"unwritable output", {"png2pcx", "@full.png", "@no/such/o.pcx"}, "no/such/o.pcx"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        // "@none.ani" becomes the full path of none.ani in the test folder, while a command word
        // such as "unpack" passes unchanged.
        for (const std::string& a : c.args) args.push_back(a[0] == '@' ? dir.Path(a.substr(1)) : a);
        const Result result = Run(args);
        EXPECT_EQ(result.status, 1);
        const std::string prefix = "ppiyak-art: " + dir.Path(c.blamed) + ": ";
        EXPECT_EQ(result.err.compare(0, prefix.size(), prefix), 0) << result.err;
        // Needed by the next check, which an empty string would pass: find would give npos, and
        // size() - 1 would wrap round to the same value.
        ASSERT_FALSE(result.err.empty());
        // The first newline is also the last character, so there is exactly one line and it is
        // ended.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
        // The extra 1 is the newline; at least one character must stand between the prefix and it.
        EXPECT_GT(result.err.size(), prefix.size() + 1) << "no reason given";
    }
}

TEST_F(ArtToolTest, UsageMistakesAreOneLineToo) {
    // An unknown command, then too few arguments, then too many. Status 2 instead of 1 shows that
    // the command line is refused as such, before a missing a.ani could be blamed.
    const std::vector<std::vector<std::string>> cases = {
        {"paint", "x"}, {"pack", dir.Path("only.ani")}, {"unpack", "a.ani"}, {"info"}, {"png2pcx", "a", "b", "c"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0]);
        const Result result = Run(args);
        EXPECT_EQ(result.status, 2);
        // rfind from position 0 can only match at the very start, so this means "begins with".
        EXPECT_EQ(result.err.rfind("ppiyak-art: ", 0), 0u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    const Result help = Run({"help"});
    // Asking for help is no mistake: the text goes to standard output with status 0.
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("pack OUT.ani FRAME.png"), std::string::npos);
}

}  // namespace
