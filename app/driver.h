// One whole game: loads the art, then plays stages, each larger and stricter,
// until one misses its quota. Called once by WinMain.
#ifndef PPIYAK_APP_DRIVER_H
#define PPIYAK_APP_DRIVER_H

void RunGame();

#endif
