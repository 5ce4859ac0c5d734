// The face lookup on the desktop: fontconfig, with its answer checked for
// Hangul, since it answers a name it does not know with some default font.
#include "gdi/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "text_encoding.h"

namespace platform {
namespace {

constexpr uint32_t HANGUL_PROBE = 0xAC00;  // 가

struct Match {
    FontLocation location;
    bool hasHangul = false;
    bool fixedPitch = false;
};

Match MatchPattern(FcPattern* pattern) {
    Match found;
    if (!pattern) return found;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return found;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        found.location.path = reinterpret_cast<char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &found.location.index);
    FcCharSet* charSet = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charSet) == FcResultMatch)
        found.hasHangul = FcCharSetHasChar(charSet, HANGUL_PROBE);
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(match, FC_SPACING, 0, &spacing);
    found.fixedPitch = spacing == FC_MONO || spacing == FC_DUAL;
    FcPatternDestroy(match);
    return found;
}

}  // namespace

// The named face when it is installed as a fixed-pitch Korean font; otherwise
// the Korean monospace font.
FontLocation LocateFace(const char* faceName) {
    // fontconfig keeps its configuration until FcFini: hand it back at exit,
    // so that leak checks see only what the game itself still holds.
    static const int finiRegistered = std::atexit(FcFini);
    (void)finiRegistered;
    FcPattern* named = FcPatternCreate();
    std::string family = Cp949ToUtf8(faceName);
    if (!family.empty())
        FcPatternAddString(named, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    Match byName = MatchPattern(named);
    if (byName.hasHangul && byName.fixedPitch) return byName.location;

    Match korean = MatchPattern(FcNameParse(reinterpret_cast<const FcChar8*>("monospace:lang=ko")));
    if (korean.hasHangul) return korean.location;

    static bool noKoreanReported = false;
    if (!noKoreanReported) {
        noKoreanReported = true;
        std::fprintf(stderr,
                     "ppiyakkwang: no Korean font found; Korean text will not show "
                     "(install the fonts-nanum-coding package)\n");
    }
    return korean.location.path.empty() ? byName.location : korean.location;
}

}  // namespace platform
