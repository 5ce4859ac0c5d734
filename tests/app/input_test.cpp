// The input record through our layer: WindowProc's message table, the pump
// draining the queue (quit messages included), and PointInRect.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "app/input.h"
#include "tests/support/headless_fixture.h"

namespace {

// Gives each test a real window whose procedure is WindowProc, with the messages of its creation
// already drained. Tests then feed WindowProc directly or through the queue and read the result
// from the global InputState.
class InputTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // InputState is global and keeps what an earlier test left. It is cleared before the
        // window exists because creating and showing the window already sends messages to
        // WindowProc.
        InputState = {};
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = "InputTest";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "InputTest", "input", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 648, 507,
                                 nullptr, nullptr, nullptr, nullptr);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        PumpMessages();
        // Showing the window has just recorded a paint. Clearing the flag lets a test tell a later
        // paint from this first one.
        InputState.paintRequested = 0;
    }

    // PM_NOREMOVE leaves a found message in place, so asking does not change the queue. A window
    // with an area still to be painted also yields a WM_PAINT here, so an empty queue means the
    // window is validated too.
    static bool QueueEmpty() {
        MSG msg;
        return PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) == FALSE;
    }

    HWND window = nullptr;
};

// Two opposite starting records, so that every field a message sets is seen
// to change from one of them.
InputRecord StartA() {
    InputRecord r = {};
    for (int k = 0; k < 256; ++k) {
        // Odd codes start down and even ones up. VK_LEFT (37) therefore starts at 1 and shows a
        // release, while VK_SPACE (32) starts at 0 and shows a press.
        r.keyDown[k] = static_cast<uint8_t>(k & 1);
    }
    r.mouseX = 1234;
    r.mouseY = 567;
    return r;
}

InputRecord StartB() {
    InputRecord r = {};
    for (int k = 0; k < 256; ++k) {
        // The complement of StartA: even codes down, odd codes up.
        r.keyDown[k] = static_cast<uint8_t>(~k & 1);
    }
    r.mouseX = 0x7FFF0000;
    r.mouseY = -1;
    r.leftButtonDown = 1;
    r.lastChar = 99;
    r.charReceived = 1;
    r.quitRequested = 1;
    r.paintRequested = 1;
    return r;
}

// One message and what it should do to the record. The effect is applied to a copy of the starting
// record, so a field it leaves alone is expected to keep its starting value.
struct MessageCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::function<void(InputRecord&)> effect;
};

TEST_F(InputTest, WindowProcRecordsEachMessageAndNothingElse) {
    // For messages that must leave the record as it was. These include key codes of 256 and more,
    // which lie past the end of the 256 flags in keyDown and so must not be used as an index.
    auto none = [](InputRecord&) {};
    const MessageCase cases[] = {
        {"create", WM_CREATE, 0, 0, [](InputRecord& r) { std::memset(r.keyDown, 0, sizeof r.keyDown); }},
        {"destroy", WM_DESTROY, 0, 0, [](InputRecord& r) { r.quitRequested = 1; }},
        {"paint", WM_PAINT, 0, 0, [](InputRecord& r) { r.paintRequested = 1; }},
        {"space down", WM_KEYDOWN, VK_SPACE, 1, [](InputRecord& r) { r.keyDown[VK_SPACE] = 1; }},
        {"left up", WM_KEYUP, VK_LEFT, 0xC0000001, [](InputRecord& r) { r.keyDown[VK_LEFT] = 0; }},
        {"up down", WM_KEYDOWN, VK_UP, 1, [](InputRecord& r) { r.keyDown[VK_UP] = 1; }},
        {"code 0 down", WM_KEYDOWN, 0, 1, [](InputRecord& r) { r.keyDown[0] = 1; }},
        {"code 255 up", WM_KEYUP, 255, 0, [](InputRecord& r) { r.keyDown[255] = 0; }},
        {"character", WM_CHAR, 'q', 1,
         [](InputRecord& r) {
             r.charReceived = 1;
             r.lastChar = 'q';
         }},
        {"mouse move unsigned", WM_MOUSEMOVE, 0, static_cast<LPARAM>(0xFFFE0003u),
         [](InputRecord& r) {
             // The low word 0x0003 is x and the high word 0xFFFE is y. Both are read as unsigned
             // 16-bit values, so y is 65534 and not -2.
             r.mouseX = 3;
             r.mouseY = 65534;
         }},
        {"mouse move corner", WM_MOUSEMOVE, 0, (479 << 16) | 639,
         [](InputRecord& r) {
             r.mouseX = 639;
             r.mouseY = 479;
         }},
        {"left button down", WM_LBUTTONDOWN, 1, 0, [](InputRecord& r) { r.leftButtonDown = 1; }},
        {"left button up", WM_LBUTTONUP, 0, 0, [](InputRecord& r) { r.leftButtonDown = 0; }},
        {"focus lost", WM_KILLFOCUS, 0, 0, none},
        {"focus gained", WM_SETFOCUS, 0, 0, none},
        {"Alt key down", WM_SYSKEYDOWN, VK_SPACE, 1 << 29, none},
        {"Alt key up", WM_SYSKEYUP, VK_LEFT, static_cast<LPARAM>(0xE0000001u), none},
        {"right button", WM_RBUTTONDOWN, 2, 0, none},
        {"code 256 down", WM_KEYDOWN, 256, 1, none},
        {"code 256 up", WM_KEYUP, 256, 0, none},
        {"code 0x1FF down", WM_KEYDOWN, 0x1FF, 1, none},
        {"huge code down", WM_KEYDOWN, ~WPARAM(0), 1, none},
    };
    for (const MessageCase& c : cases) {
        // Two starts are needed because a message that sets a flag to 1 shows no change if the
        // flag was 1 already. "left button down" changes the record from A only, "left button up"
        // from B only.
        for (InputRecord (*start)() : {StartA, StartB}) {
            InputState = start();
            InputRecord expected = start();
            c.effect(expected);
            WindowProc(window, c.message, c.wParam, c.lParam);
            // The whole record is compared, so a stray write to a field the case does not name
            // fails as well.
            EXPECT_EQ(std::memcmp(&InputState, &expected, sizeof expected), 0)
                << c.name << " from start " << (start == StartA ? "A" : "B");
        }
    }
}

// Losing focus releases no key: the flag stays 1 until the key's own release arrives.
TEST_F(InputTest, HeldKeySurvivesLossOfFocus) {
    platform::InjectKey(VK_LEFT, true);
    PumpMessages();
    ASSERT_EQ(InputState.keyDown[VK_LEFT], 1);
    WindowProc(window, WM_KILLFOCUS, 0, 0);
    PumpMessages();
    EXPECT_EQ(InputState.keyDown[VK_LEFT], 1);
    platform::InjectKey(VK_LEFT, false);
    PumpMessages();
    EXPECT_EQ(InputState.keyDown[VK_LEFT], 0);
}

TEST_F(InputTest, KeysWithAltHeldChangeNoFlag) {
    platform::InjectKey(VK_RIGHT, true);
    PumpMessages();
    // While VK_MENU is held, other keys arrive as WM_SYSKEYDOWN and WM_SYSKEYUP, which change no
    // flag. The press of space is therefore not seen, and the right key still counts as held after
    // its release.
    platform::InjectKey(VK_MENU, true);
    platform::InjectKey(VK_SPACE, true);
    platform::InjectKey(VK_RIGHT, false);
    PumpMessages();
    EXPECT_EQ(InputState.keyDown[VK_SPACE], 0);
    EXPECT_EQ(InputState.keyDown[VK_RIGHT], 1) << "the release came with Alt held";
    EXPECT_EQ(InputState.quitRequested, 0);
}

// The flag is a state and not a count: one press and three repeats leave it at 1, and a single
// release brings it to 0.
TEST_F(InputTest, AutoRepeatKeepsTheFlagAndOneReleaseClearsIt) {
    platform::InjectKey(VK_DOWN, true);
    PumpMessages();
    for (int i = 0; i < 3; ++i) {
        platform::InjectKey(VK_DOWN, true, true);
        PumpMessages();
        EXPECT_EQ(InputState.keyDown[VK_DOWN], 1);
    }
    platform::InjectKey(VK_DOWN, false);
    PumpMessages();
    EXPECT_EQ(InputState.keyDown[VK_DOWN], 0);
}

// Two characters in one pump leave only the later one. A pump that finds no character sets both
// fields back to 0, so a reader must look at them before pumping again.
TEST_F(InputTest, CharactersDescribeOnlyTheCurrentPump) {
    platform::InjectChar('a');
    platform::InjectChar('b');
    PumpMessages();
    EXPECT_EQ(InputState.lastChar, 'b');
    EXPECT_EQ(InputState.charReceived, 1);

    PumpMessages();
    EXPECT_EQ(InputState.lastChar, 0);
    EXPECT_EQ(InputState.charReceived, 0);
}

// The character message is posted only while the key press is being handled, so the pump must go
// on until the queue is empty to deliver it in the same call. Without Shift the K key gives a
// lower case k.
TEST_F(InputTest, CharactersMadeFromKeysArriveInTheSamePump) {
    const int keyK = 'K';
    platform::InjectKey(keyK, true);
    PumpMessages();
    EXPECT_EQ(InputState.keyDown[keyK], 1);
    EXPECT_EQ(InputState.lastChar, 'k');
    EXPECT_EQ(InputState.charReceived, 1);
}

// The quit message stands between two key presses. Both flags being set shows that the pump went
// past it, and quitRequested stays 0 because only WM_DESTROY sets that flag in these tests.
TEST_F(InputTest, QuitMessageIsRemovedAndThePumpGoesOn) {
    platform::InjectKey(VK_UP, true);
    platform::InjectQuit();
    platform::InjectKey(VK_SPACE, true);
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(InputState.keyDown[VK_UP], 1);
    EXPECT_EQ(InputState.keyDown[VK_SPACE], 1);
    EXPECT_EQ(InputState.quitRequested, 0);
    EXPECT_TRUE(QueueEmpty());
}

// WM_PAINT keeps coming back until the window is validated, so the empty queue at the end matters
// as much as the flag.
TEST_F(InputTest, PaintMessagesAreRecordedAndValidated) {
    EXPECT_EQ(InputState.paintRequested, 0) << "the first pump painted the shown window";
    platform::InjectExposure();
    PumpMessages();
    EXPECT_EQ(InputState.paintRequested, 1);
    EXPECT_TRUE(QueueEmpty());
}

// The default handling of WM_CLOSE destroys the window, and the WM_DESTROY this sends is what sets
// the flag.
TEST_F(InputTest, CloseButtonSetsQuitThroughTheDefaultProcessing) {
    platform::InjectCloseButton();
    PumpMessages();
    EXPECT_EQ(InputState.quitRequested, 1);
    PumpMessages();
    EXPECT_EQ(InputState.quitRequested, 1) << "never cleared";
}

TEST_F(InputTest, MouseMessagesThroughThePump) {
    platform::InjectMouseMove(639, 479);
    platform::InjectMouseButton(true);
    PumpMessages();
    EXPECT_EQ(InputState.mouseX, 639);
    EXPECT_EQ(InputState.mouseY, 479);
    EXPECT_EQ(InputState.leftButtonDown, 1);
    platform::InjectMouseButton(false);
    PumpMessages();
    EXPECT_EQ(InputState.leftButtonDown, 0);
}

TEST(PointInRect, BoundsIncluded) {
    struct Case {
        int32_t mouseX, mouseY;
        int inside;
    };
    // The rectangle (10, 20) - (30, 40).
    const Case cases[] = {
        {10, 20, 1}, {30, 20, 1}, {10, 40, 1}, {30, 40, 1}, {20, 20, 1}, {20, 40, 1}, {10, 30, 1}, {30, 30, 1},
        {9, 30, 0},  {31, 30, 0}, {20, 19, 0}, {20, 41, 0}, {9, 19, 0},  {31, 41, 0}, {20, 30, 1},
    };
    for (const Case& c : cases) {
        InputState = {};
        InputState.mouseX = c.mouseX;
        InputState.mouseY = c.mouseY;
        EXPECT_EQ(PointInRect(10, 20, 30, 40), c.inside) << c.mouseX << ", " << c.mouseY;
    }
}

// Swapped edges are not put in order. Even (11, 20) - (10, 40), inverted by a single pixel, is
// empty, since no x is both at least 11 and at most 10.
TEST(PointInRect, InvertedRectangleContainsNothing) {
    struct Rect {
        int32_t left, top, right, bottom;
    };
    const Rect rects[] = {{30, 20, 10, 40}, {10, 40, 30, 20}, {30, 40, 10, 20}, {11, 20, 10, 40}};
    for (const Rect& r : rects) {
        for (int32_t x = 0; x <= 50; ++x) {
            for (int32_t y = 0; y <= 50; ++y) {
                InputState = {};
                InputState.mouseX = x;
                InputState.mouseY = y;
                ASSERT_EQ(PointInRect(r.left, r.top, r.right, r.bottom), 0)
                    << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ") at " << x
                    << ", " << y;
            }
        }
    }
}

// The cleared record puts the mouse at (0, 0), inside -5..0 but outside -5..-1. Compared as
// unsigned, -5 would become 4294967291 and the first check would fail.
TEST(PointInRect, NegativeBoundsCompareSigned) {
    InputState = {};
    EXPECT_EQ(PointInRect(-5, -5, 0, 0), 1);
    EXPECT_EQ(PointInRect(-5, -5, -1, 0), 0);
}

}  // namespace
