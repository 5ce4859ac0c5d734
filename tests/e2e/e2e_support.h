// Helpers of the end-to-end tests: the game's globals back to their values at
// program start, the start-up RunStage expects (for tests that call it
// directly), pictures of the window and of the off-screen DC, and reference
// pictures drawn with the game's own text overlay, compared row range by row
// range with both pictures written as PNGs on a mismatch.
#ifndef PPIYAK_TESTS_E2E_SUPPORT_H
#define PPIYAK_TESTS_E2E_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Pixels = std::vector<uint32_t>;

// The CP949 bytes of a UTF-8 text, through iconv: expected texts are typed
// readably and converted independently of the game's own byte escapes.
std::string ToCp949(const std::string& utf8);

// Chicken, mob pool, statistics, input record, sprite bank and background as
// the program starts with them.
void ResetGameGlobals();

// What WinMain and RunGame set up before the first stage: the window with the
// game's WindowProc, the HUD font, the off-screen DC, the art from the current
// folder, the colour table, a seeded generator and the start time.
void PrepareStages(uint32_t seed);
// Frees what PrepareStages made.
void ReleaseStages();

Pixels WindowPixels();
Pixels OffscreenPixels();

// The current FrameBuffer as PresentFrame hands it over, then the given HUD
// lines (by line number 0..3; an empty text is left out) and nothing else.
Pixels HudReference(const std::vector<std::string>& lines);

// The rows that line `line` of the HUD paints and no other line touches.
int HudLineTop(int line);
int HudLineBottom(int line);

// Compares rows firstRow..lastRow; on a difference writes name-expected.png
// and name-actual.png into the test's failure folder.
::testing::AssertionResult RowsMatch(const Pixels& actual, const Pixels& expected, int firstRow, int lastRow,
                                     const std::string& name);

// The same comparison for HUD line `line` against the reference that draws
// only that line.
::testing::AssertionResult HudLineShows(int line, const std::string& text, const std::string& name);

#endif
