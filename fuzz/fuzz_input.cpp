#include "fuzz/fuzz_input.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

int inputFd = -1;
char inputPath[64];

}  // namespace

const char* WriteInputFile(const uint8_t* data, size_t size) {
    if (inputFd < 0) {
        // A memfd keeps the fuzzing off the disk; its /proc path opens a new
        // file description, so every fopen starts at offset 0.
        inputFd = memfd_create("ppiyak-fuzz-input", 0);
        Require(inputFd >= 0, "memfd_create failed");
        snprintf(inputPath, sizeof inputPath, "/proc/self/fd/%d", inputFd);
    }
    Require(ftruncate(inputFd, 0) == 0, "cannot empty the input file");
    size_t done = 0;
    while (done < size) {
        ssize_t n = pwrite(inputFd, data + done, size - done, static_cast<off_t>(done));
        Require(n > 0, "cannot write the input file");
        done += static_cast<size_t>(n);
    }
    return inputPath;
}

void Require(bool ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "fuzzer check failed: %s\n", what);
        abort();
    }
}
