// The player's other hands in play: a virtual pad (SDL's virtual joystick)
// on the sdl backend, SDL's dummy video driver, steers the game's chicken and
// swings its hammer through WindowProc, InputState and Chicken::Update, as the
// stage loop runs them each frame.
#include <SDL.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/input.h"
#include "game/chicken.h"
#include "platform/include/platform_control.h"

namespace {

class PadPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("PPIYAKKWANG_SCALE", "1", 1);
        platform::SelectBackend(platform::Backend::Sdl);
        platform::ResetForTest();
        InputState = {};
        PlayerChicken.Reset();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.lpszClassName = "PadPlayTest";
        RegisterClassA(&windowClass);
        HWND window = CreateWindowExA(0, "PadPlayTest", "pad", WS_CAPTION | WS_SYSMENU, 0, 0, 648, 507, nullptr,
                                      nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWNORMAL);
        // The dummy driver gives no window the keyboard focus, and SDL passes
        // pads on only to a program that has it, unless told otherwise.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(deviceIndex);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        PumpMessages();
    }
    void TearDown() override {
        if (pad != nullptr) SDL_JoystickClose(pad);
        if (deviceIndex >= 0) SDL_JoystickDetachVirtual(deviceIndex);
        PumpMessages();
        platform::ResetForTest();
        platform::SelectBackend(platform::Backend::Headless);
        unsetenv("PPIYAKKWANG_SCALE");
    }

    // The first two steps of a frame of the stage loop.
    static void Frame() {
        PumpMessages();
        PlayerChicken.Update();
    }

    int deviceIndex = -1;
    SDL_Joystick* pad = nullptr;
};

TEST_F(PadPlayTest, DpadAndStickMoveTheChickenFivePixelsAFrameAndAButtonSwings) {
    const int32_t startX = PlayerChicken.x;
    const int32_t startY = PlayerChicken.y;
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
    for (int frame = 0; frame < 4; ++frame) Frame();
    EXPECT_EQ(PlayerChicken.x, startX + 20);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_RELEASED);
    Frame();
    EXPECT_EQ(PlayerChicken.x, startX + 20) << "the chicken stops when the d-pad is let go";

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
    for (int frame = 0; frame < 3; ++frame) Frame();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();
    EXPECT_EQ(PlayerChicken.y, startY + 15);
    EXPECT_EQ(PlayerChicken.x, startX + 20);

    EXPECT_EQ(PlayerChicken.attacking, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Frame();
    EXPECT_NE(PlayerChicken.attacking, 0) << "the A button swings the hammer";
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    Frame();
    EXPECT_EQ(InputState.keyDown[VK_SPACE], 0);
}

}  // namespace
