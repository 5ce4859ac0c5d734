/*
 * Converts through iconv in pieces of up to 256 output bytes; when no converter can be opened, the
 * text comes back unchanged.
 */
#include "backend/utf8_text.h"

#include <iconv.h>

#include <cerrno>

namespace platform {

std::string Cp949ToUtf8(const char* text) {
    std::string result;
    iconv_t converter = iconv_open("UTF-8", "CP949");
    if (converter == reinterpret_cast<iconv_t>(-1)) return text;
    std::string input(text);
    char* in = &input[0];
    size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(buffer, size_t(out - buffer));
        // E2BIG only means the buffer filled, and the next pass goes on from in. Other errors skip
        // one byte, so a lone lead byte at the end gives one '?'.
        if (done == size_t(-1) && errno != E2BIG) {
            result.push_back('?');
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
    return result;
}

}  // namespace platform
