// CP949, the game's text encoding, as UTF-8 for what the layer hands to the
// outside world: fontconfig's face names, SDL's window titles and message
// boxes, the headless backend's notices on standard error.
#ifndef PPIYAK_PLATFORM_TEXT_ENCODING_H
#define PPIYAK_PLATFORM_TEXT_ENCODING_H

#include <string>

namespace platform {

// A byte that is no CP949 character becomes '?'.
std::string Cp949ToUtf8(const char* text);

}  // namespace platform

#endif
