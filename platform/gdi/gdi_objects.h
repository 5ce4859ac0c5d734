// The layer's GDI objects and device contexts behind the opaque handles.
// Owned by gdi/objects.cpp (creation, selection, deletion, counting); the text
// code (gdi/font.cpp, gdi/text.cpp) reads a DC's state and draws into its target.
#ifndef PPIYAK_PLATFORM_GDI_OBJECTS_H
#define PPIYAK_PLATFORM_GDI_OBJECTS_H

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "picture.h"  // beside this header, found from any include root

namespace platform {

enum class GdiKind { Brush, Bitmap, Font };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiKind kind;
    bool stock = false;
    bool deleted = false;  // DeleteObject came while a DC held it: it goes when deselected
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(GdiKind::Brush) {}
    COLORREF color = RGB(255, 255, 255);
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(GdiKind::Bitmap) {}
    Picture picture;
};

struct FontFace;  // owned by the font cache in gdi/font.cpp

struct FontObject : GdiObject {
    FontObject() : GdiObject(GdiKind::Font) {}
    int height = 0;  // as given to CreateFontA
    int width = 0;
    int weight = 0;
    DWORD charSet = 0;
    DWORD pitchAndFamily = 0;
    const FontFace* face = nullptr;  // shared, cached; never owned by the object
};

struct DeviceContext {
    HWND window = nullptr;            // set for a window DC
    BitmapObject* bitmap = nullptr;   // set for a memory DC: its selected bitmap
    FontObject* font = nullptr;       // selected font (the stock system font at first)
    BrushObject* brush = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF backColor = RGB(255, 255, 255);
    int backMode = OPAQUE;
    bool blitted = false;             // a window DC drawn into since GetDC
};

// Takes a new object and gives it its handle; it counts as live until
// DeleteObject. CreateFontA registers its fonts this way.
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);

// Handle to record; null for a handle the layer does not know.
DeviceContext* LookupDC(HDC dc);
GdiObject* LookupObject(HGDIOBJ object);

// A COLORREF as a pixel of a Picture.
inline uint32_t PixelOf(COLORREF color) {
    return (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}

// The picture a DC draws into: the window's client area (once its display has
// stopped reading it) or the selected bitmap; null when there is none.
Picture* TargetPicture(DeviceContext* dc);

}  // namespace platform

#endif
