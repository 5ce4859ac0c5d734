// The browser build's entry: runs the game's WinMain on the web backend, then
// hands the page the game's final figures (Module.ppiyakGameOver, web/page.js),
// which says the game is over over its last frame. Every game in the page is
// an instance of the module of its own, started by the page, so main runs
// once per game on state just as static construction left it.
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
