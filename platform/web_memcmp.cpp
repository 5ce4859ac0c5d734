// memcmp for the browser build. Emscripten's C library compares byte by byte,
// and the game compares its whole background every frame to know whether the
// converted copy still holds; this one compares 16 bytes at a time.
#include <wasm_simd128.h>

#include <cstddef>

extern "C" int memcmp(const void* left, const void* right, size_t size) {
    const auto* a = static_cast<const unsigned char*>(left);
    const auto* b = static_cast<const unsigned char*>(right);
    size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        if (!wasm_i8x16_all_true(wasm_i8x16_eq(wasm_v128_load(a + i), wasm_v128_load(b + i)))) break;
    }
    for (; i < size; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// What the compiler turns a memcmp that is only tested for equality into.
extern "C" int bcmp(const void* left, const void* right, size_t size) { return memcmp(left, right, size); }
