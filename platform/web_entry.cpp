// The entry of the browser build: runs the game's WinMain on the web backend,
// then tells the page that the game is over; the last frame stays on the canvas.
#include <emscripten.h>
#include <windows.h>

EM_JS(void, JsGameOver, (int result), {
    if (Module.ppiyakGameOver) Module.ppiyakGameOver(result);
});

int main() {
    // Any handle will do: the game only hands it back to the layer.
    static char module;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(&module);
    static char commandLine[] = "";
    int result = WinMain(instance, nullptr, commandLine, SW_SHOWDEFAULT);
    JsGameOver(result);
    return result;
}
