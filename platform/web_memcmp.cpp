// memcmp for the browser build. Emscripten's C library compares byte by byte,
// and the game compares its whole background every frame to know whether the
// converted copy still holds; this one compares 64 bytes at a time.
#include <wasm_simd128.h>

#include <cstddef>

extern "C" int memcmp(const void* left, const void* right, size_t size) {
    const auto* a = static_cast<const unsigned char*>(left);
    const auto* b = static_cast<const unsigned char*>(right);
    auto differ = [&](size_t at) { return wasm_v128_xor(wasm_v128_load(a + at), wasm_v128_load(b + at)); };
    size_t i = 0;
    // 64 bytes a test: one branch for four loads of each side.
    for (; i + 64 <= size; i += 64) {
        v128_t any = wasm_v128_or(wasm_v128_or(differ(i), differ(i + 16)), wasm_v128_or(differ(i + 32), differ(i + 48)));
        if (wasm_v128_any_true(any)) break;
    }
    for (; i + 16 <= size; i += 16) {
        if (wasm_v128_any_true(differ(i))) break;
    }
    for (; i < size; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// What the compiler turns a memcmp that is only tested for equality into.
extern "C" int bcmp(const void* left, const void* right, size_t size) { return memcmp(left, right, size); }
