// The keyboard's menu mode, as a lone Alt or F10 enters it through
// DefWindowProcA's SC_KEYMENU (user/menu_mode.cpp). Like the system's, it is a
// modal loop: the window's procedure sees no key until the menu is left.
#ifndef PPIYAK_PLATFORM_MENU_MODE_H
#define PPIYAK_PLATFORM_MENU_MODE_H

#include <windows.h>

namespace platform {

// Returns once Esc, Alt or F10 is pressed, a mouse button goes down, a quit
// message comes, the window is gone, or no input can arrive any more.
void RunMenuMode(HWND window);

}  // namespace platform

#endif
