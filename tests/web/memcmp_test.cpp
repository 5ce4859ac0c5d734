// The browser build's memcmp (platform/web_memcmp.cpp), which compares 64
// and 16 bytes at a time before the last bytes one by one: a difference at
// every place within and across those blocks, in buffers of every length
// around them, must give the sign of the first differing byte. Prints each
// failure; the exit code is the number of failures.
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

}  // namespace

int main() {
    int failures = 0;
    int cases = 0;
    // volatile: the compiler must call memcmp rather than fold the comparison.
    volatile size_t offset = 3;  // not aligned to 16
    std::vector<unsigned char> left(300), right(300);
    for (size_t length = 0; length <= 200; ++length) {
        for (size_t i = 0; i < left.size(); ++i) left[i] = right[i] = static_cast<unsigned char>(i * 37 % 200 + 20);  // no wrap at +-1
        ++cases;
        if (std::memcmp(left.data() + offset, right.data() + offset, length) != 0) {
            std::printf("FAIL: equal buffers of %zu bytes compare unequal\n", length);
            ++failures;
        }
        for (size_t at = 0; at < length; ++at) {
            for (int direction : {-1, 1}) {
                unsigned char& byte = right[offset + at];
                const unsigned char kept = byte;
                byte = static_cast<unsigned char>(left[offset + at] - direction);
                // A later difference of the other sign must not count.
                if (at + 1 < length) right[offset + length - 1] = static_cast<unsigned char>(left[offset + length - 1] + direction);
                ++cases;
                const int got = Sign(std::memcmp(left.data() + offset, right.data() + offset, length));
                if (got != direction) {
                    std::printf("FAIL: %zu bytes differing first at %zu: %d, not %d\n", length, at, got, direction);
                    ++failures;
                }
                byte = kept;
                right[offset + length - 1] = left[offset + length - 1];
            }
        }
    }
    std::printf("%s: %d of %d comparisons wrong\n", failures ? "FAIL" : "ok", failures, cases);
    return failures;
}
