/*
 * Row stamps come from one counter shared by every picture, which is what lets stamps be compared
 * between pictures as well as over time.
 */
#include "gdi/picture.h"

#include <algorithm>

namespace platform {
namespace {

// 0 is never handed out, so a reader can start from it to mean "seen nothing".
uint64_t LastStamp = 0;

}  // namespace

void Picture::Allocate(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    pixels.assign(size_t(width) * size_t(height), 0);
    stamps.resize(size_t(height));
    // ExpandWholeRow sizes this memory only when it finds it empty, so leftovers would keep the
    // old dimensions.
    expandedFrom.clear();
    expandedStamps.clear();
    Touch(0, height);
}

void Picture::Touch(int64_t top, int64_t count) {
    // The end is taken from the unclipped top: Touch(-2, 5) stamps at most rows 0 to 2.
    const int64_t end = std::min<int64_t>(top + count, height);
    for (int64_t y = std::max<int64_t>(top, 0); y < end; ++y) stamps[size_t(y)] = ++LastStamp;
}

std::vector<RowRun> Picture::RowsChangedSince(const std::vector<uint64_t>& seen) const {
    std::vector<RowRun> runs;
    const bool all = seen.size() != stamps.size();
    for (int y = 0; y < height; ++y) {
        if (!all && stamps[size_t(y)] == seen[size_t(y)]) continue;
        // Changed rows 2, 3 and 5 give {2, 2} and {5, 1}.
        if (!runs.empty() && runs.back().top + runs.back().count == y) {
            ++runs.back().count;
        } else {
            runs.push_back({y, 1});
        }
    }
    return runs;
}

}  // namespace platform
