// White text with a black outline drawn into OffscreenDC between PresentFrame
// and FlipToWindow: the four head-up-display lines and the zooming stage and
// result banners of RunStage.
#ifndef PPIYAK_RENDER_TEXT_OVERLAY_H
#define PPIYAK_RENDER_TEXT_OVERLAY_H

#include <windows.h>

#include <cstdint>

// The head-up-display font (24 x 12, FONT_FACE_NAME); created by WinMain.
extern HFONT HudFont;
// "굴림체" in CP949: the face every font of the game asks for.
extern const char FONT_FACE_NAME[];

void DrawOutlinedText(int x, int y, const char* text);
void DrawStageBanner(int stage, int size);
void DrawResultBanner(int size, uint8_t success);
void DrawPlainText(int x, int y, const char* text);

#endif
