// The active backend and its choice from the environment.
#include "backend/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "include/platform_control.h"

namespace platform {
namespace {

// Null until chosen: the screen backend's table lies in another file, so it
// cannot be this pointer's start value without an order of initialisation.
const BackendHooks* Active = nullptr;

}  // namespace

const BackendHooks& ActiveBackend() { return Active != nullptr ? *Active : ScreenBackend; }

void SelectBackend(Backend backend) { Active = backend == Backend::Headless ? &HeadlessBackend : &ScreenBackend; }

bool SelectBackendFromEnvironment() {
    const char* value = std::getenv("PPIYAKKWANG_BACKEND");
    if (value == nullptr || *value == '\0' || std::strcmp(value, "sdl") == 0) {
        SelectBackend(Backend::Sdl);
        return true;
    }
    if (std::strcmp(value, "headless") == 0) {
        SelectBackend(Backend::Headless);
        return true;
    }
    std::fprintf(stderr, "ppiyakkwang: unknown PPIYAKKWANG_BACKEND \"%s\"; use sdl or headless\n", value);
    return false;
}

}  // namespace platform
