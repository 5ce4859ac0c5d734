// GDI objects and device contexts behind their handles: the stock objects,
// creation, selection, deletion, the DC drawing state, window DCs, and the
// counts that leak tests read.
#include "gdi/gdi_objects.h"

#include <map>
#include <unordered_map>

#include "include/platform_control.h"
#include "user/window_table.h"

namespace platform {
namespace {

// What SetTextColor and SetBkColor return for a DC they do not know.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
// The largest bitmap we agree to make, in pixels (a 16384 x 16384 picture).
constexpr size_t MAX_BITMAP_PIXELS = size_t(1) << 28;

// Handles are numbers of our own, never reused, shared by objects and DCs so
// that one kind of handle is never mistaken for the other.
uintptr_t NextHandle = 0x20000;
std::map<uintptr_t, std::unique_ptr<GdiObject>> Objects;
std::unordered_map<const GdiObject*, uintptr_t> HandleOfObject;
std::map<uintptr_t, std::unique_ptr<DeviceContext>> Contexts;

struct StockSet {
    HGDIOBJ whiteBrush;
    HGDIOBJ blackBrush;
    HGDIOBJ systemFont;
    HGDIOBJ defaultBitmap;  // the 1 x 1 picture a new memory DC holds
};

// The system font's nominal cell; its face is chosen by the text code.
constexpr int SYSTEM_FONT_HEIGHT = 16;

template <typename T>
HGDIOBJ AddStock(T* object) {
    object->stock = true;
    return AddObject(std::unique_ptr<GdiObject>(object));
}

HGDIOBJ AddStockBrush(COLORREF color) {
    auto* brush = new BrushObject();
    brush->color = color;
    return AddStock(brush);
}

const StockSet& Stock() {
    static const StockSet stock = [] {
        StockSet s;
        s.whiteBrush = AddStockBrush(RGB(255, 255, 255));
        s.blackBrush = AddStockBrush(RGB(0, 0, 0));
        auto* font = new FontObject();
        font->height = SYSTEM_FONT_HEIGHT;
        font->weight = FW_BOLD;
        font->charSet = ANSI_CHARSET;
        s.systemFont = AddStock(font);
        auto* bitmap = new BitmapObject();
        bitmap->picture.Allocate(1, 1);
        s.defaultBitmap = AddStock(bitmap);
        return s;
    }();
    return stock;
}

template <typename T>
T* StockAs(HGDIOBJ handle) {
    return static_cast<T*>(LookupObject(handle));
}

HGDIOBJ HandleOf(const GdiObject* object) {
    if (object == nullptr) return nullptr;
    auto it = HandleOfObject.find(object);
    return it == HandleOfObject.end() ? nullptr : reinterpret_cast<HGDIOBJ>(it->second);
}

HDC AddContext(std::unique_ptr<DeviceContext> dc) {
    const StockSet& stock = Stock();
    dc->font = StockAs<FontObject>(stock.systemFont);
    dc->brush = StockAs<BrushObject>(stock.whiteBrush);
    uintptr_t id = NextHandle++;
    Contexts[id] = std::move(dc);
    return reinterpret_cast<HDC>(id);
}

bool SelectedAnywhere(const GdiObject* object) {
    for (const auto& entry : Contexts) {
        const DeviceContext& dc = *entry.second;
        if (dc.font == object || dc.brush == object || dc.bitmap == object) return true;
    }
    return false;
}

void Erase(GdiObject* object) {
    auto it = HandleOfObject.find(object);
    if (it == HandleOfObject.end()) return;
    Objects.erase(it->second);
    HandleOfObject.erase(it);
}

// An object deleted while selected goes once no DC holds it any more.
void Deselected(GdiObject* object) {
    if (object != nullptr && object->deleted && !SelectedAnywhere(object)) Erase(object);
}

// Forgets a DC; the deleted objects it held go with it.
void DropContext(HDC dc) {
    auto it = Contexts.find(reinterpret_cast<uintptr_t>(dc));
    std::unique_ptr<DeviceContext> gone = std::move(it->second);
    Contexts.erase(it);
    Deselected(gone->font);
    Deselected(gone->brush);
    Deselected(gone->bitmap);
}

HGDIOBJ SelectBitmap(DeviceContext* dc, BitmapObject* bitmap) {
    // Only a memory DC draws into a bitmap, and a bitmap sits in one DC at a time.
    if (dc->window != nullptr) return nullptr;
    if (!bitmap->stock && dc->bitmap != bitmap && SelectedAnywhere(bitmap)) return nullptr;
    BitmapObject* previous = dc->bitmap;
    dc->bitmap = bitmap;
    HGDIOBJ handle = HandleOf(previous);
    Deselected(previous);
    return handle;
}

// Puts a font or brush in its slot of a DC; gives the handle it replaces.
template <typename T>
HGDIOBJ SelectInto(T*& slot, T* object) {
    T* previous = slot;
    slot = object;
    HGDIOBJ handle = HandleOf(previous);
    Deselected(previous);
    return handle;
}

}  // namespace

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
    uintptr_t id = NextHandle++;
    HandleOfObject[object.get()] = id;
    Objects[id] = std::move(object);
    return reinterpret_cast<HGDIOBJ>(id);
}

DeviceContext* LookupDC(HDC dc) {
    auto it = Contexts.find(reinterpret_cast<uintptr_t>(dc));
    return it == Contexts.end() ? nullptr : it->second.get();
}

GdiObject* LookupObject(HGDIOBJ object) {
    auto it = Objects.find(reinterpret_cast<uintptr_t>(object));
    return it == Objects.end() ? nullptr : it->second.get();
}

Picture* TargetPicture(DeviceContext* dc) {
    if (dc == nullptr) return nullptr;
    if (dc->window != nullptr) {
        Window* window = LookupWindow(dc->window);
        if (window == nullptr) return nullptr;
        WaitForDisplay(*window);
        return &window->client;
    }
    return dc->bitmap == nullptr ? nullptr : &dc->bitmap->picture;
}

int LiveGdiObjects() {
    int live = 0;
    for (const auto& entry : Objects) live += entry.second->stock ? 0 : 1;
    return live;
}

int LiveDeviceContexts() { return static_cast<int>(Contexts.size()); }

}  // namespace platform

using namespace platform;

HGDIOBJ WINAPI GetStockObject(int which) {
    const StockSet& stock = Stock();
    switch (which) {
    case WHITE_BRUSH: return stock.whiteBrush;
    case BLACK_BRUSH: return stock.blackBrush;
    case SYSTEM_FONT: return stock.systemFont;
    default: return nullptr;
    }
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* context = LookupDC(dc);
    GdiObject* target = LookupObject(object);
    if (context == nullptr || target == nullptr) return nullptr;
    switch (target->kind) {
    case GdiKind::Bitmap:
        return SelectBitmap(context, static_cast<BitmapObject*>(target));
    case GdiKind::Font:
        return SelectInto(context->font, static_cast<FontObject*>(target));
    case GdiKind::Brush:
        return SelectInto(context->brush, static_cast<BrushObject*>(target));
    }
    return nullptr;
}

// As on Windows: a stock object stays and the call succeeds; an object a DC
// still holds is marked and goes when it is deselected.
BOOL WINAPI DeleteObject(HGDIOBJ object) {
    GdiObject* target = LookupObject(object);
    if (target == nullptr) return FALSE;
    if (target->stock) return TRUE;
    target->deleted = true;
    Deselected(target);
    return TRUE;
}

HDC WINAPI CreateCompatibleDC(HDC dc) {
    if (dc != nullptr && LookupDC(dc) == nullptr) return nullptr;
    auto context = std::make_unique<DeviceContext>();
    context->bitmap = StockAs<BitmapObject>(Stock().defaultBitmap);
    return AddContext(std::move(context));
}

BOOL WINAPI DeleteDC(HDC dc) {
    DeviceContext* context = LookupDC(dc);
    // Window DCs go back through ReleaseDC.
    if (context == nullptr || context->window != nullptr) return FALSE;
    DropContext(dc);
    return TRUE;
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (LookupDC(dc) == nullptr || width <= 0 || height <= 0) return nullptr;
    if (size_t(width) * size_t(height) > MAX_BITMAP_PIXELS) return nullptr;
    auto bitmap = std::make_unique<BitmapObject>();
    bitmap->picture.Allocate(width, height);
    return AddObject(std::move(bitmap));
}

HDC WINAPI GetDC(HWND window) {
    if (LookupWindow(window) == nullptr) return nullptr;
    auto context = std::make_unique<DeviceContext>();
    context->window = window;
    return AddContext(std::move(context));
}

int WINAPI ReleaseDC(HWND window, HDC dc) {
    DeviceContext* context = LookupDC(dc);
    if (context == nullptr || context->window == nullptr || context->window != window) return 0;
    bool show = context->blitted;
    DropContext(dc);
    Window* target = LookupWindow(window);
    if (show && target != nullptr) {
        PresentWindow(*target);
        if (PresentHook) PresentHook();
    }
    return 1;
}

int WINAPI SetBkMode(HDC dc, int mode) {
    DeviceContext* context = LookupDC(dc);
    if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = context->backMode;
    context->backMode = mode;
    return previous;
}

COLORREF WINAPI SetBkColor(HDC dc, COLORREF color) {
    DeviceContext* context = LookupDC(dc);
    if (context == nullptr) return CLR_INVALID;
    COLORREF previous = context->backColor;
    context->backColor = color;
    return previous;
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF color) {
    DeviceContext* context = LookupDC(dc);
    if (context == nullptr) return CLR_INVALID;
    COLORREF previous = context->textColor;
    context->textColor = color;
    return previous;
}
