// Pads on the sdl backend, SDL's dummy video driver: a virtual pad's
// d-pad and left stick are the arrows (a dead zone in the middle, eight
// directions of 45 degrees), its face buttons the space bar, nothing else of
// it a key, and each pad a hand of its own that lets go when pulled out.
#include <SDL.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/sdl_window_fixture.h"
#include "tests/support/virtual_pad.h"

namespace {


// A pad plugged in for each test (tests/support/virtual_pad.h).
class SdlPadTest : public SdlBackendTest {
protected:
    void SetUp() override {
        SdlBackendTest::SetUp();
        ASSERT_TRUE(pad.Attach());
        PumpAll();  // the backend opens the pad it was told of
        ReceivedMessages().clear();
    }
    void TearDown() override {
        if (pad.joystick != nullptr) Unplug();
        SdlBackendTest::TearDown();
    }

    void Unplug() {
        pad.Detach();
        PumpAll();
    }

    void Button(SDL_GameControllerButton button, bool down) {
        pad.Button(button, down);
        PumpAll();
    }

    void Stick(int x, int y) {
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, x);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, y);
        PumpAll();
    }

    // The key messages the window got, without the characters.
    static std::vector<Received> Keys() {
        std::vector<Received> keys;
        for (const Received& r : ReceivedMessages()) {
            if (r.message == WM_KEYDOWN || r.message == WM_KEYUP) keys.push_back(r);
        }
        return keys;
    }

    VirtualPad pad;
};

struct PadKey {
    UINT message;
    WPARAM virtualKey;
};

void ExpectKeys(const std::vector<Received>& got, const std::vector<PadKey>& expected, const std::string& name) {
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].message, expected[i].message) << name << ", key message " << i;
        EXPECT_EQ(got[i].wParam, expected[i].virtualKey) << name << ", key message " << i;
    }
}

struct PadButtonCase {
    SDL_GameControllerButton button;
    int virtualKey;
};

// Windows' lParam bits, as the keyboard's keys carry them.
constexpr LPARAM KEY_PRESSED_BITS = 1;
constexpr LPARAM KEY_RELEASED_BITS = 1 | (LPARAM(1) << 30) | LPARAM(uint32_t(1) << 31);

TEST_F(SdlPadTest, DpadIsTheArrowsAndFaceButtonsAreTheSpaceBar) {
    const PadButtonCase cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN},
        {SDL_CONTROLLER_BUTTON_A, VK_SPACE}, {SDL_CONTROLLER_BUTTON_B, VK_SPACE},
        {SDL_CONTROLLER_BUTTON_X, VK_SPACE}, {SDL_CONTROLLER_BUTTON_Y, VK_SPACE},
    };
    for (const PadButtonCase& c : cases) {
        const std::string name = SDL_GameControllerGetStringForButton(c.button);
        ReceivedMessages().clear();
        Button(c.button, true);
        Button(c.button, false);
        const std::vector<Received> keys = Keys();
        ExpectKeys(keys, {{WM_KEYDOWN, WPARAM(c.virtualKey)}, {WM_KEYUP, WPARAM(c.virtualKey)}}, name);
        if (keys.size() != 2) continue;
        EXPECT_EQ(keys[0].lParam, KEY_PRESSED_BITS) << name;
        EXPECT_EQ(keys[1].lParam, KEY_RELEASED_BITS) << name;
    }
    ReceivedMessages().clear();
    Button(SDL_CONTROLLER_BUTTON_A, true);
    PumpAll();
    const std::vector<Received> got = ReceivedMessages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].message, static_cast<UINT>(WM_CHAR)) << "the space bar's character comes too";
    EXPECT_EQ(got[1].wParam, WPARAM(' '));
}

struct StickCase {
    const char* name;
    std::vector<std::pair<int, int>> moves;  // left stick positions, one after the other
    std::vector<PadKey> keys;
};

TEST_F(SdlPadTest, StickIsTheArrowsWithADeadZoneAndDiagonals) {
    const StickCase cases[] = {
        {"resting off centre", {{3000, -3000}, {-5000, 4000}, {0, 0}}, {}},
        {"right and back", {{30000, 0}, {0, 0}}, {{WM_KEYDOWN, VK_RIGHT}, {WM_KEYUP, VK_RIGHT}}},
        {"up, a little off the axis", {{-6000, -30000}, {0, 0}}, {{WM_KEYDOWN, VK_UP}, {WM_KEYUP, VK_UP}}},
        {"round from right through the diagonal to down",
         {{32767, 0}, {30000, 12000}, {23000, 23000}, {12000, 30000}, {0, 32767}, {0, 0}},
         {{WM_KEYDOWN, VK_RIGHT}, {WM_KEYDOWN, VK_DOWN}, {WM_KEYUP, VK_RIGHT}, {WM_KEYUP, VK_DOWN}}},
        {"straight across from left to right", {{-32768, 0}, {32767, 0}, {0, 0}},
         {{WM_KEYDOWN, VK_LEFT}, {WM_KEYUP, VK_LEFT}, {WM_KEYDOWN, VK_RIGHT}, {WM_KEYUP, VK_RIGHT}}},
        {"up-left", {{-20000, -20000}, {0, 0}},
         {{WM_KEYDOWN, VK_LEFT}, {WM_KEYDOWN, VK_UP}, {WM_KEYUP, VK_LEFT}, {WM_KEYUP, VK_UP}}},
    };
    for (const StickCase& c : cases) {
        ReceivedMessages().clear();
        for (const auto& move : c.moves) Stick(move.first, move.second);
        ExpectKeys(Keys(), c.keys, c.name);
    }
}

// The stick and the d-pad on one arrow, and the keyboard on it too: the key
// goes up only when the last of them lets go.
TEST_F(SdlPadTest, ArrowHeldByStickDpadAndKeyboardGoesUpWithTheLast) {
    Stick(30000, 0);
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    PushKey(SDLK_RIGHT, true);
    PumpAll();
    Stick(0, 0);
    PushKey(SDLK_RIGHT, false);
    PumpAll();
    ExpectKeys(Keys(), {{WM_KEYDOWN, VK_RIGHT}, {WM_KEYDOWN, VK_RIGHT}}, "while the d-pad holds it");
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    ExpectKeys(Keys(), {{WM_KEYDOWN, VK_RIGHT}, {WM_KEYDOWN, VK_RIGHT}, {WM_KEYUP, VK_RIGHT}}, "at the last");
}

TEST_F(SdlPadTest, PadPulledOutLetsGoOfWhatItHeldAndAnotherPlugsIn) {
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Stick(-30000, 0);
    Unplug();
    std::vector<Received> keys = Keys();
    ExpectKeys(keys, {{WM_KEYDOWN, VK_SPACE}, {WM_KEYDOWN, VK_LEFT}, {WM_KEYUP, VK_LEFT}, {WM_KEYUP, VK_SPACE}},
               "pulled out");

    SetUp();
    Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    ExpectKeys(Keys(), {{WM_KEYDOWN, VK_UP}}, "plugged in while the game runs");
}

}  // namespace
