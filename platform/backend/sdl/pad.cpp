// A pad's keys are worked out from its whole state after every event, so a
// stick that swings from one arrow to the next, or a button and the stick on
// one arrow, give each key one press and one release.
#include "backend/sdl/pad.h"

#include <windows.h>

#include <bitset>
#include <cstdint>
#include <map>

#include "user/system_input.h"

namespace platform {
namespace {

struct Pad {
    SDL_GameController* controller = nullptr;
    uint32_t buttons = 0;  // a bit per SDL_GameControllerButton held
    int stickX = 0;        // the left stick, -32768 (left, up) to 32767
    int stickY = 0;
};

std::map<SDL_JoystickID, Pad> Pads;

struct ButtonKey {
    SDL_GameControllerButton button;
    int virtualKey;
};

const ButtonKey BUTTON_KEYS[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN},
    {SDL_CONTROLLER_BUTTON_A, VK_SPACE}, {SDL_CONTROLLER_BUTTON_B, VK_SPACE},
    {SDL_CONTROLLER_BUTTON_X, VK_SPACE}, {SDL_CONTROLLER_BUTTON_Y, VK_SPACE},
};

// A stick nearer the middle than this presses nothing: a resting stick is
// seldom exactly at 0.
constexpr int64_t DEAD_ZONE = 8000;
// Beyond tan(22.5°) off an axis (in thousandths) the stick points between two
// arrows and presses both: eight directions of 45° each.
constexpr int64_t DIAGONAL_PER_MILLE = 414;

std::bitset<256> KeysOf(const Pad& pad) {
    std::bitset<256> keys;
    for (const ButtonKey& entry : BUTTON_KEYS) {
        if ((pad.buttons & (1u << entry.button)) != 0) keys.set(size_t(entry.virtualKey));
    }
    const int64_t x = pad.stickX;
    const int64_t y = pad.stickY;
    if (x * x + y * y > DEAD_ZONE * DEAD_ZONE) {
        const int64_t across = x < 0 ? -x : x;
        const int64_t along = y < 0 ? -y : y;
        if (across * 1000 > along * DIAGONAL_PER_MILLE) keys.set(x < 0 ? VK_LEFT : VK_RIGHT);
        if (along * 1000 > across * DIAGONAL_PER_MILLE) keys.set(y < 0 ? VK_UP : VK_DOWN);
    }
    return keys;
}

// Applies change to the pad's state and delivers the keys that went down or up.
template <typename Change>
void Update(SDL_JoystickID id, Change change) {
    auto it = Pads.find(id);
    if (it == Pads.end()) return;
    const std::bitset<256> before = KeysOf(it->second);
    change(it->second);
    const std::bitset<256> after = KeysOf(it->second);
    for (int key = 1; key < 256; ++key) {
        if (before[key] != after[key]) DeliverHandKey(int(id), key, after[key]);
    }
}

void Open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (Pads.count(id) != 0) {
        SDL_GameControllerClose(controller);  // told twice of one pad
        return;
    }
    Pads[id].controller = controller;
}

void Close(SDL_JoystickID id) {
    auto it = Pads.find(id);
    if (it == Pads.end()) return;
    ReleaseHand(int(id));
    SDL_GameControllerClose(it->second.controller);
    Pads.erase(it);
}

}  // namespace

bool HandlePadEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        Open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const SDL_ControllerButtonEvent& button = event.cbutton;
        if (button.button >= 32) return true;
        Update(button.which, [&button](Pad& pad) {
            const uint32_t bit = 1u << button.button;
            pad.buttons = button.state == SDL_PRESSED ? pad.buttons | bit : pad.buttons & ~bit;
        });
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const SDL_ControllerAxisEvent& axis = event.caxis;
        Update(axis.which, [&axis](Pad& pad) {
            if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.stickX = axis.value;
            if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.stickY = axis.value;
        });
        return true;
    }
    default:
        return false;
    }
}

}  // namespace platform
