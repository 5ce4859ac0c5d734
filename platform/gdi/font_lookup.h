// Where the font file for a face name lies: font_lookup_fontconfig.cpp asks
// fontconfig on the desktop, font_lookup_web.cpp names the font embedded in the
// page. CMake links one of them; only gdi/font.cpp calls it, once per name.
#ifndef PPIYAK_PLATFORM_GDI_FONT_LOOKUP_H
#define PPIYAK_PLATFORM_GDI_FONT_LOOKUP_H

#include <string>

namespace platform {

struct FontLocation {
    std::string path;  // empty when no font file could be found at all
    int index = 0;     // the face within the file
};

// A Korean fixed-pitch font for a face name in CP949.
FontLocation LocateFace(const char* faceName);

}  // namespace platform

#endif
