// CP949 text as UTF-8, for what the backends hand to the outside world: SDL's
// window titles and message boxes, and the headless backend's notices on stderr.
#ifndef PPIYAK_PLATFORM_BACKEND_UTF8_TEXT_H
#define PPIYAK_PLATFORM_BACKEND_UTF8_TEXT_H

#include <string>

namespace platform {

// Bytes that do not convert become '?'.
std::string Cp949ToUtf8(const char* text);

}  // namespace platform

#endif
