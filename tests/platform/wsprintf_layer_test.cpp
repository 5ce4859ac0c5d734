// Two wsprintfA rules where Wine answers otherwise than Windows documents:
// "h" makes a short of the argument, and the return value is what was
// stored. Our layer keeps the documented rules; the game meets neither case.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(WsprintfLayer, ShortConversionsTruncateTheArgument) {
    struct Case {
        const char* format;
        int number;
        const char* expected;
    };
    for (const Case& c : {Case{"%hd", 70000, "4464"}, Case{"%hd", 40000, "-25536"}, Case{"%hu", -1, "65535"}}) {
        char buffer[32];
        EXPECT_EQ(wsprintfA(buffer, c.format, c.number), int(std::strlen(c.expected))) << c.format << " " << c.number;
        EXPECT_STREQ(buffer, c.expected) << c.format << " " << c.number;
    }
}

// Output stops at 1023 characters and a terminator (wsprintf_test.cpp); the
// count returned is of those stored.
TEST(WsprintfLayer, CutOutputCountsTheCharactersStored) {
    std::string longText(3000, 'x');
    struct Case {
        const char* format;
        bool withText;
    };
    for (Case c : {Case{"%s", true}, Case{"ab%s", true}, Case{"%2000d", false}, Case{"%-3000d", false}}) {
        std::string buffer(4096, 'Z');
        int length = c.withText ? wsprintfA(&buffer[0], c.format, longText.c_str()) : wsprintfA(&buffer[0], c.format, 1);
        EXPECT_EQ(length, 1023) << c.format;
    }
}

}  // namespace
