// The entry of the browser build: runs the game's WinMain on the web backend,
// then hands the page the game's final figures so that it can say the game is
// over (web/page.js); the last frame stays on the canvas.
#include <emscripten.h>
#include <windows.h>

#include "game/attack.h"

EM_JS(void, JsGameOver, (int score, int bestCombo), {
    if (Module.ppiyakGameOver) Module.ppiyakGameOver(score, bestCombo);
});

int main() {
    // Any handle will do: the game only hands it back to the layer.
    static char module;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(&module);
    static char commandLine[] = "";
    int result = WinMain(instance, nullptr, commandLine, SW_SHOWDEFAULT);
    JsGameOver(GameStats.score, GameStats.bestCombo);
    return result;
}
