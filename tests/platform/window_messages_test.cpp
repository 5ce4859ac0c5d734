// The message behaviour the game relies on, through the layer's real queue,
// default window procedure and input path, on the headless backend.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/include/platform_control.h"
#include "platform/user/system_input.h"
#include "tests/platform/recording_window.h"
#include "tests/support/headless_fixture.h"

namespace {

using platform::InjectKey;

// The log that ReceivedMessages() returns lives outside the fixture, so a test sees its own
// messages only because the log is emptied here and again once its window is on screen.
class WindowMessagesTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ReceivedMessages().clear();
    }

    // A shown window whose first paint has been handled, with an empty log.
    HWND ShownWindow() {
        HWND window = CreateRecordingWindow();
        ShowWindow(window, SW_SHOWDEFAULT);
        // UpdateWindow has the first paint handled now. Left pending, WM_PAINT would turn up at
        // the end of the sequences, and the clearing below would come too early to drop it.
        UpdateWindow(window);
        ReceivedMessages().clear();
        return window;
    }
};

// lParam is left out of the comparison; KeyMessagesCarryWindowsStateBits and
// MousePositionIsPackedIntoLParam check its contents.
struct Expected {
    UINT message;
    WPARAM wParam;
};

struct SequenceCase {
    const char* name;
    // A function rather than a list of events, so that nothing is injected until the test has its
    // window shown and the log emptied.
    std::function<void()> input;
    std::vector<Expected> expected;
};

class MessageSequenceTest : public WindowMessagesTest, public ::testing::WithParamInterface<SequenceCase> {};

// All of a case's input is queued before PumpAll takes the first message, so whatever the window
// procedure does in answer to one message happens with the rest of the input already waiting.
TEST_P(MessageSequenceTest, ProcedureReceivesWhatWindowsSends) {
    HWND window = ShownWindow();
    GetParam().input();
    PumpAll();
    const std::vector<Received>& got = ReceivedMessages();
    // Stops the test on a length mismatch, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(got.size(), GetParam().expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].message, GetParam().expected[i].message) << "message " << i;
        EXPECT_EQ(got[i].wParam, GetParam().expected[i].wParam) << "message " << i;
    }
    // Any case that ends in WM_DESTROY has really destroyed the window.
    bool destroyed = !got.empty() && got.back().message == WM_DESTROY;
    RECT rect;
    // GetWindowRect fails on a handle that no longer exists. After AltF4ClosesAndDestroys it gives
    // FALSE and destroyed is true; after a case that receives nothing the handle is still good and
    // destroyed is false.
    EXPECT_EQ(GetWindowRect(window, &rect) == FALSE, destroyed);
}

// Cases may end with keys held or the menu open, as ShiftGivesCapitalsAndSymbols and
// LoneAltTapAsksForTheMenu do, so none may count on what the one before it left behind.
const SequenceCase SEQUENCES[] = {
    {"PlainKeyGivesKeyDownCharKeyUp",
     [] {
         InjectKey('X', true);
         InjectKey('X', false);
     },
     {{WM_KEYDOWN, 'X'}, {WM_CHAR, 'x'}, {WM_KEYUP, 'X'}}},
    {"ShiftGivesCapitalsAndSymbols",
     [] {
         InjectKey(VK_SHIFT, true);
         InjectKey('A', true);
         InjectKey('1', true);
     },
     {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}, {WM_KEYDOWN, '1'}, {WM_CHAR, '!'}}},
    // Input arrives all at once; each character follows Shift as it was when
    // its own key message was taken.
    {"ShiftCountsAsOfEachKeyMessage",
     [] {
         InjectKey(VK_SHIFT, true);
         InjectKey('B', true);
         InjectKey('B', false);
         // Shift is already up when B's message is taken from the queue. Characters made from the
         // latest keyboard state would give 'b' here instead of 'B'.
         InjectKey(VK_SHIFT, false);
         InjectKey('C', true);
     },
     {{WM_KEYDOWN, VK_SHIFT},
      {WM_KEYDOWN, 'B'},
      {WM_CHAR, 'B'},
      {WM_KEYUP, 'B'},
      {WM_KEYUP, VK_SHIFT},
      {WM_KEYDOWN, 'C'},
      {WM_CHAR, 'c'}}},
    {"SpaceEnterAndArrows",
     [] {
         InjectKey(VK_SPACE, true);
         InjectKey(VK_RETURN, true);
         // An arrow has no character, so its key-down is the last message, with no WM_CHAR behind
         // it.
         InjectKey(VK_LEFT, true);
     },
     {{WM_KEYDOWN, VK_SPACE}, {WM_CHAR, ' '}, {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'}, {WM_KEYDOWN, VK_LEFT}}},
    {"KeysWithAltHeldAreSystemKeys",
     [] {
         InjectKey(VK_MENU, true);
         InjectKey(VK_UP, true);
         InjectKey(VK_UP, false);
         InjectKey(VK_MENU, false);
         // The same key as before, now with Alt up: it comes as WM_KEYDOWN, not WM_SYSKEYDOWN.
         InjectKey(VK_UP, true);
     },
     {{WM_SYSKEYDOWN, VK_MENU},
      {WM_SYSKEYDOWN, VK_UP},
      {WM_SYSKEYUP, VK_UP},
      {WM_KEYUP, VK_MENU},
      {WM_KEYDOWN, VK_UP}}},
    {"AltLetterGivesSystemChar",
     [] {
         InjectKey(VK_MENU, true);
         // With Alt held the character comes as WM_SYSCHAR, and in lower case because Shift is up.
         InjectKey('Q', true);
     },
     {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'Q'}, {WM_SYSCHAR, 'q'}}},
    // A lone tap of Alt or F10 asks for the menu, and the menu mode that the
    // default processing then enters takes every key until Esc, Alt or F10.
    {"LoneAltTapAsksForTheMenu",
     [] {
         InjectKey(VK_MENU, true);
         // The third argument marks an auto-repeat. A repeated Alt is not another key, so the tap
         // still counts as lone and its release asks for the menu.
         InjectKey(VK_MENU, true, true);
         InjectKey(VK_MENU, false);
     },
     {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYUP, VK_MENU}, {WM_SYSCOMMAND, SC_KEYMENU}}},
    {"F10IsASystemKeyThatAsksForTheMenu",
     [] {
         // F10 is a system key by itself: both its messages are of the WM_SYSKEY kind although Alt
         // is never pressed.
         InjectKey(VK_F10, true);
         InjectKey(VK_F10, false);
     },
     {{WM_SYSKEYDOWN, VK_F10}, {WM_SYSKEYUP, VK_F10}, {WM_SYSCOMMAND, SC_KEYMENU}}},
    // Alt let go after another key is a plain key-up, as on Windows.
    {"AltWithAnotherKeyAsksForNoMenu",
     [] {
         InjectKey(VK_MENU, true);
         InjectKey(VK_SHIFT, true);
         InjectKey(VK_SHIFT, false);
         InjectKey(VK_MENU, false);
         InjectKey(VK_F10, true);
         // Left is a plain key because Alt is up, yet it spoils F10's tap. Unlike Alt, F10 keeps
         // its WM_SYSKEYUP, so the missing SC_KEYMENU is the only sign of it.
         InjectKey(VK_LEFT, true);
         InjectKey(VK_F10, false);
     },
     {{WM_SYSKEYDOWN, VK_MENU},
      {WM_SYSKEYDOWN, VK_SHIFT},
      {WM_SYSKEYUP, VK_SHIFT},
      {WM_KEYUP, VK_MENU},
      {WM_SYSKEYDOWN, VK_F10},
      {WM_KEYDOWN, VK_LEFT},
      {WM_SYSKEYUP, VK_F10}}},
    // The menu takes every key, releases too, until Esc goes down; Esc's
    // release reaches the window.
    {"MenuModeTakesKeysUntilEscapeGoesDown",
     [] {
         InjectKey(VK_MENU, true);
         InjectKey(VK_MENU, false);
         InjectKey(VK_RIGHT, true);
         InjectKey(VK_RIGHT, false);
         // A letter in the menu leaves no trace at all, not even a WM_CHAR.
         InjectKey('X', true);
         InjectKey('X', false);
         InjectKey(VK_ESCAPE, true);
         InjectKey(VK_ESCAPE, false);
         // Shows that the menu is closed: while it was open, Right was taken and never reached the
         // window.
         InjectKey(VK_UP, true);
     },
     {{WM_SYSKEYDOWN, VK_MENU},
      {WM_SYSKEYUP, VK_MENU},
      {WM_SYSCOMMAND, SC_KEYMENU},
      {WM_KEYUP, VK_ESCAPE},
      {WM_KEYDOWN, VK_UP}}},
    // A tap of Alt leaves the menu; its release reaches the window and does
    // not ask for the menu again, but the tap after it does.
    {"AltTapThatLeavesTheMenuDoesNotEnterItAgain",
     [] {
         InjectKey(VK_MENU, true);
         InjectKey(VK_MENU, false);
         InjectKey(VK_MENU, true);
         InjectKey(VK_MENU, false);
         // Left arrives as a plain key, which shows that the second Alt press closed the menu and
         // that its release did not open it again.
         InjectKey(VK_LEFT, true);
         InjectKey(VK_LEFT, false);
         InjectKey(VK_MENU, true);
         InjectKey(VK_MENU, false);
         // The third tap has opened the menu again, so this press goes to the menu and the
         // expected list ends with SC_KEYMENU.
         InjectKey(VK_ESCAPE, true);
     },
     {{WM_SYSKEYDOWN, VK_MENU},
      {WM_SYSKEYUP, VK_MENU},
      {WM_SYSCOMMAND, SC_KEYMENU},
      {WM_SYSKEYUP, VK_MENU},
      {WM_KEYDOWN, VK_LEFT},
      {WM_KEYUP, VK_LEFT},
      {WM_SYSKEYDOWN, VK_MENU},
      {WM_SYSKEYUP, VK_MENU},
      {WM_SYSCOMMAND, SC_KEYMENU}}},
    // Outside the keyboard the menu passes everything on; a click ends it
    // and is the menu's.
    {"MenuPassesTheMouseOnAndAClickEndsIt",
     [] {
         InjectKey(VK_MENU, true);
         InjectKey(VK_MENU, false);
         platform::InjectMouseMove(5, 6);
         // Pressed between the move and the click to show that the mouse move did not end the
         // menu: this key is still taken.
         InjectKey(VK_RIGHT, true);
         platform::InjectMouseButton(true);
         // Only the press of the click belongs to the menu. The release reaches the window as a
         // WM_LBUTTONUP with no press before it, and the Left that follows arrives too.
         platform::InjectMouseButton(false);
         InjectKey(VK_LEFT, true);
     },
     {{WM_SYSKEYDOWN, VK_MENU},
      {WM_SYSKEYUP, VK_MENU},
      {WM_SYSCOMMAND, SC_KEYMENU},
      {WM_MOUSEMOVE, 0},
      {WM_LBUTTONUP, 0},
      {WM_KEYDOWN, VK_LEFT}}},
    // A quit ends the menu and waits for the program's own loop, behind
    // what was queued after it.
    {"QuitEndsTheMenu",
     [] {
         InjectKey(VK_F10, true);
         InjectKey(VK_F10, false);
         platform::InjectQuit();
         // This key arrives because the quit before it has ended the menu; a menu still open would
         // take it, as it takes Right in the cases above. WM_QUIT itself is not expected, since it
         // is never dispatched to a window.
         InjectKey(VK_RIGHT, true);
     },
     {{WM_SYSKEYDOWN, VK_F10}, {WM_SYSKEYUP, VK_F10}, {WM_SYSCOMMAND, SC_KEYMENU}, {WM_KEYDOWN, VK_RIGHT}}},
    // The release of the key that left the menu may come before the window
    // has taken anything: it still asks for no menu.
    {"F10ThatLeavesTheMenuWhileAltIsHeldDoesNotEnterItAgain",
     [] {
         InjectKey(VK_F10, true);
         InjectKey(VK_F10, false);
         // This press closes the menu and is taken by it. Alt then goes down outside the menu,
         // F10's release arrives without a request, and that release in turn spoils Alt's tap, so
         // Alt ends in WM_KEYUP.
         InjectKey(VK_F10, true);
         InjectKey(VK_MENU, true);
         InjectKey(VK_F10, false);
         InjectKey(VK_MENU, false);
     },
     {{WM_SYSKEYDOWN, VK_F10},
      {WM_SYSKEYUP, VK_F10},
      {WM_SYSCOMMAND, SC_KEYMENU},
      {WM_SYSKEYDOWN, VK_MENU},
      {WM_SYSKEYUP, VK_F10},
      {WM_KEYUP, VK_MENU}}},
    // Alt+Tab away: the system lets go of Alt as the focus goes.
    {"AltLetGoByLosingTheFocusIsNoLoneTap",
     [] {
         InjectKey(VK_MENU, true);
         platform::DeliverKeyReleasedByFocusLoss(VK_MENU);
         // A full tap of F10 after the focus loss still asks for the menu, so the spoiling ends
         // with the Alt it belonged to.
         InjectKey(VK_F10, true);
         InjectKey(VK_F10, false);
     },
     {{WM_SYSKEYDOWN, VK_MENU}, {WM_KEYUP, VK_MENU}, {WM_SYSKEYDOWN, VK_F10}, {WM_SYSKEYUP, VK_F10},
      {WM_SYSCOMMAND, SC_KEYMENU}}},
    // Alt+Enter kept by the backend for itself: only Alt's messages arrive.
    {"KeyKeptByTheBackendSpoilsTheLoneAlt",
     [] {
         InjectKey(VK_MENU, true);
         // The window sees nothing of the kept key. Without this note, Alt's press and release
         // would look like a lone tap and ask for the menu.
         platform::NoteKeyKeptByBackend();
         InjectKey(VK_MENU, false);
     },
     {{WM_SYSKEYDOWN, VK_MENU}, {WM_KEYUP, VK_MENU}}},
    {"KeyKeptBeforeAltLeavesTheNextTapLone",
     [] {
         InjectKey(VK_MENU, true);
         platform::NoteKeyKeptByBackend();
         InjectKey(VK_MENU, false);
         // Noted while Alt is up, so it must not be carried over to the next press: the tap below
         // asks for the menu.
         platform::NoteKeyKeptByBackend();
         InjectKey(VK_MENU, true);
         InjectKey(VK_MENU, false);
     },
     {{WM_SYSKEYDOWN, VK_MENU},
      {WM_KEYUP, VK_MENU},
      {WM_SYSKEYDOWN, VK_MENU},
      {WM_SYSKEYUP, VK_MENU},
      {WM_SYSCOMMAND, SC_KEYMENU}}},
    // A pad's keys are the keyboard's: the key goes down with the first hand
    // that holds it and up with the last that lets go.
    {"PadKeysArriveAsKeyboardKeys",
     [] {
         // The first argument names the hand, here a pad. Space is never let go, so no key-up is
         // expected for it.
         platform::DeliverHandKey(1, VK_RIGHT, true);
         platform::DeliverHandKey(1, VK_SPACE, true);
         platform::DeliverHandKey(1, VK_RIGHT, false);
     },
     {{WM_KEYDOWN, VK_RIGHT}, {WM_KEYDOWN, VK_SPACE}, {WM_CHAR, ' '}, {WM_KEYUP, VK_RIGHT}}},
    {"KeyHeldByKeyboardAndPadGoesUpWithTheLastToLetGo",
     [] {
         // Left goes down once, as the pad joins a key already held, and up only when the pad lets
         // go. Up is held by the keyboard throughout, so pad 2's press and release send nothing;
         // the auto-repeat sends a second key-down and the keyboard's release the key-up.
         InjectKey(VK_LEFT, true);
         platform::DeliverHandKey(1, VK_LEFT, true);
         InjectKey(VK_LEFT, false);
         InjectKey(VK_UP, true);
         platform::DeliverHandKey(1, VK_LEFT, false);
         platform::DeliverHandKey(2, VK_UP, true);
         platform::DeliverHandKey(2, VK_UP, false);
         InjectKey(VK_UP, true, true);
         InjectKey(VK_UP, false);
     },
     {{WM_KEYDOWN, VK_LEFT}, {WM_KEYDOWN, VK_UP}, {WM_KEYUP, VK_LEFT}, {WM_KEYDOWN, VK_UP}, {WM_KEYUP, VK_UP}}},
    {"TwoPadsOnOneKey",
     [] {
         platform::DeliverHandKey(1, VK_DOWN, true);
         platform::DeliverHandKey(2, VK_DOWN, true);
         platform::DeliverHandKey(1, VK_DOWN, false);
         platform::DeliverHandKey(2, VK_DOWN, false);
     },
     {{WM_KEYDOWN, VK_DOWN}, {WM_KEYUP, VK_DOWN}}},
    {"PadPulledOutLetsGoOfWhatItHeld",
     [] {
         platform::DeliverHandKey(3, VK_UP, true);
         platform::DeliverHandKey(3, VK_LEFT, true);
         // A keyboard press is sent even when a pad already holds the key, hence the second
         // WM_KEYDOWN for Left; a pad press on a held key sends nothing.
         InjectKey(VK_LEFT, true);
         // Lets go of Up, which no other hand holds, but not of Left, which the keyboard still
         // holds. The release of Down after it sends nothing, because hand 3 never pressed it.
         platform::ReleaseHand(3);
         platform::DeliverHandKey(3, VK_DOWN, false);
     },
     {{WM_KEYDOWN, VK_UP}, {WM_KEYDOWN, VK_LEFT}, {WM_KEYDOWN, VK_LEFT}, {WM_KEYUP, VK_UP}}},
    {"PadPressWithAltSpoilsTheLoneAlt",
     [] {
         InjectKey(VK_MENU, true);
         // Pad keys follow Alt as keyboard keys do: Space becomes a system key with a WM_SYSCHAR,
         // and Alt ends in a plain WM_KEYUP.
         platform::DeliverHandKey(1, VK_SPACE, true);
         platform::DeliverHandKey(1, VK_SPACE, false);
         InjectKey(VK_MENU, false);
     },
     {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_SPACE}, {WM_SYSCHAR, ' '}, {WM_SYSKEYUP, VK_SPACE},
      {WM_KEYUP, VK_MENU}}},
    {"AutoRepeatSendsKeyDownAgain",
     [] {
         InjectKey(VK_RIGHT, true);
         InjectKey(VK_RIGHT, true, true);
         InjectKey(VK_RIGHT, true, true);
         InjectKey(VK_RIGHT, false);
     },
     {{WM_KEYDOWN, VK_RIGHT}, {WM_KEYDOWN, VK_RIGHT}, {WM_KEYDOWN, VK_RIGHT}, {WM_KEYUP, VK_RIGHT}}},
    {"AltF4ClosesAndDestroys",
     [] {
         InjectKey(VK_MENU, true);
         // Default processing turns the key into SC_CLOSE, that into WM_CLOSE, and that into the
         // window's destruction, each step a message of its own.
         InjectKey(VK_F4, true);
         InjectKey(VK_F4, false);  // dropped with the window's other messages
     },
     {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_F4}, {WM_SYSCOMMAND, SC_CLOSE}, {WM_CLOSE, 0}, {WM_DESTROY, 0}}},
    {"F4WithoutAltIsAPlainKey", [] { InjectKey(VK_F4, true); }, {{WM_KEYDOWN, VK_F4}}},
    {"CloseButtonClosesAndDestroys",
     [] {
         platform::InjectCloseButton();
         // Queued behind the close and never seen, because the window is gone before its turn
         // comes.
         InjectKey(VK_SPACE, true);
     },
     {{WM_SYSCOMMAND, SC_CLOSE}, {WM_CLOSE, 0}, {WM_DESTROY, 0}}},
    {"ExposureAsksForOnePaint",
     [] {
         platform::InjectExposure();
         // Injected after the exposure but received before WM_PAINT: a paint is handed out only
         // when no other message is waiting.
         InjectKey(VK_DOWN, true);
     },
     {{WM_KEYDOWN, VK_DOWN}, {WM_PAINT, 0}}},
    {"QuitIsTakenAndNotDispatched",
     [] {
         platform::InjectQuit();
         // A quit does not stop what is queued behind it: Space and its character still reach the
         // window.
         InjectKey(VK_SPACE, true);
     },
     {{WM_KEYDOWN, VK_SPACE}, {WM_CHAR, ' '}}},
    {"MouseMovesAndLeftButton",
     [] {
         platform::InjectMouseMove(12, 34);
         // wParam holds the buttons down after the event: MK_LBUTTON (0x0001) for the press, 0 for
         // the move before it and for the release.
         platform::InjectMouseButton(true);
         platform::InjectMouseButton(false);
     },
     {{WM_MOUSEMOVE, 0}, {WM_LBUTTONDOWN, 0x0001}, {WM_LBUTTONUP, 0}}},
    {"InjectedCharacter", [] { platform::InjectChar('z'); }, {{WM_CHAR, 'z'}}},
    {"KeyCodesAbove255AreNotDelivered", [] { InjectKey(256, true); }, {}},
};

// The case names become test names, so each must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MessageSequenceTest, ::testing::ValuesIn(SEQUENCES),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

TEST_F(WindowMessagesTest, PeekWithoutRemoveLeavesTheMessage) {
    ShownWindow();
    InjectKey(VK_SPACE, true);
    MSG msg;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    }
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // The queue is empty because TranslateMessage was not called; it would have put a WM_CHAR for
    // the space behind the key.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "an empty queue answers at once";
}

TEST_F(WindowMessagesTest, PeekFiltersByRange) {
    ShownWindow();
    InjectKey(VK_SPACE, true);
    platform::InjectMouseMove(1, 2);
    MSG msg;
    // The move lies behind the key in the queue, so the filter has to pass over the key and leave
    // it in place. The next call, with 0 and 0, has no filter and finds it.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_MOUSEMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
}

TEST_F(WindowMessagesTest, GetMessageGivesZeroForQuitAndNullWhenNothingCanCome) {
    ShownWindow();
    MSG msg;
    platform::InjectQuit();
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    // With nothing queued GetMessageA would wait for ever. Here it must come back with WM_NULL and
    // a nonzero result, which a message loop does not take for a quit.
    EXPECT_NE(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_NULL));
}

TEST_F(WindowMessagesTest, KeyMessagesCarryWindowsStateBits) {
    ShownWindow();
    constexpr LPARAM ALT = LPARAM(1) << 29;
    constexpr LPARAM WAS_DOWN = LPARAM(1) << 30;
    // Shifted as uint32_t so that the bit does not land in a sign bit; where LPARAM has 64 bits
    // the value is 0x80000000, with no bits set above it.
    constexpr LPARAM RELEASED = LPARAM(uint32_t(1) << 31);
    InjectKey('K', true);
    InjectKey('K', true, true);
    InjectKey('K', false);
    InjectKey(VK_MENU, true);
    MSG msg;
    // Whole values are compared, so the other bits must be zero apart from the repeat count of 1.
    // K's release is 0xC0000001, with both "was down" and "released", and Alt's own press already
    // carries the Alt bit: 0x20000001.
    const LPARAM expected[] = {1, 1 | WAS_DOWN, 1 | WAS_DOWN | RELEASED, 1 | ALT};
    for (LPARAM bits : expected) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.lParam, bits) << "message " << std::hex << msg.message;
    }
}

// A key the keyboard holds when a pad presses it too was already down.
TEST_F(WindowMessagesTest, PadKeyMessagesCarryTheKeyboardsStateBits) {
    ShownWindow();
    constexpr LPARAM WAS_DOWN = LPARAM(1) << 30;
    constexpr LPARAM RELEASED = LPARAM(uint32_t(1) << 31);
    platform::DeliverHandKey(7, VK_SPACE, true);
    // The pad already holds Space, so this press is sent with WAS_DOWN. The keyboard's release
    // then sends nothing, and the pad's, the last, gives the key-up: three messages from four
    // events.
    InjectKey(VK_SPACE, true);
    InjectKey(VK_SPACE, false);
    platform::DeliverHandKey(7, VK_SPACE, false);
    MSG msg;
    const LPARAM expected[] = {1, 1 | WAS_DOWN, 1 | WAS_DOWN | RELEASED};
    for (LPARAM bits : expected) {
        // The range WM_KEYDOWN to WM_KEYUP keeps the check to presses and releases; the call after
        // the loop shows that no fourth one was sent.
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));
        EXPECT_EQ(msg.lParam, bits) << "message " << std::hex << msg.message;
    }
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));
}

// A procedure that keeps a key press to itself, as many Win32 programs do,
// never shows it to DefWindowProcA; the next Alt that a key kept by the
// backend spoils (Alt+Enter) must still ask for no menu, and the tap after it must.
LRESULT CALLBACK KeepsKeysToItself(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ReceivedMessages().push_back(Received{message, wParam, lParam});
    // Only plain presses are held back. Releases and Alt's WM_SYSKEYDOWN still go on to
    // DefWindowProcA, which therefore sees X come up without having seen it go down.
    if (message == WM_KEYDOWN) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowMessagesTest, PressesTheProcedureKeepsDoNotShiftTheLoneAlt) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = KeepsKeysToItself;
    windowClass.lpszClassName = "keeps keys";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "keeps keys", "", 0, 0, 0, 648, 507, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);
    // Three presses that DefWindowProcA never sees: a count of presses kept there would be three
    // behind by the time Alt goes down.
    for (int i = 0; i < 3; ++i) {
        InjectKey('X', true);
        InjectKey('X', false);
    }
    InjectKey(VK_MENU, true);
    platform::NoteKeyKeptByBackend();
    InjectKey(VK_MENU, false);
    // Everything up to the spoiled Alt is handled before the count below, so a request made by the
    // second tap cannot be mistaken for one made by the first.
    PumpAll();
    int menus = 0;
    for (const Received& r : ReceivedMessages()) menus += r.message == WM_SYSCOMMAND && r.wParam == SC_KEYMENU;
    EXPECT_EQ(menus, 0) << "Alt+Enter asked for the menu";
    InjectKey(VK_MENU, true);
    InjectKey(VK_MENU, false);
    PumpAll();
    // Stops the test if the log is empty, as back() has no meaning on an empty vector.
    ASSERT_FALSE(ReceivedMessages().empty());
    EXPECT_EQ(ReceivedMessages().back().message, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(ReceivedMessages().back().wParam, WPARAM(SC_KEYMENU));
}

TEST_F(WindowMessagesTest, MousePositionIsPackedIntoLParam) {
    ShownWindow();
    // x goes in the low 16 bits and y in the next 16: 639 is 0x27F and 479 is 0x1DF, so lParam is
    // 0x01DF027F.
    platform::InjectMouseMove(639, 479);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.lParam & 0xFFFF, 639);
    EXPECT_EQ((msg.lParam >> 16) & 0xFFFF, 479);
}

// Compares whole 32-bit pixels, so the byte above the colour must match too, and a single
// differing pixel anywhere on the screen gives false.
bool ScreenIs(uint32_t pixel) {
    const uint32_t* pixels = platform::HeadlessPixels();
    int count = platform::HeadlessWidth() * platform::HeadlessHeight();
    for (int i = 0; i < count; ++i) {
        if (pixels[i] != pixel) return false;
    }
    return true;
}

// Each window paints over the one before it, so each fill is seen to change
// the picture; a class without a brush leaves it as it was.
TEST_F(WindowMessagesTest, DefaultPaintFillsTheClientWithTheClassBrushAndValidates) {
    struct Case {
        const char* className;
        HBRUSH brush;
        uint32_t screen;
    };
    // The order matters. White after black shows that the fill really happens, and the last case
    // expects the white left by the one before it.
    const Case cases[] = {
        {"white", static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), 0xFFFFFF},
        {"black", static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 0x000000},
        {"again white", static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), 0xFFFFFF},
        {"no brush", nullptr, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.hbrBackground = c.brush;
        // Each case needs a class name of its own: registering a name again fails, and the window
        // would be made with the earlier class's brush.
        windowClass.lpszClassName = c.className;
        RegisterClassA(&windowClass);
        // 648 by 507 leaves a 640 by 480 client once the frame is taken off.
        HWND window = CreateWindowExA(0, c.className, "", 0, 0, 0, 648, 507, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(window, SW_SHOWDEFAULT);
        UpdateWindow(window);
        EXPECT_TRUE(ScreenIs(c.screen)) << c.className;
        MSG msg;
        // The paint must be validated even when there is no brush to fill with; otherwise WM_PAINT
        // would be offered again on every look at an empty queue.
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << c.className << " still wants a paint";
        DestroyWindow(window);
    }
}

TEST_F(WindowMessagesTest, DestroyedWindowLosesItsQueuedMessagesAndHandle) {
    HWND window = ShownWindow();
    InjectKey(VK_SPACE, true);
    EXPECT_TRUE(DestroyWindow(window));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    // The handle is dead after the first call, so a second DestroyWindow fails and GetDC gives
    // null.
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_EQ(GetDC(window), nullptr);
    ASSERT_FALSE(ReceivedMessages().empty());
    // No messages are pumped in this test, so WM_DESTROY can only have come from a direct call to
    // the procedure inside DestroyWindow.
    EXPECT_EQ(ReceivedMessages().back().message, static_cast<UINT>(WM_DESTROY));
}

// width and height are the outer size asked for; the client fields are what must be left inside
// the frame.
struct GeometryCase {
    int width;
    int height;
    LONG clientWidth;
    LONG clientHeight;
};

// The outer size AdjustWindowRectEx gives makes a window with the asked-for client.
TEST_F(WindowMessagesTest, AdjustWindowRectExAddsTheFixedFrame) {
    // The frame adds 4 at the left, right and bottom and 23 at the top, so 640 by 480 grows to 648
    // by 507, and a window of that size must have the original client again.
    RECT rect = {0, 0, 640, 480};
    ASSERT_TRUE(AdjustWindowRectEx(&rect, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE, 0));
    EXPECT_EQ(rect.left, -4);
    EXPECT_EQ(rect.top, -23);
    EXPECT_EQ(rect.right, 644);
    EXPECT_EQ(rect.bottom, 484);
    HWND window = CreateRecordingWindow(rect.right - rect.left, rect.bottom - rect.top);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    EXPECT_FALSE(AdjustWindowRectEx(nullptr, WS_CAPTION, FALSE, 0));
}

TEST_F(WindowMessagesTest, FixedFrameLeavesTheClientArea) {
    // The frame takes 8 from the width and 27 from the height: 100 by 50 leaves 92 by 23, and 8 by
    // 27 leaves nothing. For 4 by 10 the difference would be -4 by -17, and the client stops at 0
    // instead.
    const GeometryCase cases[] = {{648, 507, 640, 480}, {100, 50, 92, 23}, {8, 27, 0, 0}, {4, 10, 0, 0}};
    for (const GeometryCase& c : cases) {
        // The loop does not destroy its windows, so the platform is reset before each new one.
        platform::ResetForTest();
        HWND window = CreateRecordingWindow(c.width, c.height);
        RECT client;
        RECT outer;
        ASSERT_TRUE(GetClientRect(window, &client));
        ASSERT_TRUE(GetWindowRect(window, &outer));
        EXPECT_EQ(client.left, 0);
        EXPECT_EQ(client.top, 0);
        EXPECT_EQ(client.right, c.clientWidth) << c.width << "x" << c.height;
        EXPECT_EQ(client.bottom, c.clientHeight) << c.width << "x" << c.height;
        // The outer size stays as asked even when it is smaller than the frame.
        EXPECT_EQ(outer.right - outer.left, c.width);
        EXPECT_EQ(outer.bottom - outer.top, c.height);
    }
}

TEST_F(WindowMessagesTest, OnlyThePredefinedIconAndCursorLoad) {
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, "brimlark.ico"), nullptr);
    // Serves only to give an instance handle that is not null; the predefined icons load with a
    // null instance alone.
    static char module;
    EXPECT_EQ(LoadIconA(reinterpret_cast<HINSTANCE>(&module), IDI_APPLICATION), nullptr);
}

}  // namespace
