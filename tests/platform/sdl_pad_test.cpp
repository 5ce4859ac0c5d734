// Pads on the sdl backend, SDL's dummy video driver: a virtual pad's
// d-pad and left stick are the arrows (a dead zone in the middle, eight
// directions of 45 degrees), its face buttons the space bar, nothing else of
// it a key, and each pad a hand of its own that lets go when pulled out.
#include <SDL.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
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
    bool extended;  // the arrows are extended keys on the keyboard
};

// Windows' lParam bits, as the keyboard's keys carry them.
constexpr LPARAM KEY_PRESSED_BITS = 1;
constexpr LPARAM KEY_RELEASED_BITS = 1 | (LPARAM(1) << 30) | LPARAM(uint32_t(1) << 31);
constexpr LPARAM KEY_EXTENDED_BIT = LPARAM(1) << 24;

TEST_F(SdlPadTest, DpadIsTheArrowsAndFaceButtonsAreTheSpaceBar) {
    const PadButtonCase cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT, true}, {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP, true},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT, true}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN, true},
        {SDL_CONTROLLER_BUTTON_A, VK_SPACE, false}, {SDL_CONTROLLER_BUTTON_B, VK_SPACE, false},
        {SDL_CONTROLLER_BUTTON_X, VK_SPACE, false}, {SDL_CONTROLLER_BUTTON_Y, VK_SPACE, false},
    };
    for (const PadButtonCase& c : cases) {
        const std::string name = SDL_GameControllerGetStringForButton(c.button);
        ReceivedMessages().clear();
        Button(c.button, true);
        Button(c.button, false);
        const std::vector<Received> keys = Keys();
        ExpectKeys(keys, {{WM_KEYDOWN, WPARAM(c.virtualKey)}, {WM_KEYUP, WPARAM(c.virtualKey)}}, name);
        if (keys.size() != 2) continue;
        const LPARAM extended = c.extended ? KEY_EXTENDED_BIT : 0;
        EXPECT_EQ(keys[0].lParam, KEY_PRESSED_BITS | extended) << name;
        EXPECT_EQ(keys[1].lParam, KEY_RELEASED_BITS | extended) << name;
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

// The keys held after the messages so far: a key down holds it, a key up lets
// it go. A key that goes up unheld is a fault of its own.
std::set<WPARAM> HeldKeys(const std::vector<Received>& keys, const std::string& name) {
    std::set<WPARAM> held;
    for (const Received& r : keys) {
        if (r.message == WM_KEYDOWN) {
            held.insert(r.wParam);
        } else {
            EXPECT_EQ(held.erase(r.wParam), 1u) << name << ": key " << r.wParam << " went up unheld";
        }
    }
    return held;
}

struct ZoneCase {
    double degrees;  // from the right, clockwise: SDL's y grows downwards
    int distance;    // from the middle, of 32767
    std::set<WPARAM> arrows;
};

// Eight directions of 45 degrees: up to 22.5 degrees off an arrow is that
// arrow alone, beyond it the two it lies between; nothing within a round dead
// zone of 8000 from the middle, in every direction alike.
TEST_F(SdlPadTest, StickHoldsTheArrowsOfItsDirectionOutsideARoundDeadZone) {
    const std::set<WPARAM> right = {VK_RIGHT}, down = {VK_DOWN}, left = {VK_LEFT}, up = {VK_UP};
    const std::set<WPARAM> downRight = {VK_DOWN, VK_RIGHT}, downLeft = {VK_DOWN, VK_LEFT};
    const std::set<WPARAM> upLeft = {VK_UP, VK_LEFT}, upRight = {VK_UP, VK_RIGHT};
    const ZoneCase cases[] = {
        {0, 30000, right},       {20, 30000, right},      {-20, 30000, right},
        {90, 30000, down},       {70, 30000, down},       {110, 30000, down},
        {180, 30000, left},      {160, 30000, left},      {200, 30000, left},
        {270, 30000, up},        {250, 30000, up},        {290, 30000, up},
        {25, 30000, downRight},  {45, 32767, downRight},  {65, 30000, downRight},
        {115, 30000, downLeft},  {135, 30000, downLeft},  {155, 30000, downLeft},
        {205, 30000, upLeft},    {225, 32767, upLeft},    {245, 30000, upLeft},
        {295, 30000, upRight},   {315, 30000, upRight},   {335, 30000, upRight},
        {0, 7800, {}},           {0, 8300, right},        {90, 7800, {}},          {270, 8300, up},
        {180, 7800, {}},         {180, 8300, left},       {45, 7800, {}},          {45, 10000, downRight},
        {225, 7800, {}},         {225, 10000, upLeft},    {135, 10000, downLeft},  {315, 10000, upRight},
    };
    for (const ZoneCase& c : cases) {
        const double radians = c.degrees * std::acos(-1.0) / 180;
        const int x = int(std::lround(c.distance * std::cos(radians)));
        const int y = int(std::lround(c.distance * std::sin(radians)));
        const std::string name = std::to_string(c.degrees) + " degrees, " + std::to_string(c.distance) + " out";
        ReceivedMessages().clear();
        Stick(x, y);
        EXPECT_EQ(HeldKeys(Keys(), name), c.arrows) << name;
        Stick(0, 0);
        EXPECT_EQ(HeldKeys(Keys(), name), std::set<WPARAM>()) << name << ", back in the middle";
    }
}

// Two face buttons on one key: it goes up with the last of them.
TEST_F(SdlPadTest, FaceButtonsHeldTogetherAreOneSpaceBar) {
    const std::pair<SDL_GameControllerButton, SDL_GameControllerButton> pairs[] = {
        {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B},
        {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_X},
        {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_Y},
    };
    for (const auto& pair : pairs) {
        const std::string name = std::string(SDL_GameControllerGetStringForButton(pair.first)) + " then " +
                                 SDL_GameControllerGetStringForButton(pair.second);
        ReceivedMessages().clear();
        Button(pair.first, true);
        Button(pair.second, true);
        Button(pair.first, false);
        ExpectKeys(Keys(), {{WM_KEYDOWN, VK_SPACE}}, name + ", the second still held");
        Button(pair.second, false);
        ExpectKeys(Keys(), {{WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, VK_SPACE}}, name + ", both let go");
    }
}

// A second pad for one test, pulled out at its end whatever happened.
struct SecondPad {
    VirtualPad pad;
    ~SecondPad() {
        pad.Detach();
        PumpAll();
    }
};

// Each pad is a hand of its own: an arrow two pads hold goes down with the
// first and up with the last, whether it lets go or is pulled out.
TEST_F(SdlPadTest, EachPadIsAHandOfItsOwn) {
    SecondPad other;
    ASSERT_TRUE(other.pad.Attach());
    PumpAll();
    ReceivedMessages().clear();
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    other.pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    PumpAll();
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    ExpectKeys(Keys(), {{WM_KEYDOWN, VK_RIGHT}}, "the other pad still holds it");
    other.pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    PumpAll();
    ExpectKeys(Keys(), {{WM_KEYDOWN, VK_RIGHT}, {WM_KEYUP, VK_RIGHT}}, "both let go");

    ReceivedMessages().clear();
    Stick(-30000, 0);
    other.pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    PumpAll();
    Unplug();
    ExpectKeys(Keys(), {{WM_KEYDOWN, VK_LEFT}}, "one pulled out, the other holds it");
    other.pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    PumpAll();
    ExpectKeys(Keys(), {{WM_KEYDOWN, VK_LEFT}, {WM_KEYUP, VK_LEFT}}, "the other let go");
}

// SDL lets go of a pad's buttons and stick as it goes; the backend lets go of
// what the pad held even when word of its going comes first, and takes
// nothing more from it.
TEST_F(SdlPadTest, PadReportedGoneLetsGoOfWhatItHeld) {
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Stick(0, 30000);
    ASSERT_EQ(HeldKeys(Keys(), "held"), std::set<WPARAM>({VK_SPACE, VK_DOWN}));
    SDL_Event gone = {};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = SDL_JoystickInstanceID(pad.joystick);
    SDL_PushEvent(&gone);
    PumpAll();
    EXPECT_EQ(HeldKeys(Keys(), "gone"), std::set<WPARAM>());
    ReceivedMessages().clear();
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    ExpectKeys(Keys(), {}, "a button of the pad once gone");
}

// Counts the game-controller events SDL reports, whoever takes them.
int CountPadEvent(void* count, SDL_Event* event) {
    if (event->type == SDL_CONTROLLERBUTTONDOWN || event->type == SDL_CONTROLLERAXISMOTION) ++*static_cast<int*>(count);
    return 0;
}

// The game has arrows and the space bar only: the pad's other buttons, its
// right stick and its triggers are no key.
TEST_F(SdlPadTest, OtherButtonsTheRightStickAndTheTriggersPressNothing) {
    int reported = 0;
    SDL_AddEventWatch(CountPadEvent, &reported);
    for (SDL_GameControllerButton button :
         {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_START,
          SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
          SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}) {
        const std::string name = SDL_GameControllerGetStringForButton(button);
        ReceivedMessages().clear();
        reported = 0;
        Button(button, true);
        EXPECT_EQ(reported, 1) << name << " reached SDL as a pad's button";
        ExpectKeys(Keys(), {}, name);
        Button(button, false);
    }
    for (SDL_GameControllerAxis axis : {SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY,
                                        SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
        for (int value : {32767, -32768}) {
            const std::string name = std::string(SDL_GameControllerGetStringForAxis(axis)) + " at " +
                                     std::to_string(value);
            ReceivedMessages().clear();
            reported = 0;
            pad.Axis(axis, value);
            PumpAll();
            EXPECT_GE(reported, 1) << name << " reached SDL as a pad's axis";
            ExpectKeys(Keys(), {}, name);
            pad.Axis(axis, 0);
            PumpAll();
        }
    }
    SDL_DelEventWatch(CountPadEvent, &reported);
}

}  // namespace
