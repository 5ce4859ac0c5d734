// Helpers of the end-to-end tests: pictures of the window and of the
// off-screen DC, and reference text drawn from the definitions of the HUD and
// banner fonts (not with the game's font objects or text overlay), compared
// row range by row range with both pictures written as PNGs on a mismatch.
// The start-up RunStage expects is the autoplayer library's game session.
#ifndef PPIYAK_TESTS_E2E_SUPPORT_H
#define PPIYAK_TESTS_E2E_SUPPORT_H

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/cp949.h"
#include "tools/autoplayer/game_session.h"

using Pixels = std::vector<uint32_t>;

Pixels WindowPixels();
Pixels OffscreenPixels();

// A font of the game's face, 굴림체 with HANGEUL_CHARSET, of this cell.
HFONT CreateGameFaceFont(int height, int width);

// HUD lines (by line number 0..3, 24 pixels apart) into OffscreenDC as the HUD
// font's definition places them: every character in its own cell, 12 pixels a
// byte, white over black copies one pixel off each side.
void DrawHudLines(const std::vector<std::string>& lines);

// A banner's text into OffscreenDC: black copies one pixel right, left, below
// and above (x, y), then white at (x, y), in a font of the given cell.
void DrawBannerReference(const std::string& text, int fontHeight, int fontWidth, int x, int y);

// The current FrameBuffer as PresentFrame hands it over, then the given HUD
// lines (an empty text draws nothing) and nothing else.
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
