// A 32-bit picture (a window's client area or a bitmap) and the stamps on its
// rows that let copies and presents skip what has not changed.
#ifndef PPIYAK_PLATFORM_GDI_PICTURE_H
#define PPIYAK_PLATFORM_GDI_PICTURE_H

#include <cstdint>
#include <vector>

namespace platform {

// Rows [top, top + count) of a picture.
struct RowRun {
    int top;
    int count;
};

// width x height pixels of 0x00RRGGBB with rows end to end at Data(). The
// pixels are its own, or, while a backend lends it memory that the display
// reads (the sdl backend's window surface), that memory.
//
// Every row carries a stamp. Whatever writes a row gives it a stamp never
// used before (Touch); only a copy of a whole row into a row of the same
// width hands its stamp on. So two rows with one stamp hold the same pixels,
// and a reader that remembers a row's stamp knows whether it has changed.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // its own storage, unused while lent
    uint32_t* lent = nullptr;      // set and cleared by the lending backend only
    std::vector<uint64_t> stamps;  // one per row

    // The 5-5-5 rows SetDIBitsToDevice last expanded into whole rows here, and
    // the stamps those rows got then: while a row keeps that stamp, it holds
    // the expansion of its remembered row. Empty until first needed.
    std::vector<uint16_t> expandedFrom;
    std::vector<uint64_t> expandedStamps;

    // Black, width x height, every row newly stamped.
    void Allocate(int newWidth, int newHeight);
    // New stamps for rows [top, top + count), clipped to the picture.
    void Touch(int64_t top, int64_t count);
    // The runs of rows whose stamps differ from those a reader kept in seen;
    // every row when seen is not one stamp per row (the reader has nothing).
    std::vector<RowRun> RowsChangedSince(const std::vector<uint64_t>& seen) const;

    uint32_t* Data() { return lent != nullptr ? lent : pixels.data(); }
    const uint32_t* Data() const { return lent != nullptr ? lent : pixels.data(); }
    uint32_t* Row(int64_t y) { return Data() + y * width; }
    const uint32_t* Row(int64_t y) const { return Data() + y * width; }
};

}  // namespace platform

#endif
