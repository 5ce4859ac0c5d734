// wsprintfA against Windows' own formatting rules, one conversion per case.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

struct FormatCase {
    const char* format;
    long long number;      // passed as int when text is null
    const char* text;      // passed as the argument when set
    const char* expected;
};

// Only one argument is passed, so a row can hold at most one conversion that consumes a value.
// Rows with no such conversion still pass number, which goes unread.
std::string Format(const FormatCase& c, int* length) {
    char buffer[2048];
    // The filler makes a terminator that is missing or late show up as extra characters in the
    // result.
    std::memset(buffer, 'Z', sizeof buffer);
    *length = c.text != nullptr ? wsprintfA(buffer, c.format, c.text) : wsprintfA(buffer, c.format, int(c.number));
    return std::string(buffer);
}

class WsprintfTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WsprintfTest, FormatsAsWindowsDoes) {
    int length = 0;
    std::string out = Format(GetParam(), &length);
    EXPECT_EQ(out, GetParam().expected) << "format \"" << GetParam().format << "\"";
    // The count leaves out the terminator and is in bytes, so the CP949 row gives 8: four bytes of
    // text, a space and three digits.
    EXPECT_EQ(length, int(out.size()));
}

// Some rows fix how flags interact. The sign counts towards the width, so -42 under "%05d" is
// "-0042"; "-" overrides "0"; and "0" pads a string with spaces. An unknown letter is printed
// without its percent sign, and a lone percent sign at the end vanishes.
const FormatCase CASES[] = {
    // What the game formats.
    {"%d", 0, nullptr, "0"},
    {"%d", 1234, nullptr, "1234"},
    {"%d", -7, nullptr, "-7"},
    {"%3d", 5, nullptr, "  5"},
    {"%3d", 42, nullptr, " 42"},
    {"%3d", 1234, nullptr, "1234"},
    {"%d%%", 30, nullptr, "30%"},
    {"STAGE %d", 12, nullptr, "STAGE 12"},
    {"\xC1\xA1\xBC\xF6 %d", 100, nullptr, "\xC1\xA1\xBC\xF6 100"},  // 점수: CP949 bytes pass untouched
    // Integers.
    {"%d", INT_MIN, nullptr, "-2147483648"},
    {"%i", -15, nullptr, "-15"},
    {"%u", -1, nullptr, "4294967295"},
    {"%x", 255, nullptr, "ff"},
    {"%X", 0xBEEF, nullptr, "BEEF"},
    {"%x", -1, nullptr, "ffffffff"},
    {"%ld", 77, nullptr, "77"},
    {"%lu", 77, nullptr, "77"},
    // Width and flags.
    {"%-4d|", 5, nullptr, "5   |"},
    {"%05d", 42, nullptr, "00042"},
    {"%05d", -42, nullptr, "-0042"},
    {"%-05d|", -42, nullptr, "-42  |"},
    {"%08X", 0xABC, nullptr, "00000ABC"},
    {"%2d", -100, nullptr, "-100"},
    // Characters and strings.
    {"%c", 'A', nullptr, "A"},
    {"[%3c]", 'q', nullptr, "[  q]"},
    {"%s", 0, "abc", "abc"},
    {"[%5s]", 0, "ab", "[   ab]"},
    {"[%-5s]", 0, "ab", "[ab   ]"},
    {"[%05s]", 0, "ab", "[   ab]"},
    {"%s", 0, "", ""},
    // Literal and unknown.
    {"100%%", 0, nullptr, "100%"},
    {"%q", 0, nullptr, "q"},
    {"%f", 0, nullptr, "f"},
    {"end%", 0, nullptr, "end"},
    {"no conversions", 0, nullptr, "no conversions"},
};

INSTANTIATE_TEST_SUITE_P(Table, WsprintfTest, ::testing::ValuesIn(CASES));

TEST(WsprintfLimits, NullStringPrintsNullInParentheses) {
    char buffer[32];
    EXPECT_EQ(wsprintfA(buffer, "%s", static_cast<const char*>(nullptr)), 6);
    EXPECT_STREQ(buffer, "(null)");
}

TEST(WsprintfLimits, SeveralArgumentsInOrder) {
    char buffer[64];
    // The nine characters are "k=-3,z,10", where the last argument, 16, is printed in hexadecimal
    // as 10.
    EXPECT_EQ(wsprintfA(buffer, "%s=%d,%c,%x", "k", -3, 'z', 16), 9);
    EXPECT_STREQ(buffer, "k=-3,z,10");
}

// At most 1024 characters, the terminator included, however long the input
// (what it returns then: wsprintf_layer_test.cpp).
TEST(WsprintfLimits, OutputStopsAt1023CharactersAndATerminator) {
    std::string longText(3000, 'x');
    struct Case {
        const char* format;
        bool withText;
    };
    for (Case c : {Case{"%s", true}, Case{"ab%s", true}, Case{"%2000d", false}, Case{"%-3000d", false}}) {
        // At 4096 bytes the buffer is longer than any of the untruncated outputs, so an overrun
        // lands in the filler instead of in foreign memory.
        std::string buffer(4096, 'Z');
        if (c.withText) {
            wsprintfA(&buffer[0], c.format, longText.c_str());
        } else {
            wsprintfA(&buffer[0], c.format, 1);
        }
        // Indices 0 to 1022 hold the 1023 characters, index 1023 the terminator, and index 1024
        // must still be filler.
        EXPECT_EQ(buffer[1023], '\0') << c.format;
        EXPECT_EQ(buffer[1024], 'Z') << c.format << " wrote past the limit";
    }
}

}  // namespace
