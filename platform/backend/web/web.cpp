// The web backend: the window is the page's canvas (its picture drawn by
// web/present.js), the key events that the page (web/page.js) queues become
// key messages, the clock is performance.now() standing still while the page
// is hidden, a message box is window.alert.
// The game's loop never returns to the browser: ASYNCIFY lets it yield while
// it polls the clock in a tight loop (its wait for the next frame, about one
// sleep a frame) or, in a frame that did not wait, in PeekMessageA, so the
// page stays responsive and the tab mostly idle.
#include <emscripten.h>
#include <wasm_simd128.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "backend/backend.h"
#include "backend/frame_pace.h"
#include "text_encoding.h"
#include "user/system_input.h"

// The picture's side of the page, in web/present.js.
extern "C" {
// 1 when the canvas takes 5-5-5 rows (WebGL2), 0 when it takes RGBA rows.
int JsOpenCanvas(const char* title);
// Columns [left, left + columns) of rows [top, top + rows) of the
// width x height picture at pixels go up.
void JsPutPixels(const void* pixels, int width, int height, int left, int top, int columns, int rows);
// The picture, with what went up since, goes on the canvas.
void JsShowPicture();
}

// The page's side. A queued key is vk | down << 8 | repeat << 9, or
// vk | 1 << 10 for a key let go because the page lost the focus. The page
// aborts Module.ppiyakGameEnd once the game is over: the backend's listener
// and message channel go with it, and nothing of the page holds the module.

EM_JS(void, JsShowCanvas, (int visible), { Module.canvas.style.visibility = visible ? "visible" : "hidden"; });

EM_JS(int, JsNextKey, (), {
    var keys = Module.ppiyakKeys;
    return keys && keys.length ? keys.shift() : -1;
});

EM_JS(int, JsHasKeys, (), { return Module.ppiyakKeys && Module.ppiyakKeys.length ? 1 : 0; });

EM_JS(void, JsAlert, (const char* caption, const char* text), {
    window.alert(UTF8ToString(caption) + "\n\n" + UTF8ToString(text));
});

// The page counts the frames and keeps the last ones' work for the browser
// tests to read.
EM_JS(void, JsRecordFrameWork, (double ms), {
    Module.ppiyakFrames = (Module.ppiyakFrames || 0) + 1;
    var work = Module.ppiyakFrameWork || (Module.ppiyakFrameWork = []);
    work.push(ms);
    if (work.length > 1000) work.shift();
});

// Back to the browser for ms milliseconds (0: just let pending tasks run).
// A timer's callback resumes the game at once, but the browser holds a timer
// started from five nested timers' callbacks to at least 4 ms; so a short
// sleep that deep starts its timer from a message, which begins the count
// again, as a sleep of 0 does.
EM_ASYNC_JS(void, JsSleep, (int ms), {
    if (!Module.ppiyakWake) {
        var channel = new MessageChannel();
        Module.ppiyakGameEnd.signal.addEventListener("abort", function() { channel.port1.close(); });
        var waiting = [];
        var depth = 0;  // the nesting of the timer whose callback runs, 0 in a message
        channel.port1.onmessage = function() {
            depth = 0;
            waiting.shift()();
        };
        var post = function(task) {
            waiting.push(task);
            channel.port2.postMessage(0);
        };
        var later = function(resume, ms) {
            var level = depth + 1;
            setTimeout(function() {
                depth = level;
                resume();
            }, ms);
        };
        Module.ppiyakWake = function(resume, ms) {
            if (ms <= 0) {
                post(resume);
            } else if (depth >= 4 && ms < 4) {
                post(function() { later(resume, ms); });
            } else {
                later(resume, ms);
            }
        };
    }
    await new Promise(function(resume) { Module.ppiyakWake(resume, ms); });
});

// The clock stands still while the page is hidden: the browser would hold
// the game's timers to about one a second, and the game would crawl while
// its clock counts on. The page's clock is performance.now() less the time
// spent hidden, counted from the moment the browser says so.
EM_JS(double, JsClock, (), {
    if (!Module.ppiyakHiddenSoFar) {
        var hiddenMs = 0;
        var hiddenAt = document.visibilityState === "hidden" ? performance.now() : -1;
        document.addEventListener("visibilitychange", function() {
            if (document.visibilityState === "hidden") {
                if (hiddenAt < 0) hiddenAt = performance.now();
            } else if (hiddenAt >= 0) {
                hiddenMs += performance.now() - hiddenAt;
                hiddenAt = -1;
                var resume = Module.ppiyakOnShown;
                Module.ppiyakOnShown = null;
                if (resume) resume();
            }
        }, { signal: Module.ppiyakGameEnd.signal });
        Module.ppiyakHiddenSoFar = function() { return hiddenMs + (hiddenAt >= 0 ? performance.now() - hiddenAt : 0); };
    }
    return performance.now() - Module.ppiyakHiddenSoFar();
});

EM_JS(int, JsPageHidden, (), { return document.visibilityState === "hidden" ? 1 : 0; });

// Returns once the page is shown again.
EM_ASYNC_JS(void, JsWaitUntilShown, (), {
    if (document.visibilityState !== "hidden") return;
    await new Promise(function(resume) { Module.ppiyakOnShown = resume; });
});

// Each frame's start, by the page's clock and by the game's, for the browser
// tests to read the pace.
EM_JS(void, JsRecordFrameStart, (double clockMs), {
    var starts = Module.ppiyakFrameStarts || (Module.ppiyakFrameStarts = []);
    starts.push([performance.now(), clockMs]);
    if (starts.length > 1000) starts.shift();
});

namespace platform {
namespace {

constexpr int WAIT_SLEEP_MS = 10;
// A third clock reading since the last pump, within a millisecond of the one
// before and after the frame's picture went out, is a poll: the game waits
// for its frame to be due. Its readings before its first pump (the seed, the
// game's and the stage's start) are no wait and never sleep.
constexpr int READS_BEFORE_WAIT = 2;
constexpr double TIGHT_LOOP_MS = 1.0;

// The page's clock, and the browser's turn: a timer for whole milliseconds, a
// message for 0, or while the page is hidden until it shows again (its clock
// stands still meanwhile, so the pace sees no sleep that long).
class PageTime final : public PaceTime {
public:
    double NowMs() override { return JsClock(); }
    void Sleep(double ms) override;
};

struct WebState {
    bool packed = false;          // the canvas takes 5-5-5 rows, not RGBA
    std::vector<uint16_t> rows555;  // the client picture as WebGL2 takes it
    std::vector<uint32_t> rgba;     // the client picture as a 2D canvas takes it
    std::vector<uint64_t> shown;  // the stamps of the rows the canvas has; empty: none
    bool pumped = false;         // the game has pumped its messages: its frames have begun
    bool presented = false;      // a picture went out since the last frame began
    bool yielded = false;        // the browser has had a turn since the last picture went out
    double workStart = -1;       // when the frame's work began, or -1 outside one
    int readsSincePump = 0;
    double lastRead = 0;
};
WebState State;
PageTime Page;
// A wait of the game's sleeps in one piece into its frame's due millisecond,
// as backend/frame_pace.h paces it; the page's timers take whole milliseconds.
FramePace Pace(Page, 1);

void YieldToBrowser(int ms) {
    State.yielded = true;
    if (JsPageHidden()) {
        JsWaitUntilShown();
    } else {
        JsSleep(ms);
    }
}

void PageTime::Sleep(double ms) { YieldToBrowser(int(ms)); }

void EndFrameWork() {
    if (State.workStart < 0) return;
    JsRecordFrameWork(emscripten_get_now() - State.workStart);
    State.workStart = -1;
}

bool OpenSurface(HWND, const char* title, int, int, std::string&) {
    State.packed = JsOpenCanvas(Cp949ToUtf8(title).c_str()) != 0;
    State.shown.clear();
    return true;
}

// The canvas keeps a closed window's last picture: the game is over, and the
// page shows its end over that picture.
void CloseSurface(HWND) {}

void ShowSurface(HWND, int showCommand) { JsShowCanvas(showCommand == SW_HIDE ? 0 : 1); }

// 0x00RRGGBB words (bytes B, G, R, 0) become the canvas's R, G, B, A bytes,
// four pixels at a time.
void ConvertRow(const uint32_t* in, uint32_t* out, size_t count) {
    const v128_t opaque = wasm_i32x4_splat(int32_t(0xFF000000u));
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        v128_t p = wasm_v128_load(in + i);
        v128_t rgb = wasm_i8x16_shuffle(p, p, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
        wasm_v128_store(out + i, wasm_v128_or(rgb, opaque));
    }
    for (; i < count; ++i) {
        uint32_t p = in[i];
        out[i] = 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    }
}

// Columns [left, right) of a row or of rows; empty when left >= right.
struct ColumnSpan {
    size_t left;
    size_t right;
};

// 0x00RRGGBB words become 5-5-5 words by the top five bits of each channel,
// eight pixels at a time, over the row they replace; returns the columns
// that changed, to the eight. Exact for every colour the layer widened from
// 5-5-5 (the game's frame) and for black and white (its text): the shader
// widens them back to the same bytes.
ColumnSpan PackRowOver(const uint32_t* in, uint16_t* out, size_t count) {
    const v128_t red = wasm_i32x4_splat(0x7C00);
    const v128_t green = wasm_i32x4_splat(0x03E0);
    const v128_t blue = wasm_i32x4_splat(0x001F);
    auto pack4 = [&](v128_t p) {
        return wasm_v128_or(wasm_v128_or(wasm_v128_and(wasm_u32x4_shr(p, 9), red),
                                         wasm_v128_and(wasm_u32x4_shr(p, 6), green)),
                            wasm_v128_and(wasm_u32x4_shr(p, 3), blue));
    };
    ColumnSpan changed = {count, 0};
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        v128_t packed = wasm_u16x8_narrow_i32x4(pack4(wasm_v128_load(in + i)), pack4(wasm_v128_load(in + i + 4)));
        if (!wasm_v128_any_true(wasm_v128_xor(packed, wasm_v128_load(out + i)))) continue;
        wasm_v128_store(out + i, packed);
        changed.left = std::min(changed.left, i);
        changed.right = i + 8;
    }
    for (; i < count; ++i) {
        uint32_t p = in[i];
        uint16_t packed = uint16_t(((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F));
        if (packed == out[i]) continue;
        out[i] = packed;
        changed.left = std::min(changed.left, i);
        changed.right = i + 1;
    }
    return changed;
}

// The rows whose stamps changed since the canvas last had them are
// converted: for WebGL2 packed over the rows it has, so that only the columns
// that changed in each run of rows go up; for a 2D canvas whole.
void Present(HWND, const Picture& client) {
    const size_t width = size_t(client.width);
    const size_t pixels = width * size_t(client.height);
    if (State.rows555.size() + State.rgba.size() != pixels) {
        // A new texture or canvas starts black, as the packed rows do.
        State.shown.clear();
        if (State.packed) {
            State.rows555.assign(pixels, 0);
        } else {
            State.rgba.resize(pixels);
        }
    }
    const void* rows = State.packed ? static_cast<const void*>(State.rows555.data()) : State.rgba.data();
    bool put = false;
    for (const RowRun& run : client.RowsChangedSince(State.shown)) {
        ColumnSpan changed = {0, width};
        if (State.packed) {
            changed = {width, 0};
            for (int y = run.top; y < run.top + run.count; ++y) {
                ColumnSpan row = PackRowOver(client.Row(y), State.rows555.data() + size_t(y) * width, width);
                changed = {std::min(changed.left, row.left), std::max(changed.right, row.right)};
            }
        } else {
            for (int y = run.top; y < run.top + run.count; ++y) {
                ConvertRow(client.Row(y), State.rgba.data() + size_t(y) * width, width);
            }
        }
        if (changed.left >= changed.right) continue;
        JsPutPixels(rows, client.width, client.height, int(changed.left), run.top, int(changed.right - changed.left),
                    run.count);
        put = true;
    }
    State.shown = client.stamps;
    if (put) JsShowPicture();
    State.presented = true;
    State.yielded = false;
    Pace.NotePresent();
}

void DeliverQueuedKeys() {
    for (int key = JsNextKey(); key >= 0; key = JsNextKey()) {
        if ((key & 0x400) != 0) {
            DeliverKeyReleasedByFocusLoss(key & 0xFF);
        } else {
            DeliverKey(key & 0xFF, (key & 0x100) != 0, (key & 0x200) != 0);
        }
    }
}

// The first pump after a picture went out ends the frame and starts the
// next one's work. The browser shows the picture and hands over input in the
// game's wait; a frame that did not wait gives it its turn here.
void PollEvents() {
    if (State.presented) {
        State.presented = false;
        EndFrameWork();
        const double waitEnd = Pace.NotePump();
        JsRecordFrameStart(waitEnd >= 0 ? waitEnd : std::floor(JsClock()));
        if (!State.yielded) YieldToBrowser(0);
        State.workStart = emscripten_get_now();
    }
    State.pumped = true;
    State.readsSincePump = 0;
    DeliverQueuedKeys();
}

bool WaitEvents() {
    while (!JsHasKeys()) JsSleep(WAIT_SLEEP_MS);
    DeliverQueuedKeys();
    return true;
}

uint32_t ReadClock() {
    const bool poll = State.pumped && State.presented && State.readsSincePump >= READS_BEFORE_WAIT &&
                      JsClock() - State.lastRead < TIGHT_LOOP_MS;
    if (poll) EndFrameWork();
    const double now = Pace.Read(poll);
    ++State.readsSincePump;
    State.lastRead = now;
    // Milliseconds the page has been shown, as the 32-bit count that wraps.
    return uint32_t(uint64_t(now));
}

void ShowMessageBox(const char* text, const char* caption, unsigned) {
    JsAlert(Cp949ToUtf8(caption).c_str(), Cp949ToUtf8(text).c_str());
}

// The picture is copied out at once; nothing reads it afterwards.
void ReadsNoPicture(HWND) {}

}  // namespace

const BackendHooks WebBackend = {OpenSurface, CloseSurface, ShowSurface, Present, ReadsNoPicture,
                                 PollEvents,  WaitEvents,   ReadClock,   ShowMessageBox};

const BackendHooks& ScreenBackend = WebBackend;

}  // namespace platform
