// ppiyak-art: the command-line tool for people who make the game's art. Packs
// PNG frames into an .ani, unpacks one into PNGs, converts the background
// between PCX and PNG and tells what a file holds. Every failure is one line on
// standard error, "ppiyak-art: <file>: <reason>", and a non-zero exit status.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "assets/ani_file.h"
#include "assets/pcx.h"
#include "assets/sprite_bank.h"
#include "render/palette.h"
#include "tools/art_formats.h"
#include "tools/png_io.h"

namespace {

// Scripts can tell the two apart: 1 for a file that failed or memory that ran out, 2 for a wrong
// command line.
constexpr int EXIT_BAD_FILE = 1;
constexpr int EXIT_USAGE = 2;
constexpr int SHEET_GAP = 2;  // see-through pixels between the frames of a sheet

constexpr char USAGE[] =
    "usage: ppiyak-art COMMAND ARGUMENTS\n"
    "  pack OUT.ani FRAME.png...  frames in order into an .ani (nearest built-in colour,\n"
    "                             alpha below 128 becomes see-through index 255)\n"
    "  unpack IN.ani PREFIX       one PNG per frame: PREFIX00.png, PREFIX01.png, ...\n"
    "  sheet IN.ani OUT.png       every frame side by side in one PNG\n"
    "  pcx2png IN.pcx OUT.png     the background picture in the built-in palette\n"
    "  png2pcx IN.png OUT.pcx     a 640 x 480 PNG as the game's background PCX\n"
    "  info FILE...               frames and sizes of .ani, .pcx and .png files\n";

// What went wrong, and with which file; main prints it as one line.
struct ToolError {
    std::string file;
    std::string reason;
};

// Holds a complete message, since a wrong command line has no file to blame; main prints it
// without a file name.
struct UsageError {
    std::string line;
};

// Never returns null; the caller must close the file. The directory test is there because opening
// a directory for reading can succeed on some systems and fail only later. A missing path is no
// directory, so it falls through to fopen, whose errno supplies the reason.
FILE* OpenForReading(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) throw ToolError{path, "is a directory"};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw ToolError{path, std::strerror(errno)};
    return file;
}

std::vector<AniFrame> ReadAni(const std::string& path) {
    FILE* file = OpenForReading(path);
    std::vector<AniFrame> frames;
    const AniStatus status = ReadAniFile(file, MAX_FRAMES, frames);
    // Closed before the status is looked at, so the throw below cannot leave the file open.
    std::fclose(file);
    if (status != AniStatus::Ok) throw ToolError{path, AniStatusText(status)};
    return frames;
}

PngImage ReadPngFile(const std::string& path) {
    // Opened and closed again just for the checks: a missing file or a directory gets the same
    // message as in the other commands. ReadPng then opens the path itself.
    std::fclose(OpenForReading(path));
    PngImage image;
    std::string error;
    if (!ReadPng(path.c_str(), image, error)) throw ToolError{path, error};
    return image;
}

// The 128-byte header and the decoded picture of a background PCX.
std::vector<uint8_t> ReadPcxPicture(const std::string& path) {
    FILE* file = OpenForReading(path);
    uint8_t header[PCX_HEADER_SIZE];
    const size_t got = std::fread(header, 1, sizeof header, file);
    // The order of the tests matters. header[0] is read only when at least one byte arrived, a
    // short file that starts with 10 is reported as cut off, and PcxHeaderProblem runs only on a
    // full 128 bytes.
    const char* problem = got == 0 || header[0] != 10 ? "not a PCX file"
                          : got < sizeof header       ? "file ends inside the PCX header"
                                                      : PcxHeaderProblem(header);
    std::vector<uint8_t> picture(size_t(PCX_PICTURE_WIDTH) * PCX_PICTURE_HEIGHT);
    // Past the end of the file the decoder reads 255s, as the game does; a
    // file that needed them is cut short.
    if (!problem) {
        // Decoding goes on from the byte after the header, where the fread above stopped.
        DecodePcxPicture(file, picture.data());
        // The end-of-file flag is set only by a read that goes past the last byte, so a file that
        // ends exactly with the picture data is accepted.
        if (std::feof(file)) problem = "file ends inside the picture data";
    }
    std::fclose(file);
    if (problem) throw ToolError{path, problem};
    return picture;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!WriteFileBytes(path.c_str(), bytes))
        throw ToolError{path, std::string("cannot write: ") + std::strerror(errno)};
}

// A transparentIndex of -1 means that no index is see-through, as the background needs.
void WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* indices, int transparentIndex) {
    if (!WritePngIndexed(path.c_str(), width, height, indices, BuiltInPalette8(), transparentIndex))
        throw ToolError{path, "cannot write the PNG"};
}

void Pack(const std::vector<std::string>& args) {
    if (args.size() < 2) throw UsageError{"usage: ppiyak-art pack OUT.ani FRAME.png..."};
    // args[0] is the output, so the number of frames is one less than the number of arguments.
    if (args.size() - 1 > size_t(MAX_FRAMES))
        throw ToolError{args[0], "more than " + std::to_string(MAX_FRAMES) + " frames; a set holds no more"};
    // All the PNGs are read before anything is written, so a bad frame leaves an existing OUT.ani
    // as it was.
    std::vector<AniFrame> frames;
    for (size_t i = 1; i < args.size(); ++i) {
        const PngImage image = ReadPngFile(args[i]);
        frames.push_back(AniFrame{image.width, image.height, PngToIndices(image)});
    }
    WriteBytes(args[0], EncodeAniFile(frames));
}

void Unpack(const std::vector<std::string>& args) {
    if (args.size() != 2) throw UsageError{"usage: ppiyak-art unpack IN.ani PREFIX"};
    const std::vector<AniFrame> frames = ReadAni(args[0]);
    // All frames are checked before the first PNG is written, so an empty one does not leave half
    // a set behind.
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].width == 0 || frames[i].height == 0)
            throw ToolError{args[0], "frame " + std::to_string(i) + " is empty; a PNG cannot be 0 pixels wide or high"};
    for (size_t i = 0; i < frames.size(); ++i) {
        // Pads to two digits so that names sort in frame order: 7 gives 07 and 12 stays 12.
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        WriteIndexedPng(args[1] + number + ".png", frames[i].width, frames[i].height, frames[i].pixels.data(),
                        TRANSPARENT_INDEX);
    }
}

void Sheet(const std::vector<std::string>& args) {
    if (args.size() != 2) throw UsageError{"usage: ppiyak-art sheet IN.ani OUT.png"};
    const std::vector<AniFrame> frames = ReadAni(args[0]);
    // Every cell is as wide as the widest frame and as high as the highest; smaller frames sit in
    // the top left corner of theirs.
    int cellWidth = 0;
    int cellHeight = 0;
    for (const AniFrame& frame : frames) {
        cellWidth = std::max(cellWidth, int(frame.width));
        cellHeight = std::max(cellHeight, int(frame.height));
    }
    // Catches a file with no frames as well, for which the width below would come out negative.
    if (cellWidth == 0 || cellHeight == 0) throw ToolError{args[0], "no frame has any pixels"};
    // There is no gap after the last cell: three cells of 10 pixels give 3 * 12 - 2 = 34, with the
    // frames starting at columns 0, 12 and 24.
    const int width = int(frames.size()) * (cellWidth + SHEET_GAP) - SHEET_GAP;
    // Filled with the see-through index first, so gaps and the unused parts of cells need no
    // further work.
    std::vector<uint8_t> sheet(size_t(width) * cellHeight, TRANSPARENT_INDEX);
    for (size_t i = 0; i < frames.size(); ++i)
        for (int y = 0; y < frames[i].height; ++y)
            std::memcpy(&sheet[size_t(y) * width + i * (cellWidth + SHEET_GAP)],
                        &frames[i].pixels[size_t(y) * frames[i].width], size_t(frames[i].width));
    WriteIndexedPng(args[1], width, cellHeight, sheet.data(), TRANSPARENT_INDEX);
}

void PcxToPng(const std::vector<std::string>& args) {
    if (args.size() != 2) throw UsageError{"usage: ppiyak-art pcx2png IN.pcx OUT.png"};
    const std::vector<uint8_t> picture = ReadPcxPicture(args[0]);
    // The background has no see-through index: 255 is shown as its grey.
    WriteIndexedPng(args[1], PCX_PICTURE_WIDTH, PCX_PICTURE_HEIGHT, picture.data(), -1);
}

void PngToPcx(const std::vector<std::string>& args) {
    if (args.size() != 2) throw UsageError{"usage: ppiyak-art png2pcx IN.png OUT.pcx"};
    const PngImage image = ReadPngFile(args[0]);
    // This has to hold before encoding: EncodePcxFile gets a bare pointer and always reads 640 *
    // 480 bytes.
    if (image.width != PCX_PICTURE_WIDTH || image.height != PCX_PICTURE_HEIGHT)
        throw ToolError{args[0], "is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                                     "; the background must be 640 x 480"};
    // Starts at 3 and steps by 4 to visit only the alpha bytes. The limit of 128 is the one
    // PngToIndices uses, so no pixel that passes is turned see-through for its alpha.
    for (size_t p = 3; p < image.rgba.size(); p += 4)
        if (image.rgba[p] < 128) throw ToolError{args[0], "has see-through pixels; the background cannot show them"};
    WriteBytes(args[1], EncodePcxFile(PngToIndices(image).data()));
}

void PrintAniInfo(const std::string& path) {
    // Reads the file anew through the .ani reader, so a file with the right magic but damaged
    // contents ends in an error instead of a partial listing.
    const std::vector<AniFrame> frames = ReadAni(path);
    std::printf("%s: .ani, %zu frame%s\n", path.c_str(), frames.size(), frames.size() == 1 ? "" : "s");
    for (size_t i = 0; i < frames.size(); ++i)
        std::printf("  frame %zu: %d x %d\n", i, int(frames[i].width), int(frames[i].height));
}

// What the game needs of a background, and whether the palette at the end (which
// the game never reads) shows the picture as the game does.
void PrintPcxInfo(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The caller has made sure of at least 128 bytes. The size is worked out here as well because
    // a picture the game cannot show should still have its size printed.
    const uint8_t* h = bytes.data();
    const int width = (h[8] | h[9] << 8) - (h[4] | h[5] << 8) + 1;
    const int height = (h[10] | h[11] << 8) - (h[6] | h[7] << 8) + 1;
    const char* palette = "none";
    // The length test protects the indexing from the end: header, mark byte and 768 palette bytes
    // make 897 at least.
    if (bytes.size() >= PCX_HEADER_SIZE + 769 && bytes[bytes.size() - 769] == 0x0C)
        palette = std::memcmp(&bytes[bytes.size() - 768], BuiltInPalette8(), 768) == 0
                      ? "the built-in one"
                      : "not the built-in one (the game shows the built-in one)";
    std::printf("%s: .pcx, %d x %d, %d bits, %d plane%s, end palette: %s\n", path.c_str(), width, height, h[3], h[65],
                h[65] == 1 ? "" : "s", palette);
    // Told as information, not thrown: the command still ends with status 0 and goes on to the
    // next file.
    if (const char* problem = PcxHeaderProblem(h)) std::printf("  the game cannot show it: %s\n", problem);
}

void PrintPngInfo(const std::string& path) {
    const PngImage image = ReadPngFile(path);
    std::printf("%s: .png, %d x %d, %s\n", path.c_str(), int(image.width), int(image.height),
                image.indexed ? "palette" : "true colour");
}

void Info(const std::vector<std::string>& args) {
    if (args.empty()) throw UsageError{"usage: ppiyak-art info FILE..."};
    // Files are handled in the order given, and the first one that fails ends the command; lines
    // already printed for earlier files stay.
    for (const std::string& path : args) {
        FILE* file = OpenForReading(path);
        std::vector<uint8_t> bytes;
        uint8_t chunk[4096];
        // The whole file is read, not just its start, because a PCX palette lies at the very end.
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(file);
        static const uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // The long signatures are tried first and PCX last, since a single byte of 10 is weak
        // evidence. A PCX shorter than its header matches nothing and is reported as unknown.
        if (bytes.size() >= ANI_HEADER_SIZE && std::memcmp(bytes.data(), ANI_MAGIC, ANI_HEADER_SIZE) == 0)
            PrintAniInfo(path);
        else if (bytes.size() >= sizeof PNG_SIGNATURE &&
                 std::memcmp(bytes.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE) == 0)
            PrintPngInfo(path);
        else if (bytes.size() >= PCX_HEADER_SIZE && bytes[0] == 10)
            PrintPcxInfo(path, bytes);
        else
            throw ToolError{path, "not an .ani, .pcx or .png file"};
    }
}

// run gets only what follows the command's name, and it reports trouble by throwing, never by a
// return value.
struct Command {
    const char* name;
    void (*run)(const std::vector<std::string>& args);
};

// main looks commands up here by exact name. The help text is separate, so a new command needs a
// line in USAGE too.
constexpr Command COMMANDS[] = {
    {"pack", Pack}, {"unpack", Unpack}, {"sheet", Sheet}, {"pcx2png", PcxToPng}, {"png2pcx", PngToPcx}, {"info", Info},
};

}  // namespace

int main(int argc, char** argv) {
    // Help that was asked for goes to standard output with status 0; a call without a command gets
    // the same text on standard error and status 2.
    if (argc < 2) {
        std::fputs(USAGE, stderr);
        return EXIT_USAGE;
    }
    const std::string name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    // argc is at least 2 here, so the range is valid and simply empty when nothing follows the
    // command.
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command& command : COMMANDS) {
        if (name != command.name) continue;
        try {
            command.run(args);
            return 0;
        } catch (const ToolError& error) {
            // Flushed first so that lines already printed, such as those of info for earlier
            // files, come before the error when both streams go to the same place.
            std::fflush(stdout);
            std::fprintf(stderr, "ppiyak-art: %s: %s\n", error.file.c_str(), error.reason.c_str());
            return EXIT_BAD_FILE;
        } catch (const UsageError& error) {
            std::fprintf(stderr, "ppiyak-art: %s\n", error.line.c_str());
            return EXIT_USAGE;
        } catch (const std::bad_alloc&) {
            // Sizes come from the files, so a huge picture can exhaust memory; this keeps it to
            // one line and a normal exit.
            std::fprintf(stderr, "ppiyak-art: out of memory\n");
            return EXIT_BAD_FILE;
        }
    }
    // Reached only when no name matched, since a command that ran has returned from inside the
    // loop.
    std::fprintf(stderr, "ppiyak-art: unknown command \"%s\" (ppiyak-art help lists them)\n", name.c_str());
    return EXIT_USAGE;
}
