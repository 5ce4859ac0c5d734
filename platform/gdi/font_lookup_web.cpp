// The face lookup in the browser: the page has no fontconfig and no system
// fonts, so the build embeds the game's cut of NanumGothicCoding (only the
// characters the game draws) and every face name maps to it.
#include "gdi/font_lookup.h"

namespace platform {

// Where the web build's link step embeds the file (platform/CMakeLists.txt).
constexpr char EMBEDDED_FONT_PATH[] = "/fonts/game-text.ttf";

FontLocation LocateFace(const char*) { return FontLocation{EMBEDDED_FONT_PATH, 0}; }

}  // namespace platform
