// UTF-8 text as CP949 bytes through iconv, for tests that type the game's
// Korean texts readably and check them against its byte escapes.
#ifndef PPIYAK_TESTS_CP949_H
#define PPIYAK_TESTS_CP949_H

#include <iconv.h>

#include <string>

// Empty when the text does not convert.
inline std::string ToCp949(const std::string& utf8) {
    iconv_t converter = iconv_open("CP949", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::string();
    std::string in = utf8;
    std::string out(in.size() * 2 + 1, '\0');
    char* inPointer = &in[0];
    size_t inLeft = in.size();
    char* outPointer = &out[0];
    size_t outLeft = out.size();
    size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1)) return std::string();
    out.resize(out.size() - outLeft);
    return out;
}

#endif
