// The desktop icon: a square cut from a palette picture of the game's art,
// turned into RGBA and scaled to the sizes desktops ask for. ppiyak-icon
// (icon_tool.cpp) writes the icon files at build time through these.
#ifndef PPIYAK_TOOLS_ICON_ICON_H
#define PPIYAK_TOOLS_ICON_ICON_H

#include <cstdint>
#include <vector>

// RGBA (4 bytes a pixel, rows top to bottom) of the size×size square at
// (left, top) of a picture of palette indices `width` wide, in the built-in
// colours; TRANSPARENT_INDEX and everything outside the picture is see-through.
std::vector<uint8_t> CutSquareRgba(const std::vector<uint8_t>& indices, int width, int left, int top, int size);

// A square RGBA picture from `from` to `to` pixels a side. Each new pixel is
// the area-weighted mean of the old pixels it covers, colours weighted by
// their alpha so see-through pixels do not darken the edges; growing by a
// whole factor repeats every pixel exactly.
std::vector<uint8_t> ScaleSquareRgba(const std::vector<uint8_t>& rgba, int from, int to);

#endif
