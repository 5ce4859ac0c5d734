/*
 * Converts CP949 text to UTF-8 piece by piece through one converter, opened on the first call and
 * kept; null text or a failed open gives an empty string.
 */
#include "text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::string Cp949ToUtf8(const char* text) {
    static iconv_t converter = iconv_open("UTF-8", "CP949");
    std::string result;
    if (!text || converter == reinterpret_cast<iconv_t>(-1)) return result;
    char* in = const_cast<char*>(text);
    size_t inLeft = std::strlen(text);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        char buffer[256];
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(buffer, out);
        // E2BIG only means the buffer is full, and the next round goes on from in. Other errors
        // cost one byte: "A\xFF" gives "A?".
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            result.push_back('?');
            ++in;
            --inLeft;
        }
    }
    return result;
}

}  // namespace platform
