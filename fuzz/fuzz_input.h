// The fuzzers' input file: the loaders take a file name, so each input is
// written to one in-memory file that lives for the whole fuzzing run.
// Called by ani_fuzzer.cpp and pcx_fuzzer.cpp.
#ifndef PPIYAK_FUZZ_FUZZ_INPUT_H
#define PPIYAK_FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>

// Replaces the file's contents with the input and returns a path that opens it
// from its first byte. Aborts if the file cannot be made or written.
const char* WriteInputFile(const uint8_t* data, size_t size);

// Prints what broke and aborts, so libFuzzer keeps the input as a crash.
void Require(bool ok, const char* what);

#endif
