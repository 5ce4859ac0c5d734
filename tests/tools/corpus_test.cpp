// The art tool against the fuzzers' seed corpus (fuzz/corpus), read the way
// the tool reads each format in full (info for an .ani, pcx2png for a PCX):
// every damaged file (bad-*) is refused with one line on standard error and a
// failing status, every well-formed one (ok-*) is taken, and the files the game
// takes as they are although they are not well-formed (odd-*) never make it
// crash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_fixtures.h"

namespace {

struct ToolRun {
    bool crashed;
    int status;
    std::string out;
    std::string err;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsPcx(const std::string& file) { return std::filesystem::path(file).extension() == ".pcx"; }

ToolRun RunTool(const std::string& file) {
    // The tool's output goes into a folder made for this run, which goes
    // away with it: runs side by side, or by another user, never share files.
    const fixtures::TempDir dir;
    const std::string base = dir.Path(std::filesystem::path(file).filename().string());
    const std::string out = base + ".out";
    const std::string err = base + ".err";
    const std::string arguments = IsPcx(file) ? "pcx2png '" + file + "' '" + base + ".png'" : "info '" + file + "'";
    const std::string command = std::string("'") + PPIYAK_ART + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    ToolRun run;
    // The shell reports a command killed by a signal as 128 + the signal.
    run.crashed = raw == -1 || !WIFEXITED(raw) || WEXITSTATUS(raw) > 128;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    for (const char* format : {"ani", "pcx"}) {
        const std::string dir = std::string(FUZZ_CORPUS_DIR) + "/" + format;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ignored))
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Kind(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    return name.substr(0, name.find('-'));
}

void ExpectOneErrorLine(const ToolRun& run, const std::string& file) {
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    const std::string prefix = "ppiyak-art: " + file + ": ";
    EXPECT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
    EXPECT_GT(run.err.size(), prefix.size() + 1) << "no reason given";
}

class CorpusFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusFileTest, ToolRefusesDamageAndTakesTheRest) {
    const std::string& file = GetParam();
    const std::string kind = Kind(file);
    ASSERT_TRUE(kind == "ok" || kind == "bad" || kind == "odd") << "unknown kind of corpus file";
    const ToolRun run = RunTool(file);
    ASSERT_FALSE(run.crashed) << run.err;
    if (kind == "bad") {
        EXPECT_NE(run.status, 0) << run.out;
        ExpectOneErrorLine(run, file);
    } else if (kind == "ok") {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        if (!IsPcx(file)) {
            EXPECT_EQ(run.out.rfind(file + ": ", 0), 0u) << run.out;
        }
    } else if (run.status != 0) {
        ExpectOneErrorLine(run, file);
    }
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = std::filesystem::path(info.param).filename().string();
    std::replace_if(name.begin(), name.end(), [](char c) { return !isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusFileTest, ::testing::ValuesIn(CorpusFiles()), TestName);

}  // namespace
