// A pad as SDL's game-controller API sees a real one, for the tests of pads on
// the sdl backend: SDL's virtual joystick with every button and axis of a game
// controller, its events passed on without the keyboard focus (the dummy video
// driver gives no window the focus, and SDL passes pads on only to a program
// that has it, unless told otherwise).
#ifndef PPIYAK_TESTS_SUPPORT_VIRTUAL_PAD_H
#define PPIYAK_TESTS_SUPPORT_VIRTUAL_PAD_H

#include <SDL.h>
#include <gtest/gtest.h>

struct VirtualPad {
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;

    // Attaches and opens it; on failure, SDL's reason.
    ::testing::AssertionResult Attach() {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "virtual pad";
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        if (deviceIndex < 0) return ::testing::AssertionFailure() << "no virtual joystick: " << SDL_GetError();
        if (!SDL_IsGameController(deviceIndex)) {
            return ::testing::AssertionFailure() << "SDL made no controller of the virtual pad";
        }
        joystick = SDL_JoystickOpen(deviceIndex);
        if (joystick == nullptr) return ::testing::AssertionFailure() << "not opened: " << SDL_GetError();
        return ::testing::AssertionSuccess();
    }

    // Closes and detaches it, as a pad pulled out; nothing when it is not in.
    void Detach() {
        if (joystick != nullptr) SDL_JoystickClose(joystick);
        if (deviceIndex >= 0) SDL_JoystickDetachVirtual(deviceIndex);
        joystick = nullptr;
        deviceIndex = -1;
    }

    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void Axis(SDL_GameControllerAxis axis, int value) { SDL_JoystickSetVirtualAxis(joystick, axis, Sint16(value)); }
};

#endif
