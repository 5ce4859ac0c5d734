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
#include "tests/support/virtual_pad.h"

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
        ASSERT_TRUE(pad.Attach());
        PumpMessages();
    }
    void TearDown() override {
        pad.Detach();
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

    VirtualPad pad;
};

TEST_F(PadPlayTest, DpadAndStickMoveTheChickenFivePixelsAFrameAndAButtonSwings) {
    const int32_t startX = PlayerChicken.x;
    const int32_t startY = PlayerChicken.y;
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    for (int frame = 0; frame < 4; ++frame) Frame();
    EXPECT_EQ(PlayerChicken.x, startX + 20);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    Frame();
    EXPECT_EQ(PlayerChicken.x, startX + 20) << "the chicken stops when the d-pad is let go";

    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    for (int frame = 0; frame < 3; ++frame) Frame();
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();
    EXPECT_EQ(PlayerChicken.y, startY + 15);
    EXPECT_EQ(PlayerChicken.x, startX + 20);

    EXPECT_EQ(PlayerChicken.attacking, 0);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    EXPECT_NE(PlayerChicken.attacking, 0) << "the A button swings the hammer";
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    Frame();
    EXPECT_EQ(InputState.keyDown[VK_SPACE], 0);
}

}  // namespace
