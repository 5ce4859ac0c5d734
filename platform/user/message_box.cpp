// MessageBoxA: the active backend shows the notice; the answer is always OK,
// the only button the game asks for.
#include <windows.h>

#include "backend/backend.h"

int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    // Windows captions a box without one "Error".
    platform::ActiveBackend().showMessageBox(text != nullptr ? text : "", caption != nullptr ? caption : "Error",
                                             type);
    return IDOK;
}
