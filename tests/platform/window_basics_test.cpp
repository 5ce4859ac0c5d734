// The start-up and queue behaviour the game relies on, through the API alone:
// the same on our layer and on Windows. Windows sends many more messages
// (activation, sizing, frame painting) that the game leaves to
// DefWindowProcA; the checks look at the messages the game acts on.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "tests/platform/recording_window.h"
#include "tests/support/win32_fixture.h"

namespace {

// Drives the Win32 window and message calls directly and checks their results, what stays in the
// queue and what the window procedure logged. Windows made by CreateRecordingWindow record into
// the log behind ReceivedMessages(), and GameMessages cuts that log down so that extra messages do
// not upset exact counts. SetUp empties the log before each test, and some tests empty it again
// once creation is over. The keyboard tests build an MSG with KeyMessage and hand it straight to
// TranslateMessage, so the key itself is never queued, only the character made from it.
class WindowBasicsTest : public Win32Test {
protected:
    void SetUp() override {
        Win32Test::SetUp();
        // The log is reached through a free function and is not a member of the fixture, so
        // entries left by an earlier test would otherwise be counted in this one.
        ReceivedMessages().clear();
    }

    // The received messages that the game acts on, itself or through
    // DefWindowProcA (closing, Alt keys), in order.
    static std::vector<UINT> GameMessages() {
        // Messages outside this list, such as WM_SYSCOMMAND, are dropped without notice. Adding
        // one here can change the exact counts and sequences that the tests below expect.
        static const UINT HANDLED[] = {WM_CREATE,  WM_DESTROY, WM_PAINT,      WM_KEYDOWN,  WM_KEYUP,
                                       WM_CHAR,    WM_CLOSE,   WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR};
        std::vector<UINT> handled;
        for (const Received& r : ReceivedMessages()) {
            if (std::find(std::begin(HANDLED), std::end(HANDLED), r.message) != std::end(HANDLED))
                handled.push_back(r.message);
        }
        return handled;
    }
};

TEST_F(WindowBasicsTest, CreateMessageArrivesInsideCreateWindow) {
    HWND window = CreateRecordingWindow();
    ASSERT_NE(window, nullptr);
    // Nothing has been pumped yet, so the message can only be in the log if it was sent to the
    // procedure during the create call and not queued.
    ASSERT_EQ(GameMessages().size(), 1u);
    EXPECT_EQ(GameMessages()[0], static_cast<UINT>(WM_CREATE));
}

LRESULT CALLBACK RefusingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // An answer of -1 to WM_CREATE makes CreateWindowExA give up and return null. Everything else
    // must still reach DefWindowProcA, because on Windows a zero answer to the earlier WM_NCCREATE
    // would stop creation before this line is tried.
    if (message == WM_CREATE) return -1;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowBasicsTest, RefusedCreationGivesNoWindow) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = RefusingProc;
    windowClass.lpszClassName = "refusing";
    // A failed registration would also make CreateWindowExA return null, and the test would then
    // pass for the wrong reason.
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    EXPECT_EQ(CreateWindowExA(0, "refusing", "", 0, 0, 0, 648, 507, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowBasicsTest, ClassesAreFoundByNameRegardlessOfCase) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.lpszClassName = "GameClass";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    EXPECT_EQ(RegisterClassA(&windowClass), 0) << "registered twice";
    EXPECT_NE(CreateWindowExA(0, "gameclass", "", 0, 0, 0, 648, 507, nullptr, nullptr, nullptr, nullptr), nullptr);
    // One letter short of the registered name, so a lookup that accepts a prefix is caught.
    EXPECT_EQ(CreateWindowExA(0, "GameClas", "", 0, 0, 0, 648, 507, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowBasicsTest, UpdateWindowPaintsOnlyAnInvalidWindow) {
    HWND window = CreateRecordingWindow();
    ReceivedMessages().clear();
    UpdateWindow(window);
    EXPECT_TRUE(GameMessages().empty()) << "a hidden, never shown window needs no paint";

    // Showing the window makes its client area invalid. UpdateWindow then sends WM_PAINT straight
    // to the procedure, so no queue call is needed before the log is read.
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);
    ASSERT_EQ(GameMessages().size(), 1u);
    EXPECT_EQ(GameMessages()[0], static_cast<UINT>(WM_PAINT));

    // The log is not cleared first: the count stays 1 if this call sends nothing and would become
    // 2 if the first paint had left the window invalid.
    UpdateWindow(window);
    EXPECT_EQ(GameMessages().size(), 1u) << "DefWindowProcA validated the window";
}

TEST_F(WindowBasicsTest, QueueGivesPaintWhileInvalidAndNothingAfter) {
    HWND window = CreateRecordingWindow();
    ShowWindow(window, SW_SHOWDEFAULT);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(msg.hwnd, window);
    // Taking it does not validate the window: only painting does.
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    // Dispatching runs the procedure, whose default paint validates the window. Only then does the
    // queue stop offering WM_PAINT.
    DispatchMessageA(&msg);
    // The filter admits WM_PAINT alone, because on Windows unrelated messages may still be
    // waiting.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

// A key message as the system delivers it: repeat count 1, the key's scan
// code (which Windows needs to find the character), Alt down for a system key.
MSG KeyMessage(HWND window, UINT message, WPARAM virtualKey, int scanCode) {
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = virtualKey;
    // The low 16 bits hold the repeat count and the scan code starts at bit 16: for 'X' with scan
    // code 0x2D this gives 0x002D0001.
    msg.lParam = 1 | (LPARAM(scanCode) << 16);
    if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) msg.lParam |= LPARAM(1) << 29;
    // A release sets both bit 30, the key was down before, and bit 31, the key is going up.
    if (message == WM_KEYUP || message == WM_SYSKEYUP) msg.lParam |= LPARAM(3) << 30;
    return msg;
}

// The return value and the queued character are separate expectations, since TranslateMessage can
// return TRUE and queue nothing, as for the arrow key and the key release.
struct TranslateCase {
    const char* name;
    UINT message;
    WPARAM virtualKey;
    int scanCode;
    BOOL translated;
    UINT character;  // 0: none queued
    WPARAM code;
};

class TranslateMessageTest : public WindowBasicsTest, public ::testing::WithParamInterface<TranslateCase> {};

TEST_P(TranslateMessageTest, QueuesTheKeysCharacter) {
    const TranslateCase& c = GetParam();
    HWND window = CreateRecordingWindow();
    MSG key = KeyMessage(window, c.message, c.virtualKey, c.scanCode);
    EXPECT_EQ(TranslateMessage(&key) != FALSE, c.translated != FALSE);
    MSG msg;
    if (c.character == 0) {
        // msg is read only when the expectation fails, which is when the peek has filled it in.
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "queued " << std::hex << msg.message;
        return;
    }
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.message, c.character);
    EXPECT_EQ(msg.wParam, c.code);
    EXPECT_EQ(msg.lParam, key.lParam) << "the character carries its key's bits";
}

const TranslateCase TRANSLATE_CASES[] = {
    {"Letter", WM_KEYDOWN, 'X', 0x2D, TRUE, WM_CHAR, 'x'},
    {"Digit", WM_KEYDOWN, '7', 0x08, TRUE, WM_CHAR, '7'},
    {"Space", WM_KEYDOWN, VK_SPACE, 0x39, TRUE, WM_CHAR, ' '},
    {"Enter", WM_KEYDOWN, VK_RETURN, 0x1C, TRUE, WM_CHAR, '\r'},
    {"Arrow", WM_KEYDOWN, VK_LEFT, 0x4B, TRUE, 0, 0},  // a key message counts as translated
    {"KeyUp", WM_KEYUP, 'X', 0x2D, TRUE, 0, 0},
    {"SystemLetter", WM_SYSKEYDOWN, 'Q', 0x10, TRUE, WM_SYSCHAR, 'q'},
    {"NotAKey", WM_MOUSEMOVE, 0, 0, FALSE, 0, 0},
};

// The row's name becomes part of the test's name, so googletest needs it to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, TranslateMessageTest, ::testing::ValuesIn(TRANSLATE_CASES),
                         [](const ::testing::TestParamInfo<TranslateCase>& info) { return info.param.name; });

// A character is posted: it waits behind the characters posted before it.
TEST_F(WindowBasicsTest, TranslatedCharactersComeInTheOrderOfTheirKeys) {
    HWND window = CreateRecordingWindow();
    const MSG keys[] = {KeyMessage(window, WM_KEYDOWN, 'A', 0x1E), KeyMessage(window, WM_KEYDOWN, 'B', 0x30),
                        KeyMessage(window, WM_KEYDOWN, 'C', 0x2E)};
    for (const MSG& key : keys) TranslateMessage(&key);
    for (WPARAM expected : {'a', 'b', 'c'}) {
        MSG msg;
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_CHAR));
        EXPECT_EQ(msg.wParam, expected);
    }
}

// Posted messages through the queue calls: what a peek leaves, what a filter
// takes, what a destroyed window loses.
TEST_F(WindowBasicsTest, PeekWithoutRemoveLeavesAPostedMessage) {
    HWND window = CreateRecordingWindow();
    const MSG key = KeyMessage(window, WM_KEYDOWN, VK_SPACE, 0x39);
    TranslateMessage(&key);
    MSG msg;
    // Three looks in a row must find the same message. The queue holds just the one character, so
    // a peek that removed it would fail on the second round.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_CHAR));
    }
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "an empty queue answers at once";
}

TEST_F(WindowBasicsTest, PeekFiltersByRangeAndWindow) {
    HWND first = CreateRecordingWindow();
    HWND second = CreateRecordingWindow();
    const MSG keys[] = {KeyMessage(first, WM_KEYDOWN, 'A', 0x1E), KeyMessage(second, WM_SYSKEYDOWN, 'B', 0x30)};
    for (const MSG& key : keys) TranslateMessage(&key);
    MSG msg;
    // Equal limits select a single message, while 0, 0 means no filter. This takes the second
    // window's WM_SYSCHAR from behind the first window's older WM_CHAR.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_SYSCHAR, WM_SYSCHAR, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_SYSCHAR));
    EXPECT_FALSE(PeekMessageA(&msg, second, 0, 0, PM_NOREMOVE)) << "the other window's message";
    ASSERT_TRUE(PeekMessageA(&msg, first, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CHAR));
}

TEST_F(WindowBasicsTest, DestroyedWindowLosesItsPostedMessagesAndHandle) {
    HWND window = CreateRecordingWindow();
    const MSG key = KeyMessage(window, WM_KEYDOWN, 'K', 0x25);
    TranslateMessage(&key);
    EXPECT_TRUE(DestroyWindow(window));
    MSG msg;
    // The character was posted before the window was destroyed and never fetched, so it has to
    // vanish together with the window.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE));
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_EQ(GetDC(window), nullptr);
    RECT rect;
    EXPECT_FALSE(GetWindowRect(window, &rect));
    ASSERT_FALSE(GameMessages().empty());
    EXPECT_EQ(GameMessages().back(), static_cast<UINT>(WM_DESTROY));
}

// The default answer to WM_CLOSE destroys the window at once.
TEST_F(WindowBasicsTest, DispatchedCloseDestroysTheWindow) {
    HWND window = CreateRecordingWindow();
    ReceivedMessages().clear();
    MSG close = {};
    close.hwnd = window;
    close.message = WM_CLOSE;
    // The message never passes through the queue: dispatching a hand-made MSG is enough to call
    // the window's procedure.
    DispatchMessageA(&close);
    EXPECT_EQ(GameMessages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    RECT rect;
    EXPECT_FALSE(GetWindowRect(window, &rect));
}

}  // namespace
