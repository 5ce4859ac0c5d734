// The layer's CP949-to-UTF-8 converter as the browser build runs it: on
// emscripten's C library, whose iconv must know CP949 with its extended
// syllables (the game's missing-file caption has one). Prints each failure;
// the exit code is the number of failures.
#include <cstdio>
#include <string>

#include "text_encoding.h"

int main() {
    static const struct {
        const char* cp949;
        const char* utf8;
    } CASES[] = {
        {"\xBB\xDF\xBE\xE0\xC4\xE7!!", "\xEC\x82\x90\xEC\x95\xBD\xEC\xBE\x85!!"},  // 삐약쾅!! (KS X 1001)
        {"\xB0\xB3\x99\xB8", "\xEA\xB0\x9C\xEC\x87\x85"},                        // 개쇅 (쇅 only in CP949)
        {"\xC6\xC4\xC0\xCF\xBE\xF7\xBE\xEE", "\xED\x8C\x8C\xEC\x9D\xBC\xEC\x97\x85\xEC\x96\xB4"},  // 파일업어
        {"\x81\x41", "\xEA\xB0\x82"},                                            // 갂, the first extended one
        {"STAGE 1", "STAGE 1"},
        {"a\xFF" "b", "a?b"},                                                    // no CP949 byte
    };
    int failures = 0;
    for (const auto& c : CASES) {
        std::string got = platform::Cp949ToUtf8(c.cp949);
        if (got != c.utf8) {
            std::printf("FAIL: \"%s\" became \"%s\"\n", c.utf8, got.c_str());
            ++failures;
        }
    }
    std::printf("%s: %d of %zu conversions wrong\n", failures ? "FAIL" : "ok", failures,
                sizeof CASES / sizeof CASES[0]);
    return failures;
}
