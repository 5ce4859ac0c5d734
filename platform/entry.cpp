// The process entry on every system but Windows: picks the backend from the
// environment and runs the game's WinMain, whose result is the exit code.
#include <windows.h>

#include "include/platform_control.h"

int main() {
    if (!platform::SelectBackendFromEnvironment()) return 1;
    // Any handle will do: the game only hands it back to the layer.
    static char module;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(&module);
    static char commandLine[] = "";
    return WinMain(instance, nullptr, commandLine, SW_SHOWDEFAULT);
}
