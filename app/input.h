// The input record and the per-frame message pump. WindowProc records every
// message in InputState; PumpMessages, the first step of every frame, empties
// the queue. The game reads the arrow and space flags and quitRequested.
#ifndef PPIYAK_APP_INPUT_H
#define PPIYAK_APP_INPUT_H

#include <windows.h>

#include <cstdint>

struct InputRecord {
    uint8_t keyDown[256];
    int32_t mouseX;
    int32_t mouseY;
    int32_t leftButtonDown;
    int32_t lastChar;
    int32_t charReceived;
    int32_t quitRequested;  // set when the window is destroyed, never cleared
    int32_t paintRequested;
};

extern InputRecord InputState;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int PumpMessages();
int PointInRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

#endif
