// Window classes and the system's predefined icon and cursor.
#include <windows.h>

#include <vector>

#include "user/window_table.h"

namespace platform {
namespace {

// Atoms of registered classes start where Windows starts them.
constexpr ATOM FIRST_CLASS_ATOM = 0xC000;

std::vector<WindowClass> Classes;

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameClassName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return i == a.size() && b[i] == '\0';
}

// The system resolves only its own predefined resources, given by number,
// when no module is named; the program carries none of its own.
HICON PredefinedResource(HINSTANCE instance, LPCSTR name, LPCSTR predefined) {
    if (instance != nullptr || name != predefined) return nullptr;
    return reinterpret_cast<HICON>(const_cast<char*>(name));
}

}  // namespace

const WindowClass* FindWindowClass(const char* name) {
    if (name == nullptr) return nullptr;
    for (const WindowClass& c : Classes) {
        if (SameClassName(c.name, name)) return &c;
    }
    return nullptr;
}

void ForgetWindowClasses() { Classes.clear(); }

}  // namespace platform

using namespace platform;

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass) {
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr) {
        return 0;
    }
    if (FindWindowClass(windowClass->lpszClassName) != nullptr) return 0;
    WindowClass c;
    c.name = windowClass->lpszClassName;
    c.style = windowClass->style;
    c.proc = windowClass->lpfnWndProc;
    c.background = windowClass->hbrBackground;
    Classes.push_back(c);
    return static_cast<ATOM>(FIRST_CLASS_ATOM + Classes.size() - 1);
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) { return PredefinedResource(instance, name, IDI_APPLICATION); }

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) { return PredefinedResource(instance, name, IDC_ARROW); }
