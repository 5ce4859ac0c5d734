// Keys typed into a window with the game's style, the default processing
// handling everything (menu mode included): the key messages, their wParam
// and the top byte of their lParam (extended key, Alt held, was down,
// released), the characters, and the requests for the menu, in order. Built
// against our layer and, cross-built, run under Wine: both must agree.
#include <windows.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/win32_fixture.h"

namespace {

struct Typed {
    UINT message;
    WPARAM wParam;
    uint32_t topBits;  // lParam's bits 24-31
};

bool operator==(const Typed& a, const Typed& b) {
    return a.message == b.message && a.wParam == b.wParam && a.topBits == b.topBits;
}

std::vector<Typed>& Log() {
    static std::vector<Typed> log;
    return log;
}

LRESULT CALLBACK LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    bool key = message >= WM_KEYDOWN && message <= WM_SYSCHAR;
    bool menu = message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU;
    if (key || menu) Log().push_back({message, wParam, key ? uint32_t(lParam) >> 24 : 0});
    return DefWindowProcA(window, message, wParam, lParam);
}

std::string Name(const Typed& typed) {
    std::ostringstream out;
    switch (typed.message) {
    case WM_KEYDOWN: out << "KEYDOWN"; break;
    case WM_KEYUP: out << "KEYUP"; break;
    case WM_CHAR: out << "CHAR"; break;
    case WM_SYSKEYDOWN: out << "SYSKEYDOWN"; break;
    case WM_SYSKEYUP: out << "SYSKEYUP"; break;
    case WM_SYSCHAR: out << "SYSCHAR"; break;
    case WM_SYSCOMMAND: out << "SC_KEYMENU"; return out.str();
    default: out << "0x" << std::hex << typed.message; break;
    }
    out << std::hex << " 0x" << typed.wParam << " bits 0x" << typed.topBits;
    return out.str();
}

std::string Names(const std::vector<Typed>& log) {
    std::string names;
    for (const Typed& typed : log) names += "\n  " + Name(typed);
    return names;
}

// A key and whether it goes down.
struct Stroke {
    int key;
    bool down;
};

struct TypedCase {
    const char* name;
    std::vector<Stroke> strokes;
    std::vector<Typed> expected;
};

constexpr int ALT = VK_MENU;
constexpr int ESC = VK_ESCAPE;

// The messages, as Windows builds them: bit 24 extended, 29 Alt held, 30 was
// down, 31 released.
Typed KeyDown(WPARAM key, uint32_t bits) { return {WM_KEYDOWN, key, bits}; }
Typed KeyUp(WPARAM key, uint32_t bits) { return {WM_KEYUP, key, bits}; }
Typed SysKeyDown(WPARAM key, uint32_t bits) { return {WM_SYSKEYDOWN, key, bits}; }
Typed SysKeyUp(WPARAM key, uint32_t bits) { return {WM_SYSKEYUP, key, bits}; }
const Typed MENU = {WM_SYSCOMMAND, SC_KEYMENU, 0};
// Esc pressed and released outside the menu.
const Typed ESC_DOWN = KeyDown(ESC, 0x00);
const Typed ESC_CHAR = {WM_CHAR, 0x1B, 0x00};
const Typed ESC_UP = KeyUp(ESC, 0xC0);

// Every case leaves the menu closed, so that the next starts outside it.
const TypedCase CASES[] = {
    {"LoneAltAsksForTheMenuAndEscLeavesIt",
     {{ALT, true}, {ALT, false}, {ESC, true}, {ESC, false}},
     {SysKeyDown(ALT, 0x20), SysKeyUp(ALT, 0xC0), MENU, ESC_UP}},
    {"AltThenAltLeavesTheMenuClosed",
     {{ALT, true}, {ALT, false}, {ALT, true}, {ALT, false}},
     {SysKeyDown(ALT, 0x20), SysKeyUp(ALT, 0xC0), MENU, SysKeyUp(ALT, 0xC0)}},
    {"F10TwiceLeavesTheMenuClosed",
     {{VK_F10, true}, {VK_F10, false}, {VK_F10, true}, {VK_F10, false}},
     {SysKeyDown(VK_F10, 0x00), SysKeyUp(VK_F10, 0xC0), MENU, SysKeyUp(VK_F10, 0xC0)}},
    {"AltTappedThreeTimesAsksTwice",
     {{ALT, true}, {ALT, false}, {ALT, true}, {ALT, false}, {ALT, true}, {ALT, false}, {ESC, true}, {ESC, false}},
     {SysKeyDown(ALT, 0x20), SysKeyUp(ALT, 0xC0), MENU, SysKeyUp(ALT, 0xC0), SysKeyDown(ALT, 0x20),
      SysKeyUp(ALT, 0xC0), MENU, ESC_UP}},
    {"AltEscAltEscAsksTwice",
     {{ALT, true}, {ALT, false}, {ESC, true}, {ESC, false}, {ALT, true}, {ALT, false}, {ESC, true}, {ESC, false}},
     {SysKeyDown(ALT, 0x20), SysKeyUp(ALT, 0xC0), MENU, ESC_UP, SysKeyDown(ALT, 0x20), SysKeyUp(ALT, 0xC0), MENU,
      ESC_UP}},
    {"F10ThenAltAndAltThenF10",
     {{VK_F10, true}, {VK_F10, false}, {ALT, true}, {ALT, false}, {ALT, true}, {ALT, false}, {VK_F10, true},
      {VK_F10, false}},
     {SysKeyDown(VK_F10, 0x00), SysKeyUp(VK_F10, 0xC0), MENU, SysKeyUp(ALT, 0xC0), SysKeyDown(ALT, 0x20),
      SysKeyUp(ALT, 0xC0), MENU, SysKeyUp(VK_F10, 0xC0)}},
    {"AltAutoRepeatIsStillALoneTap",
     {{ALT, true}, {ALT, true}, {ALT, true}, {ALT, false}, {ESC, true}, {ESC, false}},
     {SysKeyDown(ALT, 0x20), SysKeyDown(ALT, 0x60), SysKeyDown(ALT, 0x60), SysKeyUp(ALT, 0xC0), MENU, ESC_UP}},
    {"F10AutoRepeatIsStillALoneTap",
     {{VK_F10, true}, {VK_F10, true}, {VK_F10, false}, {ESC, true}, {ESC, false}},
     {SysKeyDown(VK_F10, 0x00), SysKeyDown(VK_F10, 0x40), SysKeyUp(VK_F10, 0xC0), MENU, ESC_UP}},
    // Alt let go after another key is a plain key-up.
    {"AltLeftIsASystemKeyAndAsksForNoMenu",
     {{ALT, true}, {VK_LEFT, true}, {VK_LEFT, false}, {ALT, false}},
     {SysKeyDown(ALT, 0x20), SysKeyDown(VK_LEFT, 0x21), SysKeyUp(VK_LEFT, 0xE1), KeyUp(ALT, 0xC0)}},
    {"AltShiftAsksForNoMenu",
     {{ALT, true}, {VK_SHIFT, true}, {VK_SHIFT, false}, {ALT, false}},
     {SysKeyDown(ALT, 0x20), SysKeyDown(VK_SHIFT, 0x20), SysKeyUp(VK_SHIFT, 0xE0), KeyUp(ALT, 0xC0)}},
    {"AltLeftThenALoneAlt",
     {{ALT, true}, {VK_LEFT, true}, {VK_LEFT, false}, {ALT, false}, {ALT, true}, {ALT, false}, {ESC, true},
      {ESC, false}},
     {SysKeyDown(ALT, 0x20), SysKeyDown(VK_LEFT, 0x21), SysKeyUp(VK_LEFT, 0xE1), KeyUp(ALT, 0xC0),
      SysKeyDown(ALT, 0x20), SysKeyUp(ALT, 0xC0), MENU, ESC_UP}},
    // With F10 held another key is a plain key, and F10's release asks for nothing.
    {"F10WithAnArrowAsksForNoMenu",
     {{VK_F10, true}, {VK_RIGHT, true}, {VK_RIGHT, false}, {VK_F10, false}, {ESC, true}, {ESC, false}},
     {SysKeyDown(VK_F10, 0x00), KeyDown(VK_RIGHT, 0x01), KeyUp(VK_RIGHT, 0xC1), SysKeyUp(VK_F10, 0xC0), ESC_DOWN,
      ESC_CHAR, ESC_UP}},
    // An arrow held across a lone Alt: the menu takes its release.
    {"ArrowHeldAcrossAnAltTap",
     {{VK_RIGHT, true}, {ALT, true}, {ALT, false}, {VK_RIGHT, false}, {ESC, true}, {ESC, false}},
     {KeyDown(VK_RIGHT, 0x01), SysKeyDown(ALT, 0x20), SysKeyUp(ALT, 0xC0), MENU, ESC_UP}},
    {"ArrowHeldAcrossAnF10Tap",
     {{VK_RIGHT, true}, {VK_F10, true}, {VK_F10, false}, {VK_RIGHT, false}, {ESC, true}, {ESC, false}},
     {KeyDown(VK_RIGHT, 0x01), SysKeyDown(VK_F10, 0x00), SysKeyUp(VK_F10, 0xC0), MENU, ESC_UP}},
    // An arrow let go while Alt is down: a release between Alt's press and
    // its own spoils the tap too.
    {"ArrowReleasedWhileAltIsDown",
     {{VK_RIGHT, true}, {ALT, true}, {VK_RIGHT, false}, {ALT, false}, {ESC, true}, {ESC, false}},
     {KeyDown(VK_RIGHT, 0x01), SysKeyDown(ALT, 0x20), SysKeyUp(VK_RIGHT, 0xE1), KeyUp(ALT, 0xC0), ESC_DOWN, ESC_CHAR,
      ESC_UP}},
    // Keys in the menu, their releases too, are the menu's until Esc goes down.
    {"MenuTakesOtherKeysUntilEsc",
     {{ALT, true}, {ALT, false}, {VK_RIGHT, true}, {VK_RIGHT, false}, {ESC, true}, {ESC, false}},
     {SysKeyDown(ALT, 0x20), SysKeyUp(ALT, 0xC0), MENU, ESC_UP}},
    // The key that leaves the menu is the menu's on its press alone: what
    // follows is outside it.
    {"EscLeavesTheMenuOnItsPress",
     {{ALT, true}, {ALT, false}, {ESC, true}, {ALT, true}, {ESC, false}, {ALT, false}, {ESC, true}, {ESC, false}},
     {SysKeyDown(ALT, 0x20), SysKeyUp(ALT, 0xC0), MENU, SysKeyDown(ALT, 0x20), SysKeyUp(ESC, 0xE0), KeyUp(ALT, 0xC0),
      ESC_DOWN, ESC_CHAR, ESC_UP}},
    {"AltLeavesTheMenuOnItsPress",
     {{ALT, true}, {ALT, false}, {ALT, true}, {VK_RIGHT, true}, {VK_RIGHT, false}, {ALT, false}, {ESC, true},
      {ESC, false}},
     {SysKeyDown(ALT, 0x20), SysKeyUp(ALT, 0xC0), MENU, SysKeyDown(VK_RIGHT, 0x21), SysKeyUp(VK_RIGHT, 0xE1),
      KeyUp(ALT, 0xC0), ESC_DOWN, ESC_CHAR, ESC_UP}},
    {"EscAlone", {{ESC, true}, {ESC, false}}, {ESC_DOWN, ESC_CHAR, ESC_UP}},
    {"ArrowAlone", {{VK_RIGHT, true}, {VK_RIGHT, false}}, {KeyDown(VK_RIGHT, 0x01), KeyUp(VK_RIGHT, 0xC1)}},
};

void PrintTo(const TypedCase& typedCase, std::ostream* out) { *out << typedCase.name; }

class TypedKeysTest : public Win32Test, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedKeysTest, WindowReceivesWhatWindowsSends) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = LoggingProc;
    windowClass.lpszClassName = "typed keys";
    RegisterClassA(&windowClass);  // already there after the first case
    HWND window = CreateWindowExA(0, "typed keys", "typed keys", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0,
                                  300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    FocusForTyping(window);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Log().clear();

    for (const Stroke& stroke : GetParam().strokes) TypeKey(stroke.key, stroke.down);
    TypedInputArrived();
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_TRUE(Log() == GetParam().expected) << "got:" << Names(Log()) << "\nexpected:" << Names(GetParam().expected);
    DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Sequences, TypedKeysTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<TypedCase>& info) { return info.param.name; });

}  // namespace
