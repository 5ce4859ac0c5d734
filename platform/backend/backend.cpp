// The active backend and its choice from the environment.
#include "backend/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "include/platform_control.h"

namespace platform {
namespace {

const BackendHooks* Active = &SdlBackend;

}  // namespace

const BackendHooks& ActiveBackend() { return *Active; }

void SelectBackend(Backend backend) { Active = backend == Backend::Headless ? &HeadlessBackend : &SdlBackend; }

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
