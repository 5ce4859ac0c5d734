// wsprintfA with Windows' own rules: %d %i %u %x %X %s %c %%, a width, the '-'
// and '0' flags and the 'l' and 'h' size prefixes; no floating point; at most
// 1024 characters with the terminator.
#include <windows.h>

#include <cstdarg>

namespace {

constexpr int OUTPUT_LIMIT = 1024;  // characters, the terminator included

// Appends to the caller's buffer, dropping what passes the limit.
struct Output {
    char* buffer;
    int length = 0;
    void Put(char c) {
        if (length < OUTPUT_LIMIT - 1) buffer[length++] = c;
    }
    void Repeat(char c, int count) {
        for (int i = 0; i < count; ++i) Put(c);
    }
};

struct Conversion {
    bool leftAlign = false;
    bool zeroPad = false;
    int width = 0;
    bool shortSize = false;
};

// Writes text of the given length padded to the conversion's width; zeros go
// between a sign and the digits.
void PutField(Output& out, const Conversion& conversion, const char* text, int length, bool numeric) {
    int padding = conversion.width > length ? conversion.width - length : 0;
    if (conversion.leftAlign) {
        for (int i = 0; i < length; ++i) out.Put(text[i]);
        out.Repeat(' ', padding);
        return;
    }
    if (conversion.zeroPad && numeric) {
        int signLength = (length > 0 && text[0] == '-') ? 1 : 0;
        for (int i = 0; i < signLength; ++i) out.Put(text[i]);
        out.Repeat('0', padding);
        for (int i = signLength; i < length; ++i) out.Put(text[i]);
        return;
    }
    out.Repeat(' ', padding);
    for (int i = 0; i < length; ++i) out.Put(text[i]);
}

// Digits of value in base 10 or 16, preceded by '-' when negative is set.
int FormatNumber(char* digits, uint32_t value, bool negative, unsigned base, bool upper) {
    const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[16];
    int count = 0;
    do {
        reversed[count++] = symbols[value % base];
        value /= base;
    } while (value != 0);
    int length = 0;
    if (negative) digits[length++] = '-';
    while (count > 0) digits[length++] = reversed[--count];
    return length;
}

int Format(char* buffer, const char* format, va_list args) {
    Output out{buffer};
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            out.Put(*p);
            continue;
        }
        ++p;
        Conversion conversion;
        for (;; ++p) {
            if (*p == '-') {
                conversion.leftAlign = true;
            } else if (*p == '0') {
                conversion.zeroPad = true;
            } else {
                break;
            }
        }
        while (*p >= '0' && *p <= '9') {
            if (conversion.width < OUTPUT_LIMIT) conversion.width = conversion.width * 10 + (*p - '0');
            ++p;
        }
        if (*p == 'l') {
            ++p;
        } else if (*p == 'h') {
            conversion.shortSize = true;
            ++p;
        }
        char digits[16];
        switch (*p) {
        case 'd':
        case 'i': {
            int32_t value = va_arg(args, int);
            if (conversion.shortSize) value = int16_t(value);
            uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
            PutField(out, conversion, digits, FormatNumber(digits, magnitude, value < 0, 10, false), true);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            uint32_t value = va_arg(args, unsigned);
            if (conversion.shortSize) value = uint16_t(value);
            unsigned base = *p == 'u' ? 10 : 16;
            PutField(out, conversion, digits, FormatNumber(digits, value, false, base, *p == 'X'), true);
            break;
        }
        case 'c': {
            char c = char(va_arg(args, int));
            PutField(out, conversion, &c, 1, false);
            break;
        }
        case 's': {
            const char* text = va_arg(args, const char*);
            if (text == nullptr) text = "(null)";
            int length = 0;
            while (text[length] != '\0' && length < OUTPUT_LIMIT) ++length;
            PutField(out, conversion, text, length, false);
            break;
        }
        case '\0':
            // A lone '%' at the end: nothing more to write.
            --p;
            break;
        default:
            // "%%" and any letter we do not know are written as they stand.
            out.Put(*p);
            break;
        }
    }
    buffer[out.length] = '\0';
    return out.length;
}

}  // namespace

int wsprintfA(LPSTR out, LPCSTR format, ...) {
    if (out == nullptr || format == nullptr) return 0;
    va_list args;
    va_start(args, format);
    int length = Format(out, format, args);
    va_end(args);
    return length;
}
